#pragma once

#include "Host/Features/Upgrade/KPFUpdateService.h"

#include <QJsonObject>
#include <QString>

/// The layouts in which older versions of the edition wrote a bid. Every figure stays as the project of today has it;
/// only the version, the names and the fields that the time knew differ.
enum class KPFOldLayout {
    /// Written before 5.0: no version flags, no tax adjustment, the adjustment under its old name, and the 2006
    /// series' own pricing style in the bid.
    Before50,
    /// Written by 5.0 up to 6.3000.1.9: without the version flag that came later.
    After50,
};

/// A bid file of today turned into one that an older version wrote, for tests, the tour and the benchmarks.
class KPFOldLayoutFile
{
public:
    KPFOldLayoutFile(const QString& currentBidPath, KPFOldLayout layout);

    /// "6.3000.1.9" and the like; the layout brings one of its time.
    void setVersion(const QString& version) { m_file["version"] = version; }
    /// Whose bid the file is, as a code of KPFBidType; files that do not say are bidders' own.
    void setBidType(int code) { m_file["bidType"] = code; }
    /// Sets a field of every row of a table, in the bid (bid = true) or in every unit project.
    void setValue(bool bid, const QString& table, const QString& field, const QJsonValue& value);
    /// Empties a table, in the bid or in every unit project.
    void clearRows(bool bid, const QString& table);
    /// Takes a field out of a table's layout and rows.
    void dropField(bool bid, const QString& table, const QString& field);
    void save(const QString& path) const;

private:
    template<class Edit>
    void editModels(bool bid, const Edit& edit);

    QJsonObject m_file;
};

/// The edition's plug-ins, with one more hook put behind the edition's on the update service's list: a step that the
/// edition lacks, to show what the upgrade does when such a step watches or fails.
template<class Interface>
class KPFUpdateFacadeWith : public IZKRServicePluginFacade
{
public:
    KPFUpdateFacadeWith(IZKRServicePluginFacade& edition, Interface& hook) : m_edition(edition), m_hook(hook) {}
    IZKRRegionServicePlugin* createServicePlugin(IZKRService* service, IZKRServicePlugin* hostPlugin) override
    {
        IZKRRegionServicePlugin* plugin = m_edition.createServicePlugin(service, hostPlugin);
        if (auto* update = dynamic_cast<IKPFUpdateService*>(service))
            update->hooks<Interface>().push_back(&m_hook);
        return plugin;
    }

private:
    IZKRServicePluginFacade& m_edition;
    Interface& m_hook;
};
