// A bid made from a filing file: the host reads the file under the filing configuration and builds the unit
// projects; the region brings in their price composition, law fees and location while it does.
#pragma once

#include "Host/Features/EBid/KPFEBiddingImport.h"
#include "Host/Features/Wizard/KPFNewWizard.h"
#include "Source/Entry/Common/KPFDorvaExport.h"

/// Lives on its caller's stack for one file; its hooks stand on the bid's lists only while the file is read.
class KPF_DORVA_EXPORT KPFDorvaNewBidByBAXml : public IKPFBeforeBDS2KPFTransferPlugin,
                                               public IKPFAfterBDS2KPFTransferPlugin,
                                               public IKPFAfterExecuteBDSTransferPlugin,
                                               public IKPFAfterBuildBidStructurePlugin,
                                               public IKPFAfterAddNodePlugin,
                                               public IKPFQueryNewJobWizardNodePlugin,
                                               public IKPFspecialDealWithNewJobWizardInfoPlugin
{
public:
    KPFDorvaNewBidByBAXml(IKPFNewBidWizardService* wizard, IKPFBidService* bid, IKPFProgressForm* progress)
        : m_bid(bid), m_progress(progress), m_wizard(wizard)
    {
    }

    /// False after a failure, which the user has been told of.
    bool createBidFromFilingFile(const QString& path);

    void beforeBDS2KPFTransfer(IKPFJobService* job, const WLXModel& unit) override;
    void afterBDS2KPFTransfer(IKPFJobService* job, const WLXModel& unit, const WLXModel& bid, int nodeID,
                              IKPFProgressForm* progress) override;
    void doAfterExecuteBDSTransfer(IKPFJobService* job) override;
    void doAfterBuildBidStructure(const WLXModel& bid) override;
    bool afterAddNode(const WLXRecord& node) override;
    /// The node of the same BQ and norm database as the file's unit project.
    IKPFNewJobWizardInfo* queryNewJobWizardNode(int bqDBID, const WLXRecord& unit,
                                                const std::vector<IKPFNewJobWizardInfo*>& nodes) override;
    void specialDealWithNewJobWizardInfo(const WLXRecord& unit, IKPFNewJobWizardInfo& info) override;

    /// The norm database of a unit project that the file gives none: that of the bid's standard; 0 without one.
    static int defaultNormDBID(IKPFBidService& bid);

    /// Puts the interface's words in the measures' bases as cost codes of the project. Nothing without the tables.
    static void remapCostBase(const WLXModel& source, const WLXModel& project);
    /// The file of that name in the folder; both may be written with either separator.
    static QString targetPath(QString path, QString folder);

private:
    /// False when the file could not be taken; the hooks, the filing mode and the progress form are undone by then.
    bool buildFromFilingFile(const QString& path);
    void runFilingTransfer(const QString& path);
    /// Keeps the bid where the wizard puts it, with a copy of the filing file beside it.
    void saveTransferResult(const QString& path);

    IKPFBidService* m_bid;
    IKPFProgressForm* m_progress;
    IKPFNewBidWizardService* m_wizard;
    /// Told once the progress form is gone: the bid is made, but its filing file could not be kept beside it.
    QString m_copyFailure;
    /// Told once the bid stands: the norm items that came in without their resources.
    QStringList m_incomplete;
};

/// The host's transfer with the filing configuration for bid-level and unit-level data.
class KPF_DORVA_EXPORT KPFDorvaBAXML2BidBDSTransfer : public KPFXML2BidBDSTransfer
{
public:
    explicit KPFDorvaBAXML2BidBDSTransfer(IKPFBidService& bid);

    QString configName(int nodeType) const override;

private:
    QString m_bidConfig;
    QString m_jobConfig;
};
