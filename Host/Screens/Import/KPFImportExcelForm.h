#pragma once

#include "Host/Features/Excel/KPFImportExcelController.h"
#include "Host/UI/ZKRDialog.h"
#include "Host/UI/ZKRFrame.h"

#include <QHash>
#include <QPair>

#include <functional>

class QComboBox;
class QLabel;
class QListWidget;
class QTabWidget;
class QTableWidget;

/// One page of the Excel import: the sheet in a grid, with what each column and row was recognised as. The user
/// re-marks a column from its header's menu and a row from its row header's.
class KPFImportExcelFrame : public ZKRFrame, public IKPFNeedClearNormLMMDetailPlugin
{
    Q_OBJECT

public:
    KPFImportExcelFrame(IKPFService* service, KPFImportCatalogType type, IZKRUIService* uiService, QWidget* parent,
                        void* reserved = nullptr, void* options = nullptr);
    ~KPFImportExcelFrame() override;

    void initialize() override;
    /// Whether the page offers to clear the marks.
    virtual bool isNeedClearAction() { return true; }
    /// The page owns the controller.
    virtual KPFImportExcelController* createImportExcelController();
    /// The fields that the page's columns fill.
    virtual QStringList getFieldNames();

    KPFImportCatalogType catalogType() const { return m_type; }
    IKPFService* service() const { return m_service; }
    KPFImportExcelController* controller() const { return m_controller; }

    /// Shows the sheet and recognises it. The sheet stays the caller's.
    void setSheet(TVNExcelModel* sheet);
    /// The materials table that a material list fills; the column menu and the marks are made anew.
    void setMaterialTable(const QString& table);
    TVNExcelModel* sheet() const { return m_sheet; }
    void recognize();
    /// A caption of the column menu, or an empty text to clear the column.
    void markColumn(int col, const QString& caption);
    void markRow(int row, const QString& kind);
    /// The kinds that the user may give a row on this page.
    QStringList rowKindMenu() const;
    void clearMarks();
    /// Imports the sheet as it is marked; false when the controller refused it.
    bool importSheet();
    /// Called around the import of all the ticked sheets, so that a page may tell what they brought in together;
    /// after is called only once every sheet went in.
    virtual void beforeImportSheets() {}
    virtual void afterImportSheets() {}

protected:
    /// The note above the grid on how to mark it.
    QLabel* hintLabel() const { return m_hint; }

private:
    void markColumnOnly(int col, const QString& caption);
    void tellProcess(const std::function<void(IKPFImportProcessPlugin&)>& step) const;
    void refresh();
    void chooseColumnMark(int col);
    void chooseRowMark(int row);

    IKPFService* const m_service;
    const KPFImportCatalogType m_type;
    KPFImportExcelController* m_controller = nullptr;
    TVNExcelModel* m_sheet = nullptr;
    QLabel* m_hint = nullptr;
    QTableWidget* m_grid = nullptr;
    QPushButton* m_clear = nullptr;
    QComboBox* m_lists = nullptr;
    /// The materials table of each sheet that the page has shown.
    QHash<const TVNExcelModel*, QString> m_sheetTables;
    /// The rows that the grid shows; the import takes every row all the same.
    int m_shownRows = 500;
};

/// The Excel import of a unit project: the user chooses a workbook, ticks the sheets, checks the marks on each page
/// and imports. A region replaces the page of a catalogue type of its own.
class KPFImportExcelForm : public ZKRDialog
{
    Q_OBJECT

public:
    KPFImportExcelForm(IKPFService* service, KPFImportCatalogType type, const QString& text, IZKRUIService* uiService,
                       QWidget* parent, QString& resultPath, QString& resultSheets, bool flag);
    ~KPFImportExcelForm() override;

    /// The form in the titled window; true when the user imported.
    /// A material list goes into `materialTable` when it is given.
    static bool execute(IKPFService* service, KPFImportCatalogType type, const QString& text, IZKRUIService* uiService,
                        QWidget* parent, QString& resultPath, QString& resultSheets, const QString& materialTable = {});

    /// Builds the pages.
    void init();
    /// Asks for the workbook and reads it; false when the user cancels or the file cannot be read, with its reason.
    bool on_Excel_Clicked();
    /// Imports every ticked sheet through the page in front, and closes when all went in.
    void accept() override;

    KPFImportExcelFrame* currentFrame() const;
    const TVNExcelWorkbook& workbook() const { return m_workbook; }
    /// Ticks the sheets by their names and shows the first of them.
    void chooseSheets(const QStringList& names);
    /// The page's caption, and the words of the sheet names that it starts with.
    QString pageCaption() const;
    QStringList matchKeywords() const;

protected:
    /// Fills the page map for the catalogue type; `created` tells the host that it need not build its own page.
    virtual void createImportExcelFrameOfSubProduct(bool& created);
    /// Whether the user describes the import before it runs.
    virtual bool needOperationDescription() { return true; }
    void hideHelpAndGuid();

    KPFImportCatalogType catalogType() const { return m_type; }
    IKPFJobService* getJobService() const { return dynamic_cast<IKPFJobService*>(m_service); }
    IKPFService* service() const { return m_service; }
    QMap<int, QPair<QString, KPFImportExcelFrame*>>& pageMap() { return m_pages; }

private:
    void showSheet(int index);
    QStringList checkedSheets() const;

    IKPFService* const m_service;
    const KPFImportCatalogType m_type;
    QString& m_resultPath;
    QString& m_resultSheets;
    TVNExcelWorkbook m_workbook;
    QMap<int, QPair<QString, KPFImportExcelFrame*>> m_pages;
    QListWidget* m_sheets = nullptr;
    QTabWidget* m_tabs = nullptr;
    QLabel* m_help = nullptr;
    QLabel* m_description = nullptr;
};
