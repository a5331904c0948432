#pragma once

#include "Host/Project/KPFService.h"

#include <QPointer>

class WLXGridSetting;
class ZKRFrame;

/// Remembers which columns the user wants to see, by screen and kind of project, in the user's settings.
class IKPFAppDeskTop
{
public:
    explicit IKPFAppDeskTop(KPFSettings& settings) : m_settings(settings) {}

    static QString configKey(const QString& module, const IKPFJobService& job);
    /// `permitted` lists, with commas, the columns whose choice may be kept; an empty text permits all.
    void storeColumns(const WLXGridSetting& setting, const QString& key, const QString& permitted);
    void restoreColumns(WLXGridSetting& setting, const QString& key) const;

private:
    KPFSettings& m_settings;
};

/// One window on one project: its frames by URL, and the region's extensions for them.
class IZKRUIService
{
public:
    explicit IZKRUIService(IKPFService& service) : m_service(service) {}
    virtual ~IZKRUIService();
    Q_DISABLE_COPY_MOVE(IZKRUIService)

    /// Asks the region for its extensions, then builds the window's frame, which this service deletes with itself.
    void open(IZKRUIPluginFacade* facade, std::unique_ptr<ZKRFrame> root, const QString& name);
    ZKRFrame* rootFrame() const;

    IKPFService* getService() const { return &m_service; }
    /// The region's facade that the window asked for its extensions; null before it opened, or without a region.
    IZKRUIPluginFacade* facade() const { return m_facade; }
    IKPFAppDeskTop desktop() const { return IKPFAppDeskTop(m_service.context().settings()); }
    ZKRFrameExtension* getFrameExtension(const QString& url) const;

    /// Null when the window has no such frame, or one of another class.
    template<class Frame = ZKRFrame>
    Frame* getFrameByURL(const QString& url) const
    {
        return dynamic_cast<Frame*>(findFrame(url));
    }
    void registerFrame(ZKRFrame& frame);

private:
    ZKRFrame* findFrame(const QString& url) const;

    IKPFService& m_service;
    IZKRUIPluginFacade* m_facade = nullptr;
    std::unique_ptr<IZKRUIPlugin> m_plugin;
    QPointer<ZKRFrame> m_root;
    QHash<QString, QPointer<ZKRFrame>> m_frames;
};

using IKPFUIService = IZKRUIService;

// The kinds of window.
// clang-format off
struct IKPFJobUIService : IZKRUIService { using IZKRUIService::IZKRUIService; };
struct IKPFBidUIService : IZKRUIService { using IZKRUIService::IZKRUIService; };
struct IKPFMergedBidEditorUIService : IKPFBidUIService { using IKPFBidUIService::IKPFBidUIService; };
struct IKPFBidSumUIService : IZKRUIService { using IZKRUIService::IZKRUIService; };
struct IKPFBuildingSumUIService : IZKRUIService { using IZKRUIService::IZKRUIService; };
struct IKPFBidReportUIService : IZKRUIService { using IZKRUIService::IZKRUIService; };
// clang-format on

/// The base of a region's plug-in for one window. It owns the extensions.
class KPFUIPlugin : public IZKRUIPlugin
{
public:
    explicit KPFUIPlugin(IZKRUIService* uiService);
    ~KPFUIPlugin() override;

    virtual void registerExtensions() = 0;
    ZKRFrameExtension* getFrameExtension(const QString& url) override;

protected:
    IZKRUIService* uiService() const { return m_uiService; }
    IKPFService* getService() const { return m_uiService->getService(); }
    void doRegisterExtension(const QString& url, ZKRFrameExtension* extension);

    template<class Extension, class... Arguments>
    void add(const QString& url, const Arguments&... arguments)
    {
        doRegisterExtension(url, new Extension(m_uiService, arguments...));
    }

private:
    IZKRUIService* m_uiService;
    std::map<QString, std::unique_ptr<ZKRFrameExtension>> m_extensions;
};
