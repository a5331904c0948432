#include "Source/CostRatio/Summary/KPFDorvaDustControlForm.h"

#include "Host/Engine/WLXFilter.h"
#include "Host/Features/Fees/KPFFeeNames.h"
#include "Host/UI/Grid/ZKRGridFrame.h"

#include <QBoxLayout>

namespace {

constexpr char kBaseQuantity[] = "BaseQuantity";
constexpr char kCanModify[] = "CanModifyBaseQuantity";
constexpr char kSegments[] = "YCZLCostRatios";

/// The trade type's part of the text, "2:C,D;", with its index; -1 when the text has none. Reading passes over a part
/// without expressions, writing takes it, so that a trade type never gets two.
std::pair<int, QString> segmentOf(const QString& text, int tradeType, bool withExpressions)
{
    const QString head = intToStr(tradeType) + ':';
    int at = 0;
    for (const QString& part : text.split(';')) {
        if (part.startsWith(head) && (!withExpressions || part.size() > head.size()))
            return {at, part + ';'};
        at += part.size() + 1;
    }
    return {-1, {}};
}

class KPFDorvaDustControlHandler : public KPFGridEventHandler
{
public:
    void onQueryEditStyle(const WLXGridCell& cell, ZKREditStyle& style, bool&) override
    {
        if (cell.isField(kBaseQuantity))
            style = ZKREditStyle::Text;
    }

    void onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled) override
    {
        if (cell.isField(kBaseQuantity))
            return;
        editable = false;
        handled = true;
    }

    /// A number not below zero; an expression of cost codes is not taken here.
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled) override
    {
        QString text = KPFStrUtils::getEnglishString(value.toString()).trimmed();
        if (text.isEmpty())
            value = text = "0";
        if (!cell.isField(kBaseQuantity))
            return;
        handled = true;
        if (isNumeric(text) && !text.contains('-')) {
            cell.record.setExpression(kBaseQuantity, text);
        } else {
            TXRBMessageBox::tip("输入不合法，请输入大于零的数字");
            accept = false;
        }
    }
};

} // namespace

class KPFDorvaDustControlGridFrame : public KPFGridFrame
{
public:
    KPFDorvaDustControlGridFrame(KPFDorvaDustControlForm& form, IKPFService* service) : m_form(form), m_service(service)
    {
    }

protected:
    std::vector<WLXView> createViews() override
    {
        return {m_form.model().findTable(dbnDB, ptnDustControl).createView()};
    }
    QString getGridSettingFileName() override
    {
        return KPFInstallPathUtils::getRegionWLFPath(m_service->context()) + "Job/DustControl.WLF";
    }
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override
    {
        return std::make_unique<KPFDorvaDustControlHandler>();
    }

private:
    KPFDorvaDustControlForm& m_form;
    IKPFService* m_service;
};

KPFDorvaDustControlForm::KPFDorvaDustControlForm(QWidget* parent, IZKRUIService* uiService, IKPFService* service,
                                                 int tradeType, WLXRecord costCondition)
    : ZKRDialog(parent, uiService), m_service(service),
      m_model(KPFShareWLXUtils::loadWLXModel(KPFInstallPathUtils::getRegionWLXPath(service->context()) +
                                             "Job/DustControlModel.WLX")),
      m_projectRows(service->model().table(ptnDustControl)), m_rows(m_model.table(ptnDustControl)),
      m_tradeType(tradeType), m_costCondition(std::move(costCondition))
{
    loadBaseQuantities();

    m_frame = new KPFDorvaDustControlGridFrame(*this, service);
    m_frame->init(this, uiService, {}, "KPFDorvaDustControlGridFrame");
    m_frame->setAutoFillBackground(true);
    QPalette colours = m_frame->palette();
    colours.setColor(QPalette::Window, QColor(191, 191, 191));
    m_frame->setPalette(colours);
    m_frame->setContentsMargins(1, 1, 1, 1);
    m_frame->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QVBoxLayout;
    grid->addWidget(m_frame);
    mainLayout()->insertLayout(0, grid, 1);
    setWindowTitle("费用项计算基数");
    setWindowFlags(Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(480, 220);
    if (const WLXRecord first = m_rows.first())
        m_frame->getGrid()->setCurrentRecord(first);
}

/// With a cost condition, the project's rows of the trade type take the base quantities that it keeps, even when the
/// dialog is then cancelled.
void KPFDorvaDustControlForm::loadBaseQuantities()
{
    const QString filter =
        m_tradeType > 0 ? wlxFilter("CanModifyBaseQuantity and (TradeType=%1)", m_tradeType) : QString(kCanModify);
    const WLXRecordList rows = m_projectRows.createRecordList(filter);
    if (m_tradeType > 0 && m_costCondition) {
        for (const WLXRecord& row : rows)
            row.setExpression(kBaseQuantity, {});
        const QString segment = segmentOf(m_costCondition.asString(kSegments), m_tradeType, true).second;
        // "2:C,D;" gives "C,D"; a trade type the text has no part for gives none.
        const QString kept = segment.section(':', 1);
        const QString expressions = kept.isEmpty() ? QString() : kept.chopped(1);
        const QStringList values = expressions.split(',');
        for (int i = 0; !expressions.isEmpty() && i < values.size() && i < rows.count(); ++i)
            rows[i].setExpression(kBaseQuantity, values[i]);
    }
    m_rows.appendFrom(rows);
}

/// The project's rows take the base quantities; the cost condition keeps them for the trade type, in a part of its
/// own that is added when the text has none yet.
void KPFDorvaDustControlForm::saveBaseQuantities()
{
    WLXTransactionGuard transaction(m_service->model());
    QStringList expressions;
    for (const WLXRecord& row : m_rows.records()) {
        if (const WLXRecord target = m_projectRows.findByID(row.id()))
            target.setExpression(kBaseQuantity, row.expression(kBaseQuantity));
        expressions << row.expression(kBaseQuantity);
    }
    if (m_costCondition) {
        const QString segment = QString("%1:").arg(m_tradeType) + expressions.join(',') + ';';
        QString text = m_costCondition.asString(kSegments);
        const auto [at, old] = segmentOf(text, m_tradeType, false);
        if (at >= 0)
            text.replace(at, old.size(), segment);
        else
            text += segment;
        m_costCondition.setAsString(kSegments, text);
    }
    transaction.commit();
}

void KPFDorvaDustControlForm::accept()
{
    saveBaseQuantities();
    ZKRDialog::accept();
}
