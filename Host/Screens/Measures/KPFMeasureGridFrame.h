#pragma once

#include "Host/Features/Items/KPFClipboard.h"
#include "Host/UI/Grid/ZKRGridFrame.h"

#include <QPointer>

class KPFQueryNormForm;

inline constexpr char actMeasureInsertTitle[] = "Measure_Insert";
inline constexpr char actMeasureInsertItem[] = "Insert";
inline constexpr char actMeasureInsertNormItem[] = "Measure_InsertNormItem";
inline constexpr char actMeasureInsertBQItem[] = "Measure_InsertBQItem";
inline constexpr char actMeasureQuery[] = "Measure_Query";
inline constexpr char actMeasureNewNormItem[] = "Measure_NewNormItem";
inline constexpr char actMeasureDelete[] = "Measure_Delete";
inline constexpr char actMeasureCopy[] = "Copy";
inline constexpr char actMeasurePaste[] = "Paste";
inline constexpr char actMeasurePasteAsChild[] = "PasteAsChild";
inline constexpr char actMeasureOverHigh[] = "Measure_OverHigh";
inline constexpr char actMeasureMoveNormToFBFX[] = "actMeasureMoveNormToFBFX";
inline constexpr char actMeasureOther[] = "Measure_Other";
inline constexpr char actMeasureBatchConv[] = "BatchConv";
inline constexpr char actMeasureImportExcel[] = "Measure_ImportExcel";

// The measures frame's options.
/// The text shown after the name of the measure template, which is the argument.
inline constexpr char c_sGetRegionTplFileName[] = "GetRegionTplFileName";
/// True when the page offers no norm query.
inline constexpr char c_sNotShowQuery[] = "NotShowQuery";
/// True when the page leaves out its additional-cost group.
inline constexpr char c_sHideAddiCostAction[] = "HideAddiCostAction";
/// False when the page inserts no measure BQ items.
inline constexpr char c_sCanInsertBQ[] = "CanInsertBQ";

/// The clipboard format of measure rows.
inline constexpr char c_sMeasureItemFmtStr[] = "MultiVersion_措施项目";

struct KPFCopyMeasureItemHandler : IKPFCopyHandler
{
    KPFCopyMeasureItemHandler() : IKPFCopyHandler(c_sMeasureItemFmtStr, ptnCSXMMeasureItem) {}
};

/// The texts of the measure items' pricing styles, in the order of the drop-down.
QList<QPair<MeasureEstiStyle, QString>> measureEstiStyles();

/// How measure rows look, and the texts of their pricing styles, whichever unit project they belong to. The list of
/// styles is left open to a region's handler, which may narrow it.
class KPFMeasureRowsEventHandler : public KPFGridEventHandler
{
public:
    void onQueryCellAttribute(const WLXGridCell& cell, int role, QVariant& value, bool& handled) override;
    void onQueryEditStyle(const WLXGridCell& cell, ZKREditStyle& style, bool& handled) override;
    void onGetDropDownList(const WLXGridCell& cell, QStringList& items, QStringList& values, bool& handled) override;
    void onQueryCellValue(const WLXGridCell& cell, QVariant& value, bool& handled) override;
};

/// The measures of a unit project: titles, measure items (which may nest), their formulas and their norm items.
class KPFMeasureGridFrame : public KPFGridFrame
{
    Q_OBJECT

public:
    ~KPFMeasureGridFrame() override;
    /// The norm query form, opened for the current measure item.
    KPFQueryNormForm* showQueryNormForm();

protected:
    void createFrameLayout(QBoxLayout* layout) override;
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override;
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override;
    void createActions(IZKRActionContainer* actions) override;
    IZKRToolBar* createToolBar() override;
    void createPopupMenu(IZKRMenuBar* menu) override;
    void updateActions() override;

private:
    WLXTable table(const char* name) const { return getJobService()->model().table(name); }
    /// The row of the table that the current row is, or stands under.
    WLXRecord currentRowOf(const WLXTable& table) const;
    void insertRow(const WLXTable& table, const WLXFieldValues& values);

    void insertTitle();
    /// The title under which a new measure goes: the current one, else the first, else a new one.
    WLXRecord titleForNewMeasure();
    void insertMeasureItem();
    void insertBQItem();
    void insertNormItem();
    void deleteSelection();
    void paste(bool asChild);
    void moveNormToFBFX();
    void showOverHigh();

    /// The frame options that decide which actions the page offers; no answer keeps the host's choice.
    bool offersQuery() { return queryOption(c_sNotShowQuery) != QVariant(true); }
    bool offersBQItems() { return queryOption(c_sCanInsertBQ) != QVariant(false); }
    bool offersAddiCosts() { return queryOption(c_sHideAddiCostAction) != QVariant(true); }

    std::unique_ptr<IKPFClipboard> m_clipboard;
    QPointer<KPFQueryNormForm> m_normQuery;
    QWidget* m_normQueryFrame = nullptr;
};
