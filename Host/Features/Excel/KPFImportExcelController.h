#pragma once

#include "Host/Base/KPFPrompt.h"
#include "Host/Features/Excel/KPFImportExcelService.h"
#include "Host/Project/KPFProject.h"

#include <QHash>
#include <QObject>

/// Asked by an import whether it clears the labour, material and machine details of the norm items it replaces.
class IKPFNeedClearNormLMMDetailPlugin
{
public:
    virtual ~IKPFNeedClearNormLMMDetailPlugin() = default;
    virtual bool needClearNormLMMDetail() { return false; }
};

/// The row kinds that the import knows, as the rows of the converted sheet carry them.
inline constexpr char kExcelBQRow[] = "清单行";
inline constexpr char kExcelTitleRow[] = "分部行";
inline constexpr char kExcelNoneRow[] = "无效行";
/// Measure rows that a BQ sheet may carry, and the division a region may make of a measure title.
inline constexpr char kExcelMeasureRow[] = "措施清单行";
inline constexpr char kExcelMeasureTitleRow[] = "二级措施标题";
inline constexpr char kExcelTopTitleRow[] = "一级分部行";

/// The fields that the user's column marks fill, walked from the first.
class ITVNFieldIterator
{
public:
    explicit ITVNFieldIterator(QStringList fields) : m_fields(std::move(fields)) {}

    void first() { m_at = 0; }
    bool isEnd() const { return m_at >= m_fields.size(); }
    void next() { ++m_at; }
    QString fieldName() const { return m_fields.value(m_at); }

private:
    QStringList m_fields;
    int m_at = 0;
};

/// One sheet as the user has marked it: which column fills which field, and which rows count.
class KPFImportFromExcelTableController
{
public:
    KPFImportFromExcelTableController(TVNExcelModel& sheet, const QList<KPFExcelColMenuEntry>& menu)
        : m_sheet(sheet), m_menu(menu)
    {
    }

    TVNExcelModel* getCurExcelModel() const { return &m_sheet; }
    /// The rows that have a kind other than none.
    int getMatchedRecordCount() const;
    ITVNFieldIterator createMappingFields() const;

private:
    TVNExcelModel& m_sheet;
    QList<KPFExcelColMenuEntry> m_menu;
};

/// The work of one page of the Excel import: the column menu, the recognition of columns and rows, and the import into
/// the unit project. This controller imports a BQ list into the sub-item works; a page of another catalogue brings a
/// controller of its own.
class KPFImportExcelController : public QObject
{
    Q_OBJECT

public:
    KPFImportExcelController(IKPFService* service, KPFImportCatalogType type, IKPFProgressForm* progress,
                             IZKRMessageBoxIntf* messages, IKPFNeedClearNormLMMDetailPlugin* needClear,
                             QObject* parent);

    /// False, with a message, when nothing could be imported; the project is then as it was.
    virtual bool executeImport(KPFImportFromExcelTableController* table, bool flag);
    virtual void importBQRows(bool flag);
    virtual void initColumnMenus(TVNExcelModel* model);
    /// The number of columns recognised.
    virtual int recognizeColumns(TVNExcelModel* model);
    virtual void recognizeRows(TVNExcelModel* model);
    /// The row kinds that the user may give a row, each after the prefix.
    virtual void rowTypeNames(const QString& prefix, QStringList& names);

