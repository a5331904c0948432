#pragma once

#include "Host/Base/KPFPrompt.h"
#include "Host/UI/ZKRToolBar.h"
#include "Host/UI/ZKRUIService.h"

#include <QFrame>

class QBoxLayout;
class QTabWidget;

inline constexpr char fnMaster[] = "Master";
inline constexpr char fnSlave[] = "Slave";

class KPFURLUtils
{
public:
    /// Joins the parts that are not empty with "|".
    static QString connectURL(QStringList parts);
};

/// A part of a window, addressed by its URL: the names of the frames around it and its own, joined with "|".
class ZKRFrame : public QFrame, public IZKRMessageBoxIntf
{
    Q_OBJECT

public:
    ZKRFrame();

    /// Builds the frame, with the extension registered for its URL. What initialize() throws is passed on.
    void init(QWidget* parent, IZKRUIService* uiService, const QString& parentURL, const QString& name);

    IZKRUIService* uiService() const { return m_uiService; }
    /// Null in a window on the other kind of project.
    IKPFJobService* getJobService() const;
    IKPFBidService* getBidService() const;
    QString getFrameURL() const { return m_url; }
    ZKRFrameExtension* getFrameExtension() const { return m_extension; }
    IZKRActionContainer* getActionContainer() { return &m_actions; }
    /// Null for a frame without a ribbon.
    IZKRToolBar* getToolBar() const { return m_toolBar; }
    IZKRMenuBar* getPopupMenu() { return &m_popupMenu; }
    /// The extension's answer; an invalid variant when it has none.
    QVariant queryOption(const QString& key, const QString& argument = {}) const;

    /// Brings the frame's page, and the pages around it, to the front.
    void activate();
    /// Tells this frame and then the frames inside it of an event, until one of them sets `handled`.
    void broadcast(const QString& message, bool& handled, int wParam, int lParam);
    /// Enables all actions, then lets the frame and its extension disable what does not apply.
    void refreshActions();

    /// Before the user turns to another page: what is being typed in the grids inside the frame is written.
    void leaveQuery();

    /// For a slave frame: the current record of its module's master frame.
    WLXRecord masterRecord() const { return m_masterRecord; }
    void setMasterRecord(const WLXRecord& record);

signals:
    void currentRecordChanged(const WLXRecord& record);

protected:
    /// Builds the content, then actions, ribbon and popup menu, each followed by the extension's changes.
    virtual void initialize();
    virtual void createFrameLayout(QBoxLayout* /*layout*/) {}
    virtual void createActions(IZKRActionContainer* /*actions*/) {}
    /// A frame with a ribbon answers newToolBar() with its own buttons placed.
    virtual IZKRToolBar* createToolBar() { return nullptr; }
    virtual void createPopupMenu(IZKRMenuBar* /*menu*/) {}
    virtual void updateActions() {}
    virtual void doActivate() {}
    virtual void innerDoMasterRecordChange(const WLXRecord& /*record*/) {}
    /// A frame that answers an event of `broadcast` sets `handled`.
    virtual void onBroadcast(const QString& /*message*/, bool& /*handled*/, int /*wParam*/, int /*lParam*/) {}
    /// Brings a frame that stands somewhere inside this one to the front.
    virtual void raiseChild(ZKRFrame* /*child*/) {}

    IZKRToolBar* newToolBar() { return new IZKRToolBar(m_actions); }
    void showPopupMenu(const QPoint& globalPosition);
    QWidget* messageParent() override { return this; }
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    IZKRUIService* m_uiService = nullptr;
    QString m_url;
    ZKRFrameExtension* m_extension = nullptr;
    IZKRActionContainer m_actions;
    IZKRMenuBar m_popupMenu{m_actions};
    IZKRToolBar* m_toolBar = nullptr;
    WLXRecord m_masterRecord;
};

using IZKRFrame = ZKRFrame;

struct ZKRFrameInfo
{
    QString name;
    QString caption;
    /// Set for a frame whose URL is not to follow from the frame around it.
    QString parentURL = {};
};

class IZKRFrameFactory
{
public:
    explicit IZKRFrameFactory(ZKRFrameInfo info) : m_info(std::move(info)) {}
    virtual ~IZKRFrameFactory() = default;

    const ZKRFrameInfo& getFrameInfo() const { return m_info; }
    void setCaption(const QString& caption) { m_info.caption = caption; }
    /// The frame that asks initialises and owns the result.
    virtual std::unique_ptr<ZKRFrame> createFrame() = 0;

private:
    ZKRFrameInfo m_info;
};

template<class Frame>
class ZKRFrameFactory : public IZKRFrameFactory
{
public:
    explicit ZKRFrameFactory(const QString& name, const QString& caption = {}) : IZKRFrameFactory({name, caption}) {}
    explicit ZKRFrameFactory(ZKRFrameInfo info) : IZKRFrameFactory(std::move(info)) {}

    std::unique_ptr<ZKRFrame> createFrame() override { return std::make_unique<Frame>(); }
};

/// The frames that a frame is about to make inside itself, in order. Its extension may edit the list.
class IZKRFrameFactories
{
public:
    int count() const { return int(m_factories.size()); }
    IZKRFrameFactory& at(int index) const { return *m_factories.at(size_t(index)); }
    /// Of the last one with the name; -1 when absent.
    int indexOf(const QString& name) const;

    template<class Frame>
    void add(const QString& name, const QString& caption = {})
    {
        insert(-1, std::make_unique<ZKRFrameFactory<Frame>>(name, caption));
    }
    /// An index outside the list appends.
    void insert(int index, std::unique_ptr<IZKRFrameFactory> factory);
    /// Takes the place of the last factory of the same name, or appends.
    void replace(std::unique_ptr<IZKRFrameFactory> factory);
    void remove(const QString& name);
    void removeAt(int index) { m_factories.erase(m_factories.begin() + index); }

private:
    std::vector<std::unique_ptr<IZKRFrameFactory>> m_factories;
};

/// A frame made of other frames.
class ZKRCompositeFrame : public ZKRFrame
{
    Q_OBJECT

protected:
    struct Child
    {
        ZKRFrameInfo info;
        ZKRFrame* frame;
    };

    virtual void registerFrameFactory(IZKRFrameFactories* factories) = 0;
    /// Makes the frames of the list as the extension leaves it, without those that the extension hides.
    std::vector<Child> createChildren();
};

/// Pages behind tabs; a single page has no tab. As a slave, it passes the master record on to its pages.
class KPFGroupFrame : public ZKRCompositeFrame
{
    Q_OBJECT

public:
    QStringList pageCaptions() const;
    /// The page of the frame with this name; hidden or greyed pages keep their place.
    void setPageVisible(const QString& name, bool visible);
    void setPageEnabled(const QString& name, bool enabled);
    bool isPageVisible(const QString& name) const;
    bool isPageEnabled(const QString& name) const;

protected:
    void createFrameLayout(QBoxLayout* layout) override;
    void innerDoMasterRecordChange(const WLXRecord& record) override;
    void raiseChild(ZKRFrame* child) override;

private:
    int pageIndex(const QString& name) const;

    QTabWidget* m_tabs = nullptr;
};

/// The pages below a master grid, which follow its current record.
using KPFSlaveGroupFrame = KPFGroupFrame;

/// A master frame, and below it the frames that follow its current record.
class KPFModuleFrame : public ZKRCompositeFrame
{
    Q_OBJECT

protected:
    void createFrameLayout(QBoxLayout* layout) override;
    virtual Qt::Orientation orientation() const { return Qt::Vertical; }
    /// The master's share of the space.
    virtual int masterPercent() const { return 70; }
};
