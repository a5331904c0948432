#pragma once

#include "Host/Project/KPFService.h"
#include "Host/Project/KPFValues.h"

/// The tax-reform switch of a bid: the bid and every unit project move to another tax method under one of the tax
/// adjustment files that the installation offers for it, and their resources take the tax ratios that the file gives
/// their cost types. The region narrows the files and may stop the switch.
class KPFBidTaxReformSwitch
{
public:
    explicit KPFBidTaxReformSwitch(IKPFBidService& bid) : m_bid(bid) {}

    /// The tax adjustment files that the switch offers for moving to the tax method.
    WLXRecordList adjustments(TaxMethod method) const;
    /// Moves the bid to the tax method under the adjustment file, in one undoable step. False when the file is not
    /// one offered for the method or the region stops the switch (the user is told why); the bid is then unchanged.
    bool run(TaxMethod method, int adjustmentID);

private:
    IKPFBidService& m_bid;
};

/// The rate adjustment of one unit project: it follows another adjustment file of its own tax method, as its region
/// narrows them, and its resources take the file's tax ratios. Its tax method stays the bid's.
class KPFJobTaxAdjustment
{
public:
    explicit KPFJobTaxAdjustment(IKPFJobService& job) : m_job(job) {}

    WLXRecordList adjustments() const;
    /// In one undoable step. False when the file is not one offered (the user is told); the unit project is then
    /// unchanged.
    bool run(int adjustmentID);

private:
    IKPFJobService& m_job;
};