    /// What the page does when a sheet is shown or recognised again: forgets the marks, then the controller's rules,
    /// then the region's hooks.
    void recognize(TVNExcelModel& sheet);
    /// The page's column menu, as the controller and then the region make it; made anew when `again`.
    void prepareColumnMenus(TVNExcelModel* model, bool again = false);
    /// Whether the page fills the owner-supplied materials, whose columns a region may lay out as its own.
    virtual bool forOwnerSuppliedMaterials() const { return m_type == KPFImportCatalogType::MaterialList; }
    const QList<KPFExcelColMenuEntry>& colMenus() const { return m_colMenus; }
    KPFImportCatalogType catalogType() const { return m_type; }
    /// The sheet's name for messages, kept by executeImport().
    QString sheetName() const;

protected:
    void addColMenu(const QString& caption, const QString& fieldName, int dataType, bool visible, bool required);
    /// The identity of a column or row kind is its caption.
    QString getIdentity(const QString& caption) const { return caption; }
    bool identityIsSame(const TVNRule& rule, const QString& identity) const { return rule.identity == identity; }
    void addColIdentity(TVNExcelModel* model, int col, int row, const QString& caption);
    void addRowIdentity(TVNExcelModel* model, int row, const QString& caption);
    /// `result` becomes 1 when the expression matches the whole text (or somewhere in it), -1 otherwise.
    static void regExpExact(const QString& text, const QString& expression, int& result);
    static void regExpcontains(const QString& text, const QString& expression, int& result);
    int getSheetNameIndex(const QString& sheetName);
    /// By sheet: the 1-based rows of BQ items, and of rows of no kind.
    QHash<int, QList<int>>& getRowBQItemIndex() { return m_bqRows; }
    QList<int>& getTempRowBQItemIndex() { return m_tempBQRows; }
    QHash<int, QList<int>>& getRowWXHIndex() { return m_noneRows; }
    QList<int>& getTempRowWXHIndex() { return m_tempNoneRows; }
    /// Whether the project follows the BQ rules of 2013 and later, whose sheets begin with the whole project.
    bool is13BQ() const;
    /// The first row and column that hold anything.
    int obtainVaildRowIndex(const TVNExcelModel* model) const;
    int obtainVaildColIndex(const TVNExcelModel* model, int row) const;
    /// The sheet as a table "ExcelTable" of texts: one record per row, a field for each marked column, and
    /// "_RecordType" for the row's kind.
    WLXModel dealExcelToWLXModel(TVNExcelModel* model);

    /// What a quantity cell may hold: a figure, or a formula of figures.
    static bool isQuantityText(const QString& text);

    /// Tells the region's process hooks of a step of the import.
    template<class... Parameters, class... Arguments>
    void tellProcess(void (IKPFImportProcessPlugin::*step)(Parameters...), Arguments&&... arguments) const
    {
        if (m_job)
            m_job->plugin<IKPFImportExcelServicePlugin>().call(step, std::forward<Arguments>(arguments)...);
    }

    /// The trimmed text of a marked column in a row of the converted sheet; empty when no column was marked so.
    static QString cellText(const WLXRecord& row, const QString& field)
    {
        return row.hasField(field) ? row.asString(field).trimmed() : QString();
    }

    IKPFJobService* getJobService() const { return m_job; }
    IKPFProgressForm* progressForm() const { return m_progress; }
    IZKRMessageBoxIntf* messages() const { return m_messages; }
    KPFImportFromExcelTableController* tableController() const { return m_table; }
    void setTableController(KPFImportFromExcelTableController* table) { m_table = table; }

    /// What dealExcelToWLXModel() made of the sheet being imported.
    WLXModel m_convertedModel;

private:
    void askRegionAfterMatch(TVNExcelModel& sheet, bool rows);

    IKPFJobService* const m_job;
    const KPFImportCatalogType m_type;
    IKPFProgressForm* const m_progress;
    IZKRMessageBoxIntf* const m_messages;
    QList<KPFExcelColMenuEntry> m_colMenus;
    QStringList m_sheetNames;
    QHash<int, QList<int>> m_bqRows, m_noneRows;
    QList<int> m_tempBQRows, m_tempNoneRows;
    KPFImportFromExcelTableController* m_table = nullptr;
};

/// Shown when the marks leave nothing to import.
inline constexpr char c_sNotRecognizeRecord[] = "没有识别到可以导入的行，请先标记Excel的列和行。";
