#pragma once

#include "Host/Engine/WLXModel.h"

#include <QSet>

#include <deque>
#include <map>

/// One generation of norm databases.
class INormDBSeries
{
public:
    /// The full name of a file whose name begins with a series' location.
    QString fullPath(const QString& path) const { return libraryPath + path; }

    QString id;
    QString name;
    /// The series' folder inside the norm library, with its last separator.
    QString location;
    QString libraryPath;
};

/// One norm database: the norms of one trade, with the resources that they use.
class INormDBInfo
{
public:
    INormDBInfo(int id, const QString& name, const INormDBSeries& series, const QString& location, int kind = 0)
        : m_id(id), m_name(name), m_series(&series), m_location(location), m_kind(kind)
    {
    }

    int id() const { return m_id; }
    QString name() const { return m_name; }
    const INormDBSeries& series() const { return *m_series; }
    /// The full name of its folder, without a last separator.
    QString location() const { return m_location; }
    void setLocation(const QString& location);
    /// The catalogue's code for the kind of work the database prices (rail works, landscape and so on); 0 when unset.
    int kind() const { return m_kind; }

    /// Read on first use, and shared by all projects: never write to it.
    WLXModel model() const;
    /// Empty when the database has no such code.
    WLXRecord findNorm(const QString& code) const;
    WLXRecordList findNorms(const QString& code) const;
    WLXRecord findResource(const QString& code) const;
    /// A model of its own holding copies of the resources of these ids, with their values as they read: what an
    /// import takes of the database for the resources that it brings. Ids the database lacks are passed over.
    WLXModel resourceModel(const QList<int>& ids) const;

private:
    /// One of its tables, with the codes that its rows hold when the table's look-up by code is exact. Read on first
    /// use.
    struct Codes
    {
        bool isRead = false;
        bool isExact = false;
        WLXTable rows;
        QSet<QString> held;
    };

    /// False only when no row of the table holds the code. A look-up by a code that the table lacks would leave an
    /// empty entry in the shared model's index for as long as the program runs, and an imported file asks for
    /// thousands of codes that a database has never had.
    bool mayHold(Codes& codes, const char* table, const QString& code) const;

    int m_id;
    QString m_name;
    const INormDBSeries* m_series;
    QString m_location;
    int m_kind;
    mutable WLXModel m_model;
    /// An import asks every database for each code of a file, most of them in vain: the two tables it asks are kept
    /// at hand.
    mutable Codes m_norms;
    mutable Codes m_resources;
};

using INormDB = INormDBInfo;

/// The norm databases of an installation.
class KPFNormDBList
{
public:
    explicit KPFNormDBList(const QString& libraryPath);
    Q_DISABLE_COPY_MOVE(KPFNormDBList)

    /// Null when the installation lacks it.
    INormDBInfo* findNormDB(int id);
    const INormDBSeries* findSeries(const QString& id) const;
    std::deque<INormDBInfo>& normDBs() { return m_normDBs; }
    /// The catalogue's rows of norm databases, with their series: what a new unit project may start from.
    WLXTable catalog() const { return m_catalog.table("NormDB"); }

private:
    WLXModel m_catalog;
    std::deque<INormDBSeries> m_series;
    std::deque<INormDBInfo> m_normDBs;
};
