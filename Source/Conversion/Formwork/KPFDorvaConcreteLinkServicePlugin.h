/*
 * Declares the plug-in that joins the host's concrete link service, with doRegister as its
 * registration point.
 */
#pragma once

#include "Host/Features/Conversion/KPFConcreteLinkService.h"
#include "Source/Entry/Common/KPFDorvaFeaturePlugin.h"

class KPFDorvaConcreteLinkServicePlugin : public KPFDorvaFeaturePlugin<IKPFBaseNormLinkServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};
