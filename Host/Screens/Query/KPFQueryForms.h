#pragma once

#include "Host/Features/NormLibrary/KPFNormHooks.h"
#include "Host/UI/Grid/ZKRGridFrame.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QVBoxLayout;

/// A chapter of a norm database as the query forms number it: chapter 2 is section 200000000.
inline constexpr int kNormSectionStep = 100000000;

/// A window that receives the query form's picks in its own way. It outlives the form.
class IQueryExecuter
{
public:
    virtual ~IQueryExecuter();
    /// The kind of query the window answers; 0 for a plain list.
    virtual int queryExecuterKind() const = 0;
};

/// Takes the resources that the user picks in the resource query form.
class IKPFQueryResourceExecuter
{
public:
    /// The resources are the project's own; replacing puts the first into the current row.
    virtual void applyQueriedResources(const WLXRecordList& resources, bool replace) = 0;
    /// Whether the window lets the user replace a row as well as insert.
    virtual bool canReplaceQueriedResources() const = 0;

protected:
    ~IKPFQueryResourceExecuter() = default;
};

/// The grid of a query form: the norms or resources of one database, narrowed by a filter.
class KPFQueryGridFrame : public KPFGridFrame
{
    Q_OBJECT
public:
    KPFQueryGridFrame(IKPFJobService& job, QString tableName, QString settingFile);

    void show(const INormDB* normDB, const QString& filter);
    const INormDB* normDB() const { return m_normDB; }
    /// Asked after the setting is read, before the grid shows it.
    std::function<void(WLXGridSetting*)> adjustSetting;

protected:
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override { return m_settingFile; }
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override;
    void customizeGridSetting(WLXGridSetting* setting) override;

private:
    IKPFJobService& m_job;
    QString m_tableName;
    QString m_settingFile;
    const INormDB* m_normDB = nullptr;
    QString m_filter;
};

/// What both query forms share: the database choice, the search line and the grid.
class KPFQueryForm : public QWidget
{
    Q_OBJECT
public:
    KPFQueryForm(IKPFJobService& job, IZKRUIService* uiService, QWidget* parent);

    KPFQueryGridFrame* grid() const { return m_grid; }
    QComboBox* databaseBox() const { return m_databases; }
    /// Shows the rows of the whole database whose code or name holds the text; an empty text shows them all.
    void search(const QString& text);
    void selectDatabase(int normDBID);
    const INormDB* currentDatabase() const;

protected:
    void build(const QString& tableName);
    /// Puts a grid that reads the setting file in place of the one shown. Throws when the file cannot be read.
    void createGrid(const QString& settingFile, const QString& frameName, const QString& url,
                    std::function<void(WLXGridSetting*)> adjustSetting = {});
    /// The filter of the rows to show while nothing is searched.
    virtual QString scopeFilter() const { return {}; }
    virtual void databaseChanged() {}
    /// The user looks through the whole database now.
    virtual void searchStarted() {}
    void reload();
    QVBoxLayout* sideLayout() const { return m_side; }
    QHBoxLayout* buttonRow() const { return m_buttons; }
    QPushButton* addButton(const QString& caption, std::function<void()> work);

    IKPFJobService& m_job;
    IZKRUIService* m_uiService;

private:
    QComboBox* m_databases;
    QLineEdit* m_searchText;
    QVBoxLayout* m_side;
    QHBoxLayout* m_body;
    QHBoxLayout* m_buttons;
    QString m_tableName;
    KPFQueryGridFrame* m_grid = nullptr;
    QString m_search;
};

/// The norm query form: the user looks a norm up by database, chapter, code or name and puts it under a BQ item.
class KPFQueryNormForm : public KPFQueryForm
{
    Q_OBJECT
public:
    KPFQueryNormForm(IKPFJobService& job, IZKRUIService* uiService, QWidget* parent);

    /// Opens at the chapter of the BQ item's norms, or at the one that the region names for it.
    void openFor(const WLXRecord& bqItem);
    /// Opens on the norms that the index database of the BQ item guides it to (查询清单指引); choosing another index
    /// database shows its guidance, a chapter or a search the whole database again.
    void openGuideFor(const WLXRecord& bqItem);
    bool isGuiding() const { return m_guiding; }
    /// The chapter shown, as a section number; 0 for the whole database.
    int section() const { return m_section; }
    void showSection(int section);
    /// Puts the current norm under the BQ item that the form was opened for, after its last norm item.
    WLXRecord pickCurrent();
    /// A norm item of the user's own, typed in the supplementary-norm dialog, into the item the panel serves.
    WLXRecord newNormItem();
    /// The names of the BQ index databases that the index box offers.
    QStringList indexDatabases() const;
    void selectIndexDatabase(int id);

protected:
    QString scopeFilter() const override;
    void databaseChanged() override;
    void searchStarted() override;

private:
    void fillSections();
    void fillIndexDatabases();
    void offerIndexDatabases(QList<KPFIndexDBEntry*> offered, int selected);

    QTreeWidget* m_sections;
    QComboBox* m_indexDatabases;
    WLXRecord m_target;
    int m_section = 0;
    bool m_guiding = false;
};

/// The resource query form: picks resources of the norm databases into the project, or into the window that opened it.
class KPFQueryResForm : public KPFQueryForm
{
    Q_OBJECT
public:
    /// The kind and flag are the caller's; the form keeps them for the window that asks.
    KPFQueryResForm(int queryFrameType, IZKRUIService* frame, bool readOnly, QWidget* parent = nullptr);

    int queryFrameType() const { return m_queryFrameType; }
    bool isReadOnly() const { return m_readOnly; }
    void setQueryExecuter(IKPFQueryResourceExecuter* executer);
    /// Builds the form under the frame name and URL. Throws when the grid setting cannot be read.
    void initialize(const QString& frameName, const QString& url);
    /// Reads the grid setting again, as the tax method may have changed meanwhile.
    void readSetting();
    /// Opens on a database; the chapter and section of the host's own location, -1 for none.
    void setDefaultLocate(int normDBID, int chapter, int section);
    /// Brings the current resource into the project and hands it to the window; the project's resource.
    WLXRecord pickCurrent(bool replace = false);

private:
    QString settingFile() const;

    int m_queryFrameType;
    bool m_readOnly;
    QString m_frameName;
    QString m_url;
    IKPFQueryResourceExecuter* m_executer = nullptr;
    QPushButton* m_replace = nullptr;
};

/// The window around a query form: a title over it, and no shadow of a dialog.
class KPFQueryFormTitleFrameWithOutShadow : public QWidget
{
    Q_OBJECT
public:
    explicit KPFQueryFormTitleFrameWithOutShadow(QWidget* parent);

    void addMainForm(QWidget* form, const QString& text);
    void setTitleName(const QString& title);
    QString titleName() const;

private:
    QLabel* m_title;
};
