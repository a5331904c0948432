#pragma once

#include "Host/Engine/WLX.h"
#include "Host/Features/Excel/TVNExcelModel.h"
#include "Host/Features/Job/KPFJobProjectService.h"

#include <QStringList>

/// One entry of an import's column menu: the caption the user picks, the field that it fills and its data kind.
struct KPFExcelColMenuEntry
{
    QString caption;
    QString fieldName;
    int kind = 2;
};

/// The menu from which the user marks what a column holds. It owns its entries.
struct KPFExcelColMenu
{
    QList<KPFExcelColMenuEntry> entries;
};

/// The row kinds of an import, by row: what the recognition and the user gave each row.
class KPFExcelRowKinds
{
public:
    explicit KPFExcelRowKinds(TVNExcelModel& sheet) : m_sheet(sheet) {}

    QString rowKind(int row) const { return m_sheet.rowIdentity(row); }
    void clearRowKind(int row) { m_sheet.clearRowIdentity(row); }
    void setRowKind(int row, const QString& kind) { m_sheet.addRowIdentity(row, kind); }

private:
    TVNExcelModel& m_sheet;
};

// The decision points of the Excel import of a unit project.

/// The steps of the import of a sheet, from its recognition to the rows written into the project. "Row" is a record of
/// the converted sheet, "target" the record that the import wrote for it.
class IKPFImportProcessPlugin
{
public:
    virtual ~IKPFImportProcessPlugin() = default;
    virtual void beforeRecognize(TVNExcelModel* sheet) = 0;
    virtual void afterRecognize(TVNExcelModel* sheet) = 0;
    virtual void beforeConvert(TVNExcelModel* sheet) = 0;
    virtual void afterConvert(WLXModel converted) = 0;
    virtual void beforeImportSheet(WLXModel converted) = 0;
    virtual void beforeImportRecord(WLXRecord row) = 0;
    virtual void afterImportRecord(WLXRecord row, WLXRecord target) = 0;
    virtual void beforeImportTitle(WLXRecord row) = 0;
    virtual void afterImportTitle(WLXRecord row, WLXRecord target) = 0;
    virtual void afterImportSheet(WLXModel project) = 0;
    /// Around the row recognition's last word, and for each row that it may relabel.
    virtual void beginImport(int kind, KPFExcelRowKinds* rows, const QString& sheetName, int rowCount) = 0;
    virtual void endImport() = 0;
    virtual void relabelMeasureRow(int row, const TVNExcelModel* sheet) = 0;
    /// The user's marks on the page.
    virtual void beforeMarkColumn(int col, const QString& caption) = 0;
    virtual void afterMarkColumn(int col, const QString& caption) = 0;
    virtual void beforeMarkRow(int row, const QString& kind) = 0;
    virtual void afterMarkRow(int row, const QString& kind) = 0;
    virtual void afterClearMarks(TVNExcelModel* sheet) = 0;
    /// The table that the sheet was written into, and whether the sheet went in.
    virtual void afterImportTable(WLXTable target) = 0;
    virtual void afterImport(bool imported) = 0;
};
/// Once the workbook is read, before recognition.
KPF_HOOK(IKPFCustomExcelModelPlugin, customExcelModel(TVNExcelModel& sheet));

/// What the import dialog offers and says: its file types, the names of its pages, its notes, the rows it shows and
/// the sheets it ticks. `kind` is the page's catalogue type.
class IKPFImportSettingPlugin
{
public:
    virtual ~IKPFImportSettingPlugin() = default;
    /// The file types that the file chooser offers.
    virtual void customizeFileFilter(QString& filter) = 0;
    /// The name under which the import offers day work.
    virtual void customizeDayWorkText(QString& text) = 0;
    /// The name under which the import offers measures.
    virtual void customizeMeasuresText(QString& text) = 0;
    /// The name under which the import offers material lists.
    virtual void customizeMaterialListText(QString& text) = 0;
    /// The materials tables that a material list may go into, in the order offered; others are ignored.
    virtual void customizeMaterialTargets(QStringList& tables) = 0;
    /// The note beside the list of sheets.
    virtual void customizeSheetHelp(QString& text) = 0;
    /// Takes out of the import's list of targets those that the project cannot take.
    virtual void removeMeasureEntries(int kind, QStringList& entries) = 0;
    /// The note above a page's grid on how to mark it.
    virtual void customizeMarkHint(int kind, QString& text) = 0;
    /// The note under the pages on where the import goes.
    virtual void customizeOperationDescription(int kind, QString& text) = 0;
    /// How many rows of a sheet a page shows; the import takes every row all the same.
    virtual void customizeShownRows(int kind, int& rows) = 0;
    /// The sheets that are ticked once a workbook is read.
    virtual void customizeCheckedSheets(int kind, QStringList& sheets) = 0;
};

KPF_HOOK(IKPFCustomQuantityExprPlugin, customQuantityExpr(WLXRecord record, QString fieldName, bool& changed));
KPF_HOOK(IKPFCustomMainMaterialAfterInitColMenu,
         afterInitColMenu(KPFExcelColMenu* menu, bool& forOwnerSuppliedMaterials));
/// Whether a sheet, by the first text of its first row and its name, is the unit-price analysis.
KPF_HOOK(IKPFQueryCustomZHDJFXPlugin,
         queryCustomZHDJFX(const TVNExcelModel* sheet, QString firstText, QString secondText, bool& isAnalysisSheet));
KPF_HOOK(IKPFCustomImportExcelResFieldPlugin, customResField(WLXRecord& target, WLXRecord& source));
KPF_HOOK(IKPFCustomImportExcelPartACodePlugin, customPartACodeCaption(const TVNExcelModel* sheet, QString& caption));
KPF_HOOK(IKPFCustomImportExcelMatchKeywordsPlugin, customMatchKeywords(QStringList& keywords));
/// A measure's base as the sheet words it, put into the project's cost codes where the region knows the words.
KPF_HOOK(IKPFCustomImportExcelBaseAmountPlugin, customBaseAmount(QString& base));

class IKPFImportExcelServicePlugin
    : public KPFHookLists<IKPFImportProcessPlugin, IKPFCustomExcelModelPlugin, IKPFImportSettingPlugin,
                          IKPFCustomQuantityExprPlugin, IKPFCustomMainMaterialAfterInitColMenu,
                          IKPFQueryCustomZHDJFXPlugin, IKPFCustomImportExcelResFieldPlugin,
                          IKPFCustomImportExcelPartACodePlugin, IKPFCustomImportExcelMatchKeywordsPlugin,
                          IKPFCustomImportExcelBaseAmountPlugin>
{};

// The quantity-calculation import.

/// The databases of a calculation model: the BQ items and norm items of a BQ estimate, and the norm items of a norm
/// estimate.
inline constexpr char c_sdbnKPF[] = "KPF";
inline constexpr char c_sdbnHJX[] = "HJX";
inline constexpr char c_spfnIsMeasureItem[] = "IsMeasureItem";

class IKPFAfterTransBQItemToKPFPlugin
{
public:
    virtual ~IKPFAfterTransBQItemToKPFPlugin() = default;
    /// False stops the transfer.
    virtual bool afterTransBQItemToKPF(WLXRecord bqItem) = 0;
};
KPF_HOOK(IKPFAfterLoadQEMOModelPlugin, afterLoadQEMOModel(WLXModel model));

class IKPFCalculationImportServicePlugin
    : public KPFHookLists<IKPFAfterTransBQItemToKPFPlugin, IKPFAfterLoadQEMOModelPlugin>
{};
