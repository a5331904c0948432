#pragma once

#include "Host/Features/Resources/KPFResourceNames.h"

/// The published prices of the installation (信息价, 市场价), one list a period. Each record carries a price with tax,
/// the price without tax and the ratio between them, as the publication prints them.
class KPFPriceLibrary
{
public:
    /// The library of the installation; empty when it ships none.
    explicit KPFPriceLibrary(const QString& installationPath);

    /// The names of the periods, newest last.
    QStringList periods() const;
    /// The records of the period whose code, name or specification holds the text (all for an empty text).
    WLXRecordList records(const QString& period, const QString& text = {}) const;

private:
    WLXTable m_periods;
    WLXTable m_records;
};

/// Takes prices from the library into a unit project's resources: the user picks a record for a resource, or makes a
/// new resource from one. Either is one step of undo, and the region may settle the prices on the way.
class IKPFPriceLibraryService
{
public:
    explicit IKPFPriceLibraryService(IKPFJobService& job) : m_job(job) {}

    /// Gives the resource the record's prices and ratio; a locked price or a mix's is refused with a reason.
    void applyPrice(const WLXRecord& resource, const WLXRecord& record, const QString& period);
    /// A resource of the record's code, name, unit and prices; a code that the project already uses is refused.
    WLXRecord newResource(const WLXRecord& record, const QString& period);

private:
    IKPFJobService& m_job;
};

/// Takes a price from the library into a row of the bid's resource summary, with the bid's own rules, and from there
/// into the resource of every unit project behind the row: one step of undo for the bid and its unit projects. The
/// summary makes no resources of its own, as its rows are what the unit projects use.
class IKPFBidPriceLibraryService
{
public:
    explicit IKPFBidPriceLibraryService(IKPFBidService& bid) : m_bid(bid) {}

    /// As the unit project's; a locked price or a mix's is refused with a reason.
    void applyPrice(const WLXRecord& bidResource, const WLXRecord& record, const QString& period);

private:
    IKPFBidService& m_bid;
};
