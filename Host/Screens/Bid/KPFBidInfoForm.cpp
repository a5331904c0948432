#include "Host/Screens/Bid/KPFBidInfoForm.h"

#include "Host/Features/EBid/KPFBDSData.h"
#include "Host/Features/EBid/KPFBidInformation.h"
#include "Host/Features/Job/KPFJobProjectService.h"
#include "Host/Screens/Bid/KPFBidProjectInfoGridFrame.h"
#include "Host/Screens/KPFFrameURLs.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

KPFBidInfoForm::KPFBidInfoForm(IKPFBidService& bid, const WLXRecordList& rows, IZKRUIService* uiService,
                               QWidget* parent)
    : ZKRDialog(parent, uiService), m_bid(bid)
{
    setWindowTitle("标书信息");
    auto* form = new QFormLayout;
    mainLayout()->addLayout(form);
    // The interface is chosen with the BQ specification when the bid is made.
    auto* standard = new QLabel(interfaceCaption(bid.context(), bid.interfaceStandard()));
    standard->setObjectName("interface");
    form->addRow("电子标接口：", standard);
    for (const WLXRecord& row : rows) {
        auto* line = new QLineEdit(row.asString(pfnContent));
        line->setObjectName(row.asString(pfnCode));
        line->setMinimumWidth(280);
        form->addRow(row.asString(pfnDescription) + "：", line);
        m_lines.emplace_back(row, line);
    }
    showProjectInformation(rows);
}

KPFBidInfoForm::~KPFBidInfoForm() = default;

namespace {

/// The e-bid's own window on the project information, so that the region extends its grid as the e-bid needs.
class KPFEBidProjectInfoFrame : public ZKRFrame
{
public:
    explicit KPFEBidProjectInfoFrame(QStringList leftOut) : m_leftOut(std::move(leftOut)) {}

protected:
    void createFrameLayout(QBoxLayout* layout) override
    {
        auto* grid = new KPFBidProjectInfoGridFrame(m_leftOut);
        grid->init(this, uiService(), getFrameURL(), fnBidProjectInfoGridFrame);
        layout->addWidget(grid);
    }

private:
    QStringList m_leftOut;
};

} // namespace

/// The rows that the lines above hold are left out of the grid, so that each row is edited in one place only.
void KPFBidInfoForm::showProjectInformation(const WLXRecordList& rows)
{
    if (!uiService() || !m_bid.model().findTable(ptnProjectInfo))
        return;
    QStringList leftOut;
    for (const WLXRecord& row : rows) {
        if (row.isSelfName(ptnProjectInfo))
            leftOut << row.asString(pfnCode);
    }
    m_editing.emplace(m_bid.model());
    m_projectInfo = std::make_unique<IKPFBidSumUIService>(m_bid);
    m_projectInfo->open(uiService()->facade(), std::make_unique<KPFEBidProjectInfoFrame>(leftOut), fnEBidding);
    mainLayout()->addWidget(new QLabel("其他工程信息："));
    mainLayout()->addWidget(m_projectInfo->rootFrame(), 1);
    resize(560, 640);
}

namespace {

/// The region may hold the construction period to a rule of its own before the file's rule is applied.
void checkDuration(IKPFBidService& bid, const WLXRecord& row, const QString& typed)
{
    if (!sameText(row.asString(pfnCode), CBidderDurationID))
        return;
    const QString figure = KPFStrUtils::getEnglishString(typed).trimmed();
    bool ok = true;
    bid.plugin<IKPFBidAbandonServicePlugin>().call(&IKPFCheckDurationPlugin::doCheckDuration, figure, ok);
    if (!ok)
        throw KPFException(
            QString("“%1”应填写整天数，如 180；“%2”不是天数。").arg(row.asString(pfnDescription), typed.trimmed()));
}

} // namespace

void KPFBidInfoForm::accept()
{
    std::vector<QString> contents;
    for (const auto& [row, line] : m_lines) {
        try {
            checkDuration(m_bid, row, line->text());
            contents.push_back(checkedInfoContent(row, line->text()));
        } catch (const KPFException&) {
            line->setFocus();
            line->selectAll();
            throw;
        }
    }
    WLXTransactionGuard writing(m_bid.model());
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (contents[i] != m_lines[i].first.asString(pfnContent))
            m_lines[i].first.setAsString(pfnContent, contents[i]);
    }
    writing.commit();
    if (m_editing)
        m_editing->commit();
    ZKRDialog::accept();
}
