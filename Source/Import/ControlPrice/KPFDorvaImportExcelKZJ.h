#pragma once

#include "Host/Screens/Import/KPFImportExcelForm.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

/// The Excel import with a page for the owner's control price: a BQ list whose unit-price column is written into the
/// control price of the matching BQ items.
class KPF_DORVA_EXPORT KPFDorvaImportExcelForm : public KPFImportExcelForm
{
    Q_OBJECT

public:
    KPFDorvaImportExcelForm(IKPFService* service, KPFImportCatalogType type, const QString& text,
                            IZKRUIService* uiService, QWidget* parent, QString& resultPath, QString& resultSheets,
                            bool flag)
        : KPFImportExcelForm(service, type, text, uiService, parent, resultPath, resultSheets, flag)
    {
    }

    static bool execute(IKPFService* service, KPFImportCatalogType type, const QString& text, IZKRUIService* uiService,
                        QWidget* parent, QString& resultPath, QString& resultSheets);
    /// What the sub-item works and the measures offer: the control-price import of the unit project.
    static bool executeControlPrice(IKPFJobService* job, IZKRUIService* uiService, QWidget* parent);

protected:
    void createImportExcelFrameOfSubProduct(bool& created) override;
    bool needOperationDescription() override { return false; }
};

/// The control-price page: the sheet's columns fill code, name, unit, features and the control price.
class KPF_DORVA_EXPORT KPFDorvaImportExcelKZJFrame : public KPFImportExcelFrame
{
    Q_OBJECT

public:
    KPFDorvaImportExcelKZJFrame(IKPFService* service, KPFImportCatalogType type, IZKRUIService* uiService,
                                QWidget* parent)
        : KPFImportExcelFrame(service, type, uiService, parent, nullptr, nullptr)
    {
    }

    void initialize() override;
    void beforeImportSheets() override;
    void afterImportSheets() override;
    bool isNeedClearAction() override { return false; }
    KPFImportExcelController* createImportExcelController() override;
    QStringList getFieldNames() override;
};

/// Recognises the province's control-price sheets by their header words and code shapes, and matches each BQ row to
/// the unit project's BQ items.
class KPF_DORVA_EXPORT KPFDorvaImportExcelKZJController : public KPFImportExcelController
{
    Q_OBJECT

public:
    using KPFImportExcelController::KPFImportExcelController;

    bool executeImport(KPFImportFromExcelTableController* table, bool flag) override;
    void importBQRows(bool flag) override;
    void initColumnMenus(TVNExcelModel* model) override;
    int recognizeColumns(TVNExcelModel* model) override;
    void recognizeRows(TVNExcelModel* model) override;
    void rowTypeNames(const QString& prefix, QStringList& names) override;

    /// Forgets what earlier imports found.
    void resetTally() { m_tally = {}; }
    /// How many BQ rows found their items, of how many, and where each of the others differs from the project.
    QString tallyReport() const;

private:
    /// A BQ row of the sheet as the matching reads it.
    struct Row
    {
        int number = 0;
        QString prefix, code, name, features, unit, quantityText;
        double quantity = 0;
    };
    struct Tally
    {
        int rows = 0;
        int matched = 0;
        QStringList unmatched;
    };

    Row readRow(const WLXRecord& row) const;
    static QList<WLXRecord> matchingItems(const WLXTable& target, const Row& row);
    /// Why no item matched the row, naming the row.
    QString missedRow(const WLXTable& target, const Row& row) const;

    bool isTitleRow(TVNExcelModel* model, int row);
    bool isBQItemRow(TVNExcelModel* model, int row);
    void markNoneRow(TVNExcelModel* model, int row);
    /// Notes the row, 1-based, in the index of its kind for the sheet.
    void noteRow(TVNExcelModel* model, int row, QHash<int, QList<int>>& index, QList<int>& temporary);
    bool hasRequiredColumns(ITVNFieldIterator& fields) const;
    static bool isFieldMapped(ITVNFieldIterator& fields, const QString& name);
    void matchBQItem(const WLXRecordList& rows, bool subItemWorks);

    Tally m_tally;
};
