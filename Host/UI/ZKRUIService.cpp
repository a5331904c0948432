/*
 * Holds one window's frames and their extensions together, and saves and restores which columns a
 * grid shows. The plug-in, when a facade supplies one, is set before the root frame is initialised
 * with this service, so look-ups made during that step already reach it. Frames and extensions are
 * stored and found by lower-cased URL, so the case of a URL does not matter. The service owns the
 * plug-in and the root frame, while registered frames are only observed.
 */
#include "Host/UI/ZKRUIService.h"

#include "Host/Project/KPFProject.h"
#include "Host/UI/Grid/WLXGridSetting.h"
#include "Host/UI/ZKRFrame.h"
#include "Host/UI/ZKRFrameExtension.h"

namespace {

constexpr char kColumnsSection[] = "Columns";

} // namespace

QString IKPFAppDeskTop::configKey(const QString& module, const IKPFJobService& job)
{
    const QString mode = job.jobMode() == JobMode::StandardEsti ? "StandardEsti" : "Edit";
    const QString style = job.pricingMode() == PricingMode::BQ ? job.option().asString(pfnBQEstiStyle) : QString();
    const ProductRole role = job.bid() ? job.bid()->productRole() : ProductRole::None;
    // The seven parts keep their places even when one is empty: outside BQ pricing the style is
    // empty and leaves two bars side by side. Adding or moving a part cuts off the choices stored
    // under the old keys.
    return QStringList{module,
                       mode,
                       job.context().regionName(),
                       intToStr(job.mainNormDBID()),
                       style,
                       intToStr(int(role)),
                       intToStr(job.isVat())}
        .join('|');
}

void IKPFAppDeskTop::storeColumns(const WLXGridSetting& setting, const QString& key, const QString& permitted)
{
    QVariantMap conditions;
    for (const ZKRColSetting& column : setting.colSettings()) {
        if (permitted.isEmpty() || permitted.split(',').contains(column.identity))
            conditions[column.identity] = column.visibleCondition;
    }
    m_settings.setValue(kColumnsSection, key, conditions);
}

void IKPFAppDeskTop::restoreColumns(WLXGridSetting& setting, const QString& key) const
{
    const QVariantMap conditions = m_settings.value(kColumnsSection, key).toMap();
    for (auto condition = conditions.begin(); condition != conditions.end(); ++condition)
        KPFBaseGridSettingUtils::setColVisibleCondition(&setting, condition.key(), condition->toString());
}

IZKRUIService::~IZKRUIService()
{
    // Before the plug-in: a frame takes leave of its extension.
    delete m_root;
}

void IZKRUIService::open(IZKRUIPluginFacade* facade, std::unique_ptr<ZKRFrame> root, const QString& name)
{
    m_facade = facade;
    m_plugin.reset(facade ? facade->createUIPlugin(this) : nullptr);
    m_root = root.release();
    m_root->init(nullptr, this, {}, name);
}

ZKRFrame* IZKRUIService::rootFrame() const
{
    return m_root;
}

ZKRFrameExtension* IZKRUIService::getFrameExtension(const QString& url) const
{
    return m_plugin ? m_plugin->getFrameExtension(url) : nullptr;
}

void IZKRUIService::registerFrame(ZKRFrame& frame)
{
    // A later frame with the same URL takes the place of the earlier one. The entry is a QPointer,
    // so it reads as null once its frame is deleted.
    m_frames.insert(frame.getFrameURL().toLower(), &frame);
}

ZKRFrame* IZKRUIService::findFrame(const QString& url) const
{
    return m_frames.value(url.toLower());
}

KPFUIPlugin::KPFUIPlugin(IZKRUIService* uiService) : m_uiService(uiService) {}

KPFUIPlugin::~KPFUIPlugin() = default;

ZKRFrameExtension* KPFUIPlugin::getFrameExtension(const QString& url)
{
    const auto found = m_extensions.find(url.toLower());
    return found == m_extensions.end() ? nullptr : found->second.get();
}

void KPFUIPlugin::doRegisterExtension(const QString& url, ZKRFrameExtension* extension)
{
    extension->setFrameURL(url);
    // Takes ownership, and deletes an extension registered earlier for the same URL.
    m_extensions[url.toLower()].reset(extension);
}
