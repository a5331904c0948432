#pragma once

#include "Host/Features/Items/KPFClipboard.h"
#include "Host/Screens/Query/KPFQueryForms.h"
#include "Host/UI/Grid/ZKRGridFrame.h"

#include <QPointer>

/// The groups of the sub-item works ribbon, in their order.
namespace RibbonGroup {
inline constexpr char Edit[] = "VDQ_Edit";
inline constexpr char Import[] = "VDQ_Import";
inline constexpr char BQ[] = "VDQ_BQ";
inline constexpr char Norm[] = "VDQ_Norm";
inline constexpr char AddCost[] = "VDQ_AddCost";
inline constexpr char Minor[] = "VDQ_Minor";
} // namespace RibbonGroup

inline constexpr char actBQOverHigh[] = "BQ_OverHigh";
inline constexpr char actOverHigh[] = "OverHigh";
inline constexpr char actCancelOverHigh[] = "CancelOverHigh";
inline constexpr char actAddiCost[] = "BQ_AddiCost";
inline constexpr char actGenerateAddiCost[] = "GenerateAddiCost";
inline constexpr char actRemoveAddiCost[] = "RemoveAddiCost";
inline constexpr char actBQOther[] = "BQ_Other";
inline constexpr char actCopy[] = "Copy";
inline constexpr char actCut[] = "Cut";
inline constexpr char actPaste[] = "Paste";
inline constexpr char actCreateMainMatByBQ[] = "VDQ_CreateMainMatByBQ";
inline constexpr char actCreateMainMatByNorm[] = "VDQ_CreateMainMatByNorm";
inline constexpr char actFBFXMoveNormToMeasure[] = "FBFXMoveNormToMeasure";
inline constexpr char actMakeUpBQItem[] = "MakeUpBQItem";
inline constexpr char actFormboardLink[] = "FormboardLink";
inline constexpr char actSteelBar[] = "SteelBar";
inline constexpr char actQueryNorm[] = "QueryNorm";
inline constexpr char actQueryResource[] = "QueryResource";
// The query and import menus, under which a region places its own queries and imports.
inline constexpr char actBQQuery[] = "BQ_Query";
inline constexpr char actQueryBQGuide[] = "QueryBQGuide";
inline constexpr char actBQImport[] = "BQ_Import";
inline constexpr char actImportUnitProject[] = "ImportUnitProject";

// The frame's options.
inline constexpr char c_sNeedLetoutPrimaryBQActions[] = "NeedLetoutPrimaryBQActions";
inline constexpr char c_sIsNeedImportFWQNTZF[] = "IsNeedImportFWQNTZF";

/// The grid of a unit project's sub-item works: titles, BQ items where the job has them, and norm items. The
/// resources picked in its resource query become lines of their own under the current item.
class KPFBQGridFrame : public KPFGridFrame, public IKPFQueryResourceExecuter
{
    Q_OBJECT

public:
    ~KPFBQGridFrame() override;

    /// The norm query form, opened at the current BQ item, or on the norms that its index database guides it to; the
    /// same form on every call.
    KPFQueryNormForm* showQueryNormForm(bool guide = false);
    KPFQueryResForm* showQueryResForm();

    /// Each resource becomes a line under the current BQ item, after the current norm item or last; replacing gives
    /// the current resource line the first resource instead.
    void applyQueriedResources(const WLXRecordList& resources, bool replace) override;
    bool canReplaceQueriedResources() const override { return true; }

    /// Opens the over-high dialog. Unless the user confirms it, the job gets the given rule type back.
    void onShowOverHigh(int oldRuleType);

protected:
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override;
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override;
    void createActions(IZKRActionContainer* actions) override;
    IZKRToolBar* createToolBar() override;
    void createPopupMenu(IZKRMenuBar* menu) override;
    void updateActions() override;

private:
    bool isBQPriced() const { return getJobService()->pricingMode() == PricingMode::BQ; }
    WLXTable titleTable() const;
    /// The row of the table that the current row is, or stands under.
    WLXRecord currentRowOf(const WLXTable& table) const;
    WLXRecord normItemParent() const;
    void copySelection();
    /// What another unit project copied goes before what this grid copied itself.
    void pasteClipboard();
    WLXRecord insertRow(const WLXTable& table, const WLXFieldValues& values);

    void insertTitle();
    void insertBQItem();
    void insertSupplementaryBQItem();
    void insertNormItem();
    /// Where a new norm item goes: under the current BQ item, or the current title of a norm-priced project.
    WLXFieldValues newNormItemValues() const;
    void deleteSelection();

    void createOverHighActions(IZKRActionContainer* actions);
    void createAddiCostActions(IZKRActionContainer* actions);

    void createItemActions(IZKRActionContainer* actions);
    void placeItemActions(IZKRToolBar* toolBar);
    void updateItemActions();
    WLXRecord pasteParent() const;
    void cutSelection();
    void makeUpBQItem();
    /// Prices the BQ items as a saved project that the user picks priced the same codes.
    void reuseHistory();
    void createMainMaterial(const WLXRecord& namesake);
    void moveNormToMeasure();

    std::unique_ptr<IKPFClipboard> m_clipboard;
    QPointer<KPFQueryFormTitleFrameWithOutShadow> m_normQueryFrame;
    QPointer<KPFQueryNormForm> m_normQuery;
    QPointer<KPFQueryFormTitleFrameWithOutShadow> m_resQueryFrame;
    QPointer<KPFQueryResForm> m_resQuery;
};
