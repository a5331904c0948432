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
