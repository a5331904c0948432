#pragma once

#include "Host/Features/Fees/KPFCostRatioCatalog.h"

inline constexpr char ptnBidCostAnalysis[] = "BidCostAnalysis";
inline constexpr char ptnUnifiedRatios[] = "UnifiedRatios";
/// Each unit project's ratios of each trade, as the unified ratios were compared from them.
inline constexpr char ptnUnifiedRatioSources[] = "UnifiedRatioSources";
inline constexpr char pfnTradeName[] = "TradeName";
inline constexpr char pfnIsTradeTotal[] = "IsTradeTotal";

/// What a bid, or one building of it, costs by unit project and trade: the fee summary's parts of each unit project
/// and, when the region asks for them, a total for each trade.
class KPFBidCostAnalysis
{
public:
    explicit KPFBidCostAnalysis(IKPFBidService& bid, const WLXRecord& building = {}) : m_bid(bid), m_building(building)
    {
    }

    /// Built anew from the unit projects as they are now.
    WLXModel build() const;

    /// The parts of the price besides the sub-item works, over the unit projects.
    struct Parts
    {
        double measures = 0;
        double otherItems = 0;
        double dayWork = 0;
    };
    Parts parts() const;
    /// The region's layout of the analysis, else the host's own.
    QString gridSettingFile() const;

private:
    IKPFBidService& m_bid;
    WLXRecord m_building;
};

inline constexpr char ptnJobCostAnalysis[] = "JobCostAnalysis";
inline constexpr char pfnShare[] = "Share";

/// What a unit project costs, line by line of its fee summary, with each line's share of the whole in percent. Without
/// a unit project, the table alone.
WLXModel buildJobCostAnalysis(const IKPFJobService* job);

/// The ratios of each trade that the bid's unit projects use, set once for all of them.
class KPFUnifiedRatios
{
public:
    explicit KPFUnifiedRatios(IKPFBidService& bid) : m_bid(bid) {}

    /// One row for each trade name, with each ratio on which the unit projects that have the trade agree; a ratio on
    /// which they differ is left empty.
    WLXModel build() const;
    /// Writes each ratio that differs from what `build` gave into every trade of that name, and reprices the unit
    /// projects that it reaches. What fails is passed on, and the unit project where it failed is left as it was.
    /// Gives the names of the changed ratios.
    QStringList apply(const WLXModel& edited) const;
    /// The layout of the unified ratios: the region's for the kind of bid, else the host's own.
    QString gridSettingFile() const;

private:
    void unify(const WLXRecord& row, const WLXRecordList& sources) const;

    IKPFBidService& m_bid;
};
