// Standard-interface data: a bid as plain tables, halfway between the project and its e-bid file.
#pragma once

#include "Host/Project/KPFProject.h"

#include <QMap>

/// A tender without prices, a bidder's offer, or the owner's control price.
/// Whose file a bid is. Old versions also wrote the bids of budget reviews, which the upgrade still reads.
enum class KPFBidType { Tender = 1, Bidder = 2, ControlPrice = 3, BudgetReview = 5 };

struct KPFBDSData
{
    WLXModel bid;
    /// By the id of the unit project's node.
    std::map<int, WLXModel> units;
};

/// The files that make up one interface standard, by their full names.
struct KPFInterfaceStandard
{
    /// A standard that the region does not list gets the files of its first one.
    static KPFInterfaceStandard of(const IKPFContextService& context, const QString& name);

    QString transferFile;
    QString xsdFile;
    /// Model files that hold the empty interface tables.
    QString bidLayout;
    QString unitLayout;
    /// Whether a bid imported under it gets the norm items and resources of its BQ items, not only their prices.
    bool carriesComposition = false;
};

/// The standard's name, and whether an e-bid under it carries the price composition, as a user is shown it.
QString interfaceCaption(const IKPFContextService& context, const QString& name);

/// One kind of XML element, and the rows that it stands for.
struct KPFTransferElement
{
    QString name;
    /// Empty for an element that merely holds others.
    QString table;
    /// The field that points to the row of the nearest enclosing element; empty when the rows belong to none.
    QString link;
    /// Values that all its rows have.
    WLXFieldValues where;
    /// From attribute to field. A tender leaves the prices out.
    QMap<QString, QString> attributes;
    QMap<QString, QString> prices;
    QStringList children;
    /// The row is a unit project's node, and the tables below are that unit's.
    bool isUnit = false;
    /// Lists rows that stand elsewhere in the file too, so a reader passes it over unless it names a table to read
    /// them into.
    bool isDerived = false;
    /// Where a reader puts the rows of a derived element, and from attribute to field there: a tender lists its
    /// provisional and owner-supplied materials only so, without the resources they are derived from.
    QString readTable;
    QMap<QString, QString> readAttributes;
    /// Left out of a tender.
    bool isPriced = false;
    /// The only bid types that have it; empty for all.
    std::vector<KPFBidType> bidTypes;
};

/// Maps interface tables to XML, for writing and for reading. The file is JSON, and may extend another.
class KPFTransferConfig
{
public:
    /// Throws a KPFException that names the file.
    static KPFTransferConfig load(const QString& path);

    const KPFTransferElement& root() const { return *element(m_root); }
    /// Null when absent.
    const KPFTransferElement* element(const QString& name) const;

private:
    void read(const QString& path, int depth);

    QString m_root;
    std::map<QString, KPFTransferElement> m_elements;
};

/// UTF-8 with one start tag to a line. Throws a KPFException for a text that XML cannot carry, and for a unit project
/// that has no place in the file.
QByteArray writeEBiddingXml(const KPFBDSData& data, const KPFTransferConfig& config, KPFBidType bidType);
