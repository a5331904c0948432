/*
 * Shows a job's stored lower and upper percentage limits in two text boxes and writes them back
 * when the user confirms. execute wraps the form in a titled dialog and returns true only for an
 * accepted result. accept checks both texts before it stores anything, so a rejected entry changes
 * no data.
 */
#include "Source/Job/KPFRiskScopeFrame.h"

#include "Host/UI/ZKRAction.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QRegExpValidator>

namespace {

Q_LOGGING_CATEGORY(debugLog, "dorva.job", QtInfoMsg)

} // namespace

bool KPFRiskScopeFrame::execute(IKPFJobService* job, IZKRUIService* uiService, int, QWidget* parent)
{
    KPFRiskScopeFrame form(job, uiService);
    KPFCustomTitleDialog dialog(parent);
    dialog.setTitleName("控制价精度范围");
    dialog.addDialog(&form);
    return dialog.dialogExec() == Accepted;
}

// createEditor already reads m_job while m_low and m_high are being initialised, so m_job must
// stay declared before them in the class.
KPFRiskScopeFrame::KPFRiskScopeFrame(IKPFJobService* job, IZKRUIService* uiService)
    : ZKRDialog(nullptr, uiService), m_job(job), m_low(createEditor(kRiskScopeLow)),
      m_high(createEditor(kRiskScopeHigh))
{
    auto* bounds = new QHBoxLayout;
    bounds->setSpacing(8);
    bounds->setContentsMargins(40, 20, 40, 5);
    bounds->addWidget(new QLabel("控制价精度范围(%)"));
    bounds->addSpacing(10);
    bounds->addWidget(m_low);
    bounds->addWidget(new QLabel(zkrTr("% ~ ")));
    bounds->addWidget(m_high);
    bounds->addWidget(new QLabel(zkrTr("VDQ_Percent")));
    mainLayout()->addLayout(bounds);

    auto* remark = new QLabel("提示：对整个项目所有清单生效。");
    remark->setStyleSheet("color: red");
    remark->setContentsMargins(40, 10, 40, 1);
    mainLayout()->addWidget(remark);

    setFixedSize(400, 130);
    setWindowTitle(zkrTr("VDQ_RiskScope"));
}

QLineEdit* KPFRiskScopeFrame::createEditor(const QString& bound)
{
    auto* editor = new QLineEdit(floatToStr(KPFDorvaUtils::getRiskScope(m_job, bound)), this);
    editor->setObjectName(bound);
    // Takes an optional minus, up to six integer digits without a leading zero and up to four
    // decimals: -0.5 and 123456.1234 pass, 012 and 1.23456 do not.
    editor->setValidator(new QRegExpValidator(QRegExp(R"(^(-?[0]|-?[1-9][0-9]{0,5})(?:\.\d{1,4})?$|(^\t?$))"), editor));
    return editor;
}

void KPFRiskScopeFrame::accept()
{
    qCDebug(debugLog, "Begin KPFRiskScopeFrame::accept");
    // The pattern lets a lone tab stand, which reads as 0. While typing, the validator also lets a lone minus sign
    // stand, which is no more a bound than an empty text.
    const auto isBlank = [](const QLineEdit* editor) { return editor->text().isEmpty() || editor->text() == "-"; };
    if (isBlank(m_low) || isBlank(m_high)) {
        tip(zkrTr("VDQ_EmptyError"));
        return;
    }
    const double low = strToFloat(m_low->text());
    const double high = strToFloat(m_high->text());
    // Equal limits are allowed; a low of 5 with a high of -5 stops here and the dialog stays open.
    if (low > high) {
        tip(zkrTr("VDQ_ValueError"));
        return;
    }
    // The upper limit goes first here, the reverse of the order on screen.
    KPFDorvaUtils::setAllRiskScope(m_job, high, low);
    qCDebug(debugLog, "End KPFRiskScopeFrame::accept");
    ZKRDialog::accept();
}
