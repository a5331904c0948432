#pragma once

#include "Host/Project/KPFProject.h"

/// The labour, materials and machines of a unit project.
class IKPFResourceService
{
public:
    explicit IKPFResourceService(IKPFJobService& job) : m_job(job) {}

    /// The project's resource of this code. One that the project lacks is brought in from the norm database, with the
    /// components of a mix; empty when that lacks it too.
    WLXRecord resourceByCode(const INormDB* normDB, const QString& code);
    /// The same for a code that the database itself names, so that a miss is a fault of the database and throws.
    WLXRecord requireResource(const INormDB& normDB, const QString& code);

    /// Brings in the resources of another project whose codes this one lacks; the other project is not changed.
    void importResources(const WLXModel& other);
    /// The user has entered a market price.
    void notifyPriceChanged(const WLXRecord& resource, bool isBackAtBudgetPrice);

    /// Brings a resource of the database in, whether or not the project has its code.
    WLXRecord embed(const INormDB& normDB, const WLXRecord& source);

private:
    IKPFJobService& m_job;
};
