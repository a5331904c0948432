#pragma once

#include "Source/Bid/ServicePlugin/KPFDorvaEBiddingCommon.h"

/// Adds the province's fields, codes and wording to the interface data that the host makes of a bid.
class KPFDorvaKPFBDSTransferPlugin : public IKPFAfterKPF2BDSTransferPlugin,
                                     public IKPFBeforeKPF2BDSTransferPlugin,
                                     public IKPF2BDSAfterBuildBidPlugin
{
public:
    explicit KPFDorvaKPFBDSTransferPlugin(IKPFBidService* bid);

    void beforeKPF2BDSTransfer(const WLXModel& unit, const WLXModel& project, const WLXModel& bid, int nodeID) override;
    void afterKPF2BDSTransfer(const WLXModel& unit, const WLXModel& project, const WLXModel& bid, int nodeID) override;
    void afterBuildBid(const WLXModel& bid) override;

    /// What a filing or cost-index file adds to a unit: law fees with their total, sections per trade, the breakdown
    /// of unit prices and summary rows.
    void fillRegionalSummaryRows(const WLXModel& project, const WLXModel& unit) const;
    /// A filing file of the 2018 rules shows one level of sections: the items hang below the root of their branch.
    void fillBQTitles(const WLXModel& project, const WLXModel& unit) const;
    /// A filing file states each measure's base twice, in the project's cost codes and in the province's words, and
    /// lists the cost code that each of those words stands for, so that another program can price the measure again.
    void fillMeasureBases(const WLXModel& project, const WLXModel& unit) const;

private:
    void fillUnitExtras(const WLXModel& project, const WLXModel& unit) const;
    void fillFeeRowsF01ToF05(const WLXModel& project, const WLXModel& unit) const;
    void mapTableBaseAmountRemarks(const WLXTable& source, const WLXTable& target) const;
    void mapBaseAmountRemark(const WLXTable& source, const WLXTable& target, QString& base, QString& remark) const;

    void writeFilingMachineIds(const WLXModel& bid) const;
    void writeMachineIdsToBidOption(const WLXModel& model) const;
    void writeSoftNumToUnits(const WLXModel& bid) const;
    QString computeSoftNum() const;

    IKPFBidService* m_bid;
    /// Both are empty when the installation lacks the file.
    WLXModel m_mappingModel;
    WLXTable m_mapping;
};
