#pragma once

#include "Host/Project/KPFService.h"

/// What a bid's preface (编制说明) says, and the macros that its editor offers to put in: the installation's macros
/// for bids, which the region may narrow. A bid saved before it had a preface opens with an empty one.
class KPFBidPreface
{
public:
    explicit KPFBidPreface(IKPFBidService& bid) : m_bid(bid) {}

    QString text() const;
    /// In one undoable step.
    void setText(const QString& text);
    /// The names of the macros, in the installation's order.
    QStringList macros() const;

private:
    IKPFBidService& m_bid;
};
