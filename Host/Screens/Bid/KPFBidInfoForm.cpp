#include "Host/Screens/Bid/KPFBidInfoForm.h"

#include "Host/Features/EBid/KPFBDSData.h"
#include "Host/Features/EBid/KPFBidInformation.h"
#include "Host/Features/Job/KPFJobProjectService.h"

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
    ZKRDialog::accept();
}
