#pragma once

// What a regional edition implements. Whoever receives a pointer from a facade or an entry function owns the object.

#include "Host/Plugin/KPFHooks.h"

#include <QMap>
#include <QString>

class IZKRBizServicePluginFacade;
class IZKRService;
class IZKRUIService;
class ZKRFrameExtension;

/// The host calls doRegister() once, and unRegister() before it deletes the plug-in.
class IZKRRegionServicePlugin
{
public:
    virtual ~IZKRRegionServicePlugin() = default;

    /// The facade for the service's features, which the plug-in keeps; null for the plug-in of a feature.
    virtual IZKRBizServicePluginFacade* getBizServicePluginFacade() = 0;
    virtual void doRegister() = 0;
    virtual void unRegister() = 0;
};

class KPFRegionServicePlugin : public IZKRRegionServicePlugin
{
public:
    KPFRegionServicePlugin(IZKRServicePlugin* hostPlugin, IZKRService* service)
        : m_hostPlugin(hostPlugin), m_service(service)
    {
    }
    Q_DISABLE_COPY_MOVE(KPFRegionServicePlugin)

    IZKRBizServicePluginFacade* getBizServicePluginFacade() override { return nullptr; }

protected:
    IZKRServicePlugin* hostPlugin() const { return m_hostPlugin; }
    IZKRService* service() const { return m_service; }

private:
    IZKRServicePlugin* m_hostPlugin;
    IZKRService* m_service;
};

class IZKRServicePluginFacade
{
public:
    virtual ~IZKRServicePluginFacade() = default;
    virtual IZKRRegionServicePlugin* createServicePlugin(IZKRService* service, IZKRServicePlugin* hostPlugin) = 0;
};

class IZKRBizServicePluginFacade
{
public:
    virtual ~IZKRBizServicePluginFacade() = default;
    virtual IZKRRegionServicePlugin* createServicePlugin(IZKRServicePlugin* hostPlugin) = 0;
};

class IZKRUIPlugin
{
public:
    virtual ~IZKRUIPlugin() = default;
    /// Null when the frame has none. The plug-in keeps the extension.
    virtual ZKRFrameExtension* getFrameExtension(const QString& url) = 0;
};

class IZKRUIPluginFacade
{
public:
    virtual ~IZKRUIPluginFacade() = default;
    virtual IZKRUIPlugin* createUIPlugin(IZKRUIService* uiService) = 0;
};

class IKPFBidService;

/// Shown beside a BQ specification that is only offered for trying out.
inline constexpr char c_sRegion19BQInstruction[] = "体验版规范仅供熟悉新规则之用，其计价结果不能用于正式招投标。";

/// How the new-project wizard's pages look for a region.
class IKPFNewWizardUIPlugin
{
public:
    virtual ~IKPFNewWizardUIPlugin() = default;

    virtual bool needCloseTemplateFrame() = 0;
    virtual bool needBackgroud() = 0;
    virtual bool needSubNormOrCBJobTplRegion() = 0;
    /// Texts shown under a BQ specification, by its name.
    virtual bool needRegionInstruction(QMap<QString, QString>& instructions) = 0;
    virtual bool needTaxMethodPrompt() = 0;
    virtual bool needShowNormPrice() = 0;
    virtual bool needShowNormPriceRegionComboBox() = 0;
    virtual bool needBuildingLevel() = 0;
    virtual bool needProjectCode() = 0;
    virtual bool needUnitName(int index) = 0;
    virtual bool needUnitCode(int index, int normDBID) = 0;
    virtual bool needCostWayStyle() = 0;
    /// Replaces the layout of the unit-project list of a bid.
    virtual bool isNeedCustomRegionWLFFile(IKPFBidService* bid, QString& file) = 0;
};

/// The host's answers, which a region overrides where it differs.
class KPFNewWizardUIPlugin : public IKPFNewWizardUIPlugin
{
public:
    bool needCloseTemplateFrame() override { return true; }
    bool needBackgroud() override { return false; }
    bool needSubNormOrCBJobTplRegion() override { return false; }
    bool needRegionInstruction(QMap<QString, QString>& /*instructions*/) override { return false; }
    bool needTaxMethodPrompt() override { return false; }
    bool needShowNormPrice() override { return false; }
    bool needShowNormPriceRegionComboBox() override { return false; }
    bool needBuildingLevel() override { return true; }
    bool needProjectCode() override { return true; }
    bool needUnitName(int /*index*/) override { return false; }
    bool needUnitCode(int /*index*/, int /*normDBID*/) override { return true; }
    bool needCostWayStyle() override { return false; }
    bool isNeedCustomRegionWLFFile(IKPFBidService* /*bid*/, QString& /*file*/) override { return false; }
};

class IKPFNewWizardUIPluginFacade
{
public:
    virtual ~IKPFNewWizardUIPluginFacade() = default;

    virtual IKPFNewWizardUIPlugin* createNewWizardUIPlugin() = 0;
    virtual void beforeWizard() = 0;
    virtual void afterWizard() = 0;
    virtual int extraPageCount() const = 0;
    virtual bool replacesJobWizard() const = 0;
    virtual bool replacesBidWizard() const = 0;
};

class KPFServiceWLXEngineLoader
{
public:
    virtual ~KPFServiceWLXEngineLoader() = default;
    /// The engine is part of the host library, so there is nothing to load.
    virtual void initEngine(const QString& /*installationPath*/) {}
};
