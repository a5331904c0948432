/*
 * Shows the height settings in a grid and generates the surcharge from them on OK. The service
 * makes the settings model, the grid edits views of it, and accept() hands the same model back to
 * the service. Plugins of the service can replace the grid's layout file and add a hint beside the
 * buttons.
 */
#include "Host/Screens/Job/KPFOverHighForm.h"

#include "Host/Screens/KPFFrameURLs.h"
#include "Host/UI/Grid/ZKRGridFrame.h"

#include <QBoxLayout>
#include <QLabel>

namespace {

class KPFOverHighGridFrame : public KPFGridFrame
{
public:
    KPFOverHighGridFrame(const KPFOverHighService& service, WLXModel settings)
        : m_service(service), m_settings(std::move(settings))
    {
    }

protected:
    // Averaged mode shows one table, without the rows whose NormItemCode is empty. Otherwise there
    // is one view per item table: four for the sub-item works, and three more for the measures
    // unless the option leaves them out.
    std::vector<WLXView> createViews() override
    {
        if (m_service.isAveraged())
            return {m_settings.table(ptnOverHighStatTypeDict).createView("NormItemCode <> ''")};
        QStringList tables{ptnFBFXBQItemTitle, ptnFBFXNormItemTitle, ptnFBFXBQItem, ptnFBFXNormItem};
        if (!queryOption(joIsOverHighNotNeedMeasureItem).toBool())
            tables << ptnCSXMMeasureItemTitle << ptnCSXMMeasureItem << ptnCSXMNormItem;
        std::vector<WLXView> views;
        // as_const keeps the loop from calling the non-const begin() of the Qt list, which could
        // detach it.
        for (const QString& table : std::as_const(tables))
            views.push_back(m_settings.findTable(table).createView());
        return views;
    }

    QString getGridSettingFileName() override
    {
        // The name stays empty unless a plugin fills it in, and then the host's own layout is
        // used; a plugin's name is looked up in the region's folder.
        QString name;
        m_service.overHighPlugin().call(&IKPFAvgOverHighWLFPlugin::doAvgOverHighWLF, name);
        return name.isEmpty() ? hostSettingFile("OverHigh.WLF")
                              : KPFInstallPathUtils::getRegionWLFPath(getJobService()->context()) + name;
    }

private:
    const KPFOverHighService& m_service;
    WLXModel m_settings;
};

} // namespace

KPFOverHighForm::KPFOverHighForm(IKPFJobService& job, QWidget* parent, IZKRUIService* uiService)
    : ZKRDialog(parent, uiService), m_service(job.service<KPFOverHighService>()), m_settings(m_service.createSettings())
{
    setWindowTitle("超高降效");
    resize(850, 560);
    auto* frame = new KPFOverHighGridFrame(m_service, m_settings);
    frame->init(this, uiService, fnJob, fnOverHighGridFrame);
    mainLayout()->addWidget(frame, 1);

    bool hasHint = false;
    QString hint;
    m_service.overHighPlugin().call(&IKPFQueryAddOverHighHintPlugin::doQueryAddOverHighHint, hasHint, hint);
    if (hasHint)
        buttonLayout()->insertWidget(0, new QLabel(hint));
}

void KPFOverHighForm::accept()
{
    // When the service returns false the dialog stays open with the settings as entered.
    if (m_service.executeOverHigh(m_settings))
        ZKRDialog::accept();
}
