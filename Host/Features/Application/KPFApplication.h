#pragma once

#include "Host/Plugin/KPFRegionLibrary.h"
#include "Host/Project/KPFContext.h"

/// The host put together: an installation, its regional edition, and the features that every project gets.
class KPFApplication : public KPFRegionLibrary, public IKPFContextService
{
public:
    /// Throws a KPFException that names what is missing.
    KPFApplication(const QString& libraryPath, const QString& installationPath);

    void startService(IKPFJobService& job) override;
    void startService(IKPFBidService& bid) override;
    void serviceOpened(IKPFJobService& job) override;
    void startWizard(IZKRService& wizard) override;
};
