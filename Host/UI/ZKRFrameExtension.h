#pragma once

#include "Host/UI/Grid/ZKRGridFrame.h"

class IKPFClipboard;

/// A region's changes to the frame of one URL. It lives as long as the window, so a dialog's frame meets the same
/// extension each time it is opened. The frame calls it in the order grid setting, actions, ribbon, popup menu.
class ZKRFrameExtension : public QObject, public IZKRMessageBoxIntf
{
    Q_OBJECT

public:
    explicit ZKRFrameExtension(IZKRUIService* uiService) : m_uiService(uiService) {}

    IZKRUIService* uiService() const { return m_uiService; }
    IKPFService* getService() const { return m_uiService->getService(); }
    /// Null in a window on the other kind of project.
    IKPFJobService* getJobService() const { return dynamic_cast<IKPFJobService*>(getService()); }
    IKPFBidService* getBidService() const { return dynamic_cast<IKPFBidService*>(getService()); }
    QString getFrameURL() const { return m_url; }
    void setFrameURL(const QString& url) { m_url = url; }
    /// Null while the frame does not exist.
    ZKRFrame* getFrame() const { return m_uiService->getFrameByURL(m_url); }

    /// An invalid variant means no answer.
    virtual QVariant queryOption(const QString& /*key*/, const QString& /*argument*/) { return {}; }
    virtual void customFrameFactory(IZKRFrameFactories* /*factories*/) {}
    /// By frame name; a frame that is not listed is visible.
    virtual void customizeFrameVisible(QMap<QString, bool>& /*visible*/) {}
    virtual void customizeAction(IZKRActionContainer* /*actions*/) {}
    virtual void customizeToolBar(IZKRToolBar* /*toolBar*/) {}
    virtual void customizePopupMenu(IZKRMenuBar* /*menu*/) {}
    virtual void beforePopupMenuPop(IZKRMenuBar* /*menu*/) {}
    virtual void updateActionState(IZKRActionContainer* /*actions*/) {}
    virtual void activeEvent() {}
    virtual void deactiveEvent() {}

protected:
    QWidget* messageParent() override { return getFrame(); }

private:
    IZKRUIService* m_uiService;
    QString m_url;
};

class ZKRGridFrameExtension : public ZKRFrameExtension
{
    Q_OBJECT

public:
    using ZKRFrameExtension::ZKRFrameExtension;

    ZKRGridFrame* getGridFrame() const { return qobject_cast<ZKRGridFrame*>(getFrame()); }

    virtual void getCustomizeGridSettingFileName(QString& /*fileName*/) {}
    virtual void customizeGridSetting(WLXGridSetting* /*setting*/) {}
    virtual void customizeClipboard(IKPFClipboard* /*clipboard*/) {}
    virtual void filterRecord(const WLXRecord& /*record*/, bool& /*accept*/) {}

    /// Adds the extension's own handler, made on the first call, to the grid's chain.
    virtual void attachGridEvent(ZKRGridEventHandler* gridHandler);
    /// Takes it out again and deletes it.
    virtual void detachGridEvent(ZKRGridEventHandler* gridHandler);

protected:
    /// An extension with a handler of its own overrides this alone.
    virtual std::unique_ptr<ZKRGridEventHandler> createHandler() { return nullptr; }
    /// Null before the attachment and after the detachment.
    ZKRGridEventHandler* ownHandler() const { return m_handler.get(); }

private:
    std::unique_ptr<ZKRGridEventHandler> m_handler;
};

using KPFGridFrameExtension = ZKRGridFrameExtension;
