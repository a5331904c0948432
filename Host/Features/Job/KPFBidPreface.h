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
    /// The text as it is printed: each macro that the bid offers, in braces, gives way to the bid's value. A macro
    /// that is no longer offered stays as it was typed.
    QString filled(const QString& text) const;
    /// The value that a macro stands for; empty for one the host does not know.
    QString macroValue(const QString& macro) const;
    /// An amount of money written out in capitals, as on a cheque: 1847696.04 is 壹佰捌拾肆万柒仟陆佰玖拾陆元零肆分.
    static QString inCapitals(double amount);

private:
    IKPFBidService& m_bid;
};
