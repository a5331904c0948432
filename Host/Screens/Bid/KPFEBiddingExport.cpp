#include "Host/Screens/Bid/KPFEBiddingExport.h"

#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/UI/ZKRDialog.h"
#include "Host/UI/ZKRUIService.h"

#include <QFormLayout>
#include <QLineEdit>

namespace {

/// One line for each row of project information that the file must have.
class KPFRequiredInfoForm : public ZKRDialog
{
public:
    KPFRequiredInfoForm(const WLXRecordList& rows, IZKRUIService* uiService) : ZKRDialog(nullptr, uiService)
    {
        setWindowTitle("请填写标书的必填信息");
        auto* form = new QFormLayout;
        mainLayout()->addLayout(form);
        for (const WLXRecord& row : rows) {
            auto* line = new QLineEdit(row.asString(pfnContent));
            line->setObjectName(row.asString(pfnCode));
            line->setMinimumWidth(280);
            form->addRow(row.asString(pfnDescription) + "：", line);
            m_lines.emplace_back(row, line);
        }
    }

    void accept() override
    {
        for (const auto& [row, line] : m_lines) {
            if (line->text().trimmed().isEmpty())
                throw KPFException(QString("请填写“%1”。").arg(row.asString(pfnDescription)));
        }
        for (const auto& [row, line] : m_lines) {
            if (line->text() != row.asString(pfnContent))
                row.setAsString(pfnContent, line->text().trimmed());
        }
        ZKRDialog::accept();
    }

private:
    std::vector<std::pair<WLXRecord, QLineEdit*>> m_lines;
};

} // namespace

void exportEBiddingFile(IZKRUIService& bidWindow, QWidget* parent)
{
    const auto complete = [&](const WLXRecordList& rows) {
        KPFRequiredInfoForm form(rows, &bidWindow);
        return KPFCustomTitleDialog::run(form, parent);
    };
    KPFEBiddingGenerateExecutor executor(dynamic_cast<IKPFBidService&>(*bidWindow.getService()));
    if (const QString folder = executor.exportEBiddingFile(&bidWindow, parent, complete); !folder.isEmpty())
        TXRBMessageBox::tip(QString("标书已导出到“%1”。").arg(folder), parent);
}
