#pragma once

#include "Host/UI/ZKRFrameExtension.h"

/// Puts the edition's calculation page in the place of the host's.
class KPFDorvaOptionFrameExtension : public ZKRFrameExtension
{
public:
    using ZKRFrameExtension::ZKRFrameExtension;
    void customFrameFactory(IZKRFrameFactories* factories) override;
};

class KPFDorvaBidOptionFrameExtension : public KPFDorvaOptionFrameExtension
{
public:
    using KPFDorvaOptionFrameExtension::KPFDorvaOptionFrameExtension;
};

/// Only norm estimates of the 2000 series may show the details of their norm items.
class KPFDorvaBudgetBookOptionDisplayFrameExtension : public KPFGridFrameExtension
{
public:
    explicit KPFDorvaBudgetBookOptionDisplayFrameExtension(IZKRUIService* uiService);
    QVariant queryOption(const QString& key, const QString& argument) override;

private:
    bool m_showLMMDetail = false;
};
