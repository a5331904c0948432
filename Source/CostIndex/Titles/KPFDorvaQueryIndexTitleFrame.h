#pragma once

#include "Host/Project/KPFProject.h"
#include "Host/UI/Grid/ZKRGridFrame.h"
#include "Host/UI/ZKRDialog.h"
#include "Source/Entry/Common/KPFDorvaExport.h"

class QComboBox;
class QPushButton;
class QSplitter;
class KPFDorvaIndexTitleTreeFrame;
class KPFDorvaIndexTitleDetailGridFrame;

/// "查询指标分部": picks division titles from the building or the municipal cost-index template and brings them, with
/// their features, into the unit project. The templates are read for one opening and never written, so the marks
/// made here last only while it is open; the project changes at each insertion.
class KPF_DORVA_EXPORT KPFDorvaQueryIndexTitleFrame : public ZKRDialog
{
    Q_OBJECT

public:
    static void execute(IZKRUIService* uiService, IKPFJobService* job, const QString& nameSpace);

    KPFDorvaQueryIndexTitleFrame(QWidget* parent, IZKRUIService* uiService, IKPFJobService* job,
                                 const QString& nameSpace);

    void loadTemplate(bool municipal);
    void buildUi();
    /// Empty when the installation has no folder for the project's norm database or estimate type.
    QString templateFolder() const;
    void loadTemplateModels();

    bool municipalFirst() const { return m_municipalFirst; }
    WLXTable templateTitles() const { return m_templateTitles; }
    const QStringList& codes() const { return m_codes; }
    KPFDorvaIndexTitleTreeFrame* treeFrame() const { return m_tree; }
    KPFDorvaIndexTitleDetailGridFrame* gridFrame() const { return m_grid; }
    QComboBox* comboBox() const { return m_comboBox; }

public slots:
    void onInsert();
    void doRecordChange();
    void doComboBoxChanged(const QString& text);

private:
    QString titleTableName() const;

    IKPFJobService* m_job;
    QComboBox* m_comboBox = nullptr;
    QPushButton* m_insertButton = nullptr;
    QSplitter* m_splitter = nullptr;
    KPFDorvaIndexTitleTreeFrame* m_tree = nullptr;
    KPFDorvaIndexTitleDetailGridFrame* m_grid = nullptr;
    WLXModel m_templateModel;
    WLXModel m_buildingModel;
    WLXModel m_municipalModel;
    WLXTable m_templateTitles;
    QString m_nameSpace;
    QStringList m_codes;
    bool m_municipalFirst = false;
};

/// The template's titles down to the third level, as a tree.
class KPF_DORVA_EXPORT KPFDorvaIndexTitleTreeFrame : public ZKRGridFrame
{
    Q_OBJECT

public:
    KPFDorvaIndexTitleTreeFrame(const WLXModel& model, QWidget* parent, const QString& nameSpace);

    void initTree(QWidget* parent, IZKRUIService* uiService, const QString& url);
    void setTemplateModel(const WLXModel& model);

protected:
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override { return {}; }
    bool needsGridSetting() const override { return false; }
    void customizeGridSetting(WLXGridSetting* setting) override;

private:
    void loadTitles(const WLXModel& model);

    WLXModel m_model;
    WLXTable m_titles;
    QString m_nameSpace;
};

/// Every title below the one chosen in the tree, at all depths, with the box that says whether the project has it.
class KPF_DORVA_EXPORT KPFDorvaIndexTitleDetailGridFrame : public ZKRGridFrame
{
    Q_OBJECT

public:
    KPFDorvaIndexTitleDetailGridFrame(const WLXModel& model, KPFDorvaQueryIndexTitleFrame* dialog,
                                      const QString& nameSpace, const QStringList* codes);

    void setTemplateModel(const WLXModel& model);
    void showSubtree(const WLXRecord& title);

public slots:
    void doInsert();

protected:
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override;
    bool needsGridSetting() const override { return false; }
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override;
    void createFrameLayout(QBoxLayout* layout) override;

private:
    void attachTitleTable(const WLXModel& model);
    void showDescendants(int titleID) const;

    WLXModel m_model;
    WLXTable m_titles;
    QString m_nameSpace;
    KPFDorvaQueryIndexTitleFrame* m_dialog;
    const QStringList* m_codes;
};

/// A check mark carries up to the ancestors when it is set, and down to the descendants either way; the titles that
/// the project had when the grid was built are coloured.
class KPF_DORVA_EXPORT KPFDorvaIndexTitleDetailGridHandler : public KPFGridEventHandler
{
    Q_OBJECT

public:
    explicit KPFDorvaIndexTitleDetailGridHandler(const QStringList& codes) : m_codes(codes) {}

    void onQueryEditStyle(const WLXGridCell& cell, ZKREditStyle& style, bool& handled) override;
    void onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled) override;
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled) override;
    void onQueryCellAttribute(const WLXGridCell& cell, int role, QVariant& value, bool& handled) override;

private:
    QStringList m_codes;
};

/// The propagation of a check mark through a template's title tree.
void checkTitleAncestors(const WLXRecord& title);
void checkTitleDescendants(const WLXRecord& title);
