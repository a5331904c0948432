#pragma once

#include "Host/UI/Grid/ZKRGridFrame.h"
#include "Host/UI/ZKRDialog.h"

class QLineEdit;

inline constexpr char c_sFactor_ALL[] = "调整系数";
inline constexpr char c_sListDetail_ALL[] = "二次分析";
inline constexpr char c_sMixMaterialRateAllowModify_ALL[] = "配比材料价可改";
inline constexpr char c_sMarketAmount_ALL[] = "市场价合计";
inline constexpr char c_sOSMQuantity_ALL[] = "甲供数量";
inline constexpr char c_sOutPutKind[] = "输出标记";
inline constexpr char c_sPrimaryFactor[] = "主要材料系数";
inline constexpr char c_sPrimaryMaterial[] = "主要材料";
inline constexpr char c_sProvisional[] = "是否暂估";
inline constexpr char c_sSWC[] = "三材类别";
inline constexpr char c_sSWCFactor_ALL[] = "三材系数";
inline constexpr char c_sSupplyTime_ALL[] = "供货时间";
inline constexpr char c_sSupplyType[] = "供货方式";
inline constexpr char c_sBidSupplier[] = "供应商";

/// 导出市场价: the rows' market prices go to a workbook in the columns of the layout, that of the host or one that the
/// region names, so that another project can load them again with 载价.
void exportMarketPrices(QWidget* parent, IZKRUIService* uiService, const WLXView& rows, const QString& layout);

/// A number typed into a grid, which may be a sum such as "1.02+0.3"; anything else is refused with its text.
double typedPrice(const QVariant& value);

/// The cells of any grid that shows resources, whether they are its rows or its rows refer to them.
class KPFResourceGridHandler : public ZKRGridEventHandler
{
public:
    explicit KPFResourceGridHandler(IKPFJobService& job) : m_job(job) {}

    void onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled) override;
    void onQueryEditStyle(const WLXGridCell& cell, ZKREditStyle& style, bool& handled) override;
    void onGetDropDownList(const WLXGridCell& cell, QStringList& items, QStringList& values, bool& handled) override;
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled) override;
    void onAfterEdit(const WLXGridCell& cell, bool& handled) override;
    void onQueryCanFillCell(const WLXGridCell& source, const WLXGridCell& target, bool& allowed,
                            bool& handled) override;

private:
    IKPFJobService& m_job;
};

/// Asks for the factor by which the chosen market prices are adjusted; the hint says which prices.
class KPFAdjustByFactorForm : public ZKRDialog
{
public:
    KPFAdjustByFactorForm(QWidget* parent, const QString& hint);
    double factor() const { return m_factor; }

protected:
    void accept() override;

private:
    QLineEdit* m_edit;
    double m_factor = 1;
};

/// The resource summary: all labour, materials and machines that the unit project uses.
class KPFResSumGroupFrame : public KPFGroupFrame
{
protected:
    void registerFrameFactory(IZKRFrameFactories* pages) override;
};
