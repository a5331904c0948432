#pragma once

#include "Host/Project/KPFProject.h"

/// What the user says of a resource that no norm database holds.
struct KPFOwnResourceInfo
{
    QString description;
    QString unit;
    CostType costType = CostType::Material;
    /// Both budget and market price.
    double price = 0;
    /// 0 leaves the tax ratio as it comes.
    double taxRatio = 0;
};

/// Makes resources of the project's own. A code that is taken gets "@1", "@2" and so on.
class KPFOwnResources
{
public:
    static QString freeCode(const WLXTable& resources, const QString& code);
    static WLXRecord create(const WLXTable& resources, const QString& code, const KPFOwnResourceInfo& info);
    static WLXRecord copy(const WLXRecord& resource, const KPFOwnResourceInfo& info);
};
