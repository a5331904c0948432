#pragma once

#include "Host/Project/KPFProject.h"

/// Fills a unit project from top to bottom, as an estimator would: each row goes under the last one above it.
class KPFJobBuilder
{
public:
    explicit KPFJobBuilder(IKPFJobService& job);

    WLXRecord title(const QString& description);
    WLXRecord bqItem(const QString& code, const WLXValue& quantity, const QString& description = {},
                     const QString& unit = "m3");
    /// The norm items that follow go under this measure, until the next title or BQ item.
    WLXRecord measure(const QString& code, const WLXValue& quantity, const QString& description = {},
                      const QString& unit = "m2");

    /// Entered from the norm library. The quantity is a number or an expression; "QDL" is that of the item above.
    WLXRecord normItem(const QString& code, const WLXValue& quantity = "QDL");
    /// A norm item of the user's own, without details.
    WLXRecord customNormItem(const QString& code, const WLXValue& quantity = "QDL", const QString& unit = "m3");
    /// A resource of the user's own, with one price for budget and market.
    WLXRecord resource(const QString& code, CostType type, double price, const QString& unit = "m3");
    /// Adds to the last norm item a resource of the project or of the main norm database.
    WLXRecord detail(const QString& resourceCode, double usage);

    /// A project of any size for measurements: 3,000 resources, and for every four norm items one BQ item. A norm item
    /// has eight details.
    void fillLarge(int normItemCount);

private:
    IKPFJobService& m_job;
    WLXRecord m_rootTitle;
    WLXRecord m_title;
    WLXRecord m_parent;
    WLXRecord m_normItem;
};
