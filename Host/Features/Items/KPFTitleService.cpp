#include "Host/Features/Items/KPFTitleService.h"

#include "Host/Features/Items/KPFItemTables.h"

namespace {

/// The row's parents, the outermost first, and the row itself. Parents that point at each other are listed once.
std::vector<WLXRecord> pathTo(WLXRecord row)
{
    std::vector<WLXRecord> path;
    for (; row && !isOneOf(row, path); row = row.masterRecord(pfnPID))
        path.insert(path.begin(), row);
    return path;
}

/// The chapter of a code and those around it, the outermost first. The last chapter takes all other codes.
std::vector<WLXRecord> chaptersOf(const WLXTable& chapters, const QString& code)
{
    const WLXRecordList matches = chapters.createRecordList({}, [&](const WLXRecord& chapter) {
        const QStringList prefixes = chapter.asString("Prefixes").split(' ', Qt::SkipEmptyParts);
        return std::any_of(prefixes.begin(), prefixes.end(),
                           [&](const QString& prefix) { return code.startsWith(prefix); });
    });
    return pathTo(matches.isEmpty() ? chapters[chapters.recordCount() - 1] : matches.first());
}

/// An item keeps the surcharge classes that it had inherited from its old title.
void moveUnder(const WLXRecord& item, const QString& link, const WLXRecord& title)
{
    WLXFieldValues classes;
    for (const char* field : {pfnOverHighFilterType, pfnOverHighStatType, pfnCZYSFilterType, pfnCZYSStatType})
        classes.emplace_back(field, item.value(field));
    item.setAsInteger(link, title.id());
    for (const auto& [field, value] : classes) {
        if (item.value(field) != value)
            item.setValue(field, value);
    }
}

} // namespace

void IKPFTitleService::settleTitles()
{
    auto& plugin = m_job.plugin<IKPFTitleServicePlugin>();
    int maxLevel = 1;
    plugin.call(&IKPFQueryTitleMaxLevelPlugin::doQueryTitleMaxLevel, maxLevel);

    WLXTransactionGuard transaction(m_job.model());
    WLXUpdateGuard update(m_job.model());
    regroup(maxLevel);
    plugin.call(&IKPFAfterSettleTitlePlugin::doAfterSettleTitle);
    update.commit();
    plugin.call(&IKPFAfterSettleTitleEndUpdatePlugin::doAfterSettleTitleEndUpdate);
    transaction.commit();
}

void IKPFTitleService::regroup(int maxLevel)
{
    const WLXTable chapters =
        KPFShareWLXUtils::loadWLXModel(m_job.context().installationPath() + "Templates\\Chapters.WLX").table("Chapter");
    const WLXTable titles = directTitleTable(m_job.model());
    const QString link = primaryKeyName(titles);
    const WLXRecordList oldTitles = titles.createRecordList("PID <> NULL");

    QHash<WLXRecord, WLXRecord> titleOf;
    for (const WLXRecord& item : directItemTable(m_job.model()).records()) {
        // A sub-item stays with the item that it belongs to.
        const WLXRecord leader = pathTo(item).front();
        std::vector<WLXRecord> path = chaptersOf(chapters, leader.asString(pfnCode));
        path.resize(std::min(path.size(), size_t(maxLevel)));

        WLXRecord title = titles.first();
        for (const WLXRecord& chapter : path) {
            if (!titleOf.contains(chapter))
                titleOf[chapter] = titles.appendNew({{pfnPID, title.id()},
                                                     {pfnCode, chapter.value(pfnCode)},
                                                     {pfnDescription, chapter.value(pfnDescription)}});
            title = titleOf[chapter];
        }
        moveUnder(item, link, title);
    }
    m_job.model().batchRemoveRecord(oldTitles);
}
