#pragma once

#include "Host/UI/Grid/ZKRGridFrame.h"
#include "Source/Entry/Common/KPFDorvaExport.h"

class QTextEdit;

/// The features of a division, one row each. The division must be set before the frame is initialised.
class KPFDorvaTitleSpecGridFrame : public KPFJobGridFrame
{
    Q_OBJECT
protected:
    void createFrameLayout(QBoxLayout* layout) override;
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override;
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override;
    void createActions(IZKRActionContainer* actions) override;
    void createPopupMenu(IZKRMenuBar* menu) override;
    void updateActions() override;
    void innerDoMasterRecordChange(const WLXRecord& division) override;

private:
    QString titleSpecFilter() const;
    int currentRow() const { return getDataSource()->rowOf(currentRecord()); }
    bool canMoveUp() const { return currentRow() > 0; }
    bool canMoveDown() const { return currentRecord() && currentRow() < getDataSource()->rowCount() - 1; }
    void onCurrentRecordChanged(const WLXRecord& entry);
    void insertTitleSpec();
    void moveBy(int rows);

    WLXTable m_specs;
    WLXView m_view;
    QTextEdit* m_remark = nullptr;
};

class KPFDorvaBQItemTitleSpecGridFrame : public KPFDorvaTitleSpecGridFrame
{};
class KPFDorvaMeasureTitleSpecGridFrame : public KPFDorvaTitleSpecGridFrame
{};

/// Finds the features of a division, for one look-up: those of a sub-item works division or of a measures division
/// stand in the features table of its own part of the project.
class KPF_DORVA_EXPORT KPFDorvaTitleSpecReader
{
public:
    /// Finds the features table of the division's part of the project; a division of any other part has none.
    void initFromDivision(const WLXRecord& division);
    /// The division's features in the order that the user gave them; none where its part has no features table.
    WLXRecordList titleSpecRecords(const WLXRecord& division);

private:
    WLXTable m_titleSpecs;
    QString m_titleIDField;
};

/// Gives a division's cell in a feature column its features as numbered lines.
void queryTitleSpecCellValue(const QString& column, const WLXRecord& record, QVariant& value, bool& handled);
