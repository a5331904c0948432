/*
 * Declares the province's extension of the sub-item works grid, with the action names, ribbon
 * groups and column identities that its source files and its event handler share. For a feature, a
 * create method adds actions to the container, a place method puts them on the ribbon or in a
 * menu, and an on method does the work when one is clicked, so creation has to come before
 * placement. Some of the placement code looks an action up first and does nothing when it was not
 * created. The job service, the pricing mode and the cached grid setting are state that these
 * steps share.
 */
#pragma once

#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Host/UI/ZKRFrameExtension.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

namespace RibbonGroup {
inline constexpr char RegionPlugin[] = "VDQ_RegionPlugin";
// This ribbon group is added for jobs from version 4000 on; in older ones the switch goes into
// RibbonGroup::BQ instead.
inline constexpr char SpecDisp[] = "VDQ_SpecDisp";
} // namespace RibbonGroup

inline constexpr char actAdjustTheSteel[] = "AdjustTheSteel";

// The columns that the edition adds.
inline constexpr char kTradeColumn[] = "专业";
// The event handler recognises the cells of this column by this text through isColumn, so it is a
// key as well as a text to read.
inline constexpr char kPrecisionRangeColumn[] = "控制价精度范围(%)";
inline constexpr char kRatioColumn[] = "比率(%)";
inline constexpr char kHeightClassColumn[] = "垂直高度类别";

inline constexpr char actGCLMXHide[] = "GCLMXHide";
inline constexpr char actImportExcelKZJ[] = "ImportExcelKZJ";
inline constexpr char actQueryIndexTitle[] = "QueryIndexTitle";

/// The price columns of norm items, and the fields behind them.
inline constexpr std::pair<const char*, const char*> kNormCostColumns[] = {
    {cidNormLaborRate, pfnLaborRate},
    {cidNormMaterialRate, pfnMaterialRate},
    {cidNormMachineRate, pfnMachineRate},
    {cidNormEquipmentRate, pfnEquipmentRate},
    {cidNormPrimaryMaterialRate, pfnPrimaryMaterialRate},
    {cidNormLaborAmount, pfnLaborAmount},
    {cidNormMaterialAmount, pfnMaterialAmount},
    {cidNormMachineAmount, pfnMachineAmount},
    {cidNormEquipmentAmount, pfnEquipmentAmount},
    {cidNormPrimaryMaterialAmount, pfnPrimaryMaterialAmount},
};

/// The province's columns and actions on the sub-item works grid. Each group of actions has a source file of its own.
class KPF_DORVA_EXPORT KPFDorvaFBFXGridFrameExtension : public KPFGridFrameExtension
{
    Q_OBJECT

public:
    explicit KPFDorvaFBFXGridFrameExtension(IZKRUIService* uiService);

    void customizeGridSetting(WLXGridSetting* setting) override;
    void customizeAction(IZKRActionContainer* actions) override;
    void customizeToolBar(IZKRToolBar* toolBar) override;
    void updateActionState(IZKRActionContainer* actions) override;
    void customizePopupMenu(IZKRMenuBar* menu) override;
    void customizeClipboard(IKPFClipboard* clipboard) override;
    QVariant queryOption(const QString& key, const QString& argument) override;

    /// Edits the band that a bidder's rates may keep around the control price.
    void onTableDoubleClick();

protected:
    std::unique_ptr<ZKRGridEventHandler> createHandler() override;

    virtual void addColumns(WLXGridSetting* setting);
    virtual void setColEditField(WLXGridSetting* setting);
    virtual void setColDisplayExpr(WLXGridSetting* setting);
    virtual void setColsVisiable(WLXGridSetting* setting);
    virtual void delColumns(WLXGridSetting* setting);
    virtual void moveCol(WLXGridSetting* setting);

    virtual void onSpecDisplay();
    virtual void onBeforeTaxExtraExpense();
    virtual void onAfterTaxExtraExpense();

private:
    // Rests on the pricing mode stored at construction, whereas isStandardEsti asks the job again
    // on each call.
    bool isBQPriced() const { return m_pricingMode == PricingMode::BQ; }
    bool isStandardEsti() const { return m_job->jobMode() == JobMode::StandardEsti; }
    void addVerticalTransGridSetting(WLXGridSetting* setting);

    void createVerticalTransActions(IZKRActionContainer* actions);
    void placeVerticalTransActions(IZKRToolBar* toolBar);
    void placeOverHighActions(IZKRToolBar* toolBar);
    void onShowVerticalTrans();
    void onCancelVerticalTrans();
    void onOverHighExecute();
    void onAvgOverHighExecute();
    void onBatchSetAvgOverHighFilterType();
    void showOverHigh(OverHighRule rule);
    void createConversionActions(IZKRActionContainer* actions);
    void placeConversionActions(IZKRToolBar* toolBar);
    void onMortarConv();
    void onMortarConv_HF();
    void onMortarConv_CZ();
    void onConcreteConv();
    void onAdjustTheSteel();
    void placeFormboardLink(IZKRToolBar* toolBar);
    void showConcreteLinkForm();

    void adaptHostActions(IZKRToolBar* toolBar);
    void showSteerBarForm();

    void createItemToolActions(IZKRActionContainer* actions);
    void placeItemToolActions(IZKRToolBar* toolBar);
    void onGCLMXHide();
    void onImportExcelKZJ();
    void onQueryIndexTitle();
    void onBatchGenerateNormItemCurrentTrade();
    void onBatchGenerateNormItemCurrentDB();
    void onBatchGenerateNormItemPublicTrade();

    void createSpecDisplayAction(IZKRActionContainer* actions);
    void placeSpecDisplayAction(IZKRToolBar* toolBar);
    // Passing a setting stores it for later calls; the default null reuses the stored one, or does
    // nothing while there is none.
    void updateSpecDisActAttr(WLXGridSetting* setting = nullptr);

    void createExtraExpenseActions(IZKRActionContainer* actions);
    void placeExtraExpenseActions(IZKRToolBar* toolBar);
    void updateExtraExpenseActions(IZKRActionContainer* actions);
    void insertExtraExpense(bool isBeforeTax);

    IKPFJobService* const m_job;
    const PricingMode m_pricingMode;
    const int m_jobVersion;
    // Not owned. updateSpecDisActAttr stores it and onSpecDisplay hands it on later, so the
    // setting has to stay alive between the two.
    WLXGridSetting* m_gridSetting = nullptr;
    /// The identity of the item-feature column; empty in a series that has none.
    QString m_specColumn;
    QPointer<ZKRAction> m_specDisplay;
    // Null unless the job is a bidder's file, in which case placeItemToolActions leaves out the
    // menu entry. A QPointer also turns null when its action is deleted.
    QPointer<ZKRAction> m_importExcelKZJ;
};
