#pragma once

#include "Host/UI/ZKRUIService.h"
#include "Source/Entry/Common/KPFDorvaExport.h"

#include <QTranslator>

/// Gives each kind of window its plug-in. The edition's translations are in force for as long as it lives.
class KPFDorvaUIPluginFacade : public IZKRUIPluginFacade
{
public:
    /// The path must end with a separator.
    explicit KPFDorvaUIPluginFacade(const QString& path);

    IZKRUIPlugin* createUIPlugin(IZKRUIService* uiService) override;

private:
    QTranslator m_translator;
};

class KPF_DORVA_EXPORT KPFDorvaJobUIPlugin : public KPFUIPlugin
{
public:
    using KPFUIPlugin::KPFUIPlugin;
    IKPFJobService* getJobService() const { return dynamic_cast<IKPFJobService*>(getService()); }
    void registerExtensions() override;
};

class KPF_DORVA_EXPORT KPFDorvaBidUIPlugin : public KPFUIPlugin
{
public:
    using KPFUIPlugin::KPFUIPlugin;
    void registerExtensions() override;
};

class KPF_DORVA_EXPORT KPFDorvaBidSumUIPlugin : public KPFUIPlugin
{
public:
    using KPFUIPlugin::KPFUIPlugin;
    void registerExtensions() override;
};

class KPF_DORVA_EXPORT KPFDorvaBuildingUIPlugin : public KPFUIPlugin
{
public:
    using KPFUIPlugin::KPFUIPlugin;
    void registerExtensions() override;
};

class KPF_DORVA_EXPORT KPFDorvaMergedBidEditorUIPlugin : public KPFUIPlugin
{
public:
    using KPFUIPlugin::KPFUIPlugin;
    void registerExtensions() override;
};
