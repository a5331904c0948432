/*
 * Adjusts how the host finds, creates, names and merges additional costs for one job. The host
 * calls each hook at its own point, and the answers go back through reference arguments or
 * straight into the records passed in. An argument that a hook leaves alone keeps the value the
 * host gave it, so the early returns mean "no change". The hooks declare no state of their own;
 * those that depend on series, pricing mode or options read them from the job at each call. The
 * largest part deals with borrowed norm databases: it prunes the dictionary, then merges each
 * accepted database's template.
 */
#include "Source/ProjectHooks/AddiCost/KPFDorvaAddiCostServicePlugin.h"

#include "Host/Features/NormLibrary/KPFNormLibrary.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

using Utils = KPFDorvaUtils;

namespace {

// The handlers cut this prefix off with mid(2), and the filters spell 'WB' out once more. A prefix
// of another text or length has to be changed in those places too.
constexpr char kAddiPrefix[] = "WB";
constexpr char kBudgetLaborBase[] = "AZFY_RGF_DE";

/// The BQ database whose templates a borrowed norm database takes under BQ pricing.
int bqDBOf(int normDBID, int jobBQDBID)
{
    // The result becomes part of a template's file name in templatePath, so an id changed here
    // makes the lookup ask for a different file.
    if (normDBID == NormDB::RepairInstallation2021)
        return 3128;
    if (normDBID == NormDB::RailInstallation2020)
        return 3012;
    // A norm database outside the three named ones follows the BQ database chosen in the job's
    // options.
    return normDBID == NormDB::Installation2018 ? 2731 : jobBQDBID;
}

} // namespace

class KPFDorvaDealParentBQItemIDOfEachTitle : public IKPFDealParentBQItemIDOfEachTitlePlugin
{
public:
    // Replaces the host's list with the items whose code contains the text after "WB". With code
    // "WB0313" the filter looks for "0313" at any position. For a code without the prefix, `items`
    // stays as the host passed it.
    void dealParentBQItemIDOfEachTitle(const WLXTable& table, const QString& code, int& titleID,
                                       WLXRecordList& items) override
    {
        // Three characters are the minimum, because "WB" alone would leave an empty search text.
        if (!table || code.size() < 3 || !code.startsWith(kAddiPrefix))
            return;
        // A titleID of -1 stands for no restriction by title; any other value narrows the list to
        // that title.
        const QString rest = code.mid(2);
        // The code is a value of the filter, never a part of it.
        items = titleID == -1
                    ? table.createRecordList(wlxFilter("(AddiCode = 'WB') and (Pos('%1', code) > 0)", rest))
                    : table.createRecordList(wlxFilter(
                          "(AddiCode = 'WB') and (Pos('%1', code) > 0) and (BQItemTitleID=%2)", rest, titleID));
    }
};

class KPFDorvaQueryNeedCreateBQItemAddiCostsPlugin : public KPFDorvaJobHook<IKPFQueryNeedCreateBQItemAddiCostsPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    // Drops the candidates whose BQ item is already in the job, so that what remains in the hash
    // is what still needs creating.
    void queryNeedCreateBQItemAddiCosts(QHash<int, WLXRecord>& candidates) override
    {
        const WLXTable bqItems = m_job->model().findTable(ptnFBFXBQItem);
        // keys() returns a separate list, so removing from the hash inside the loop does not
        // disturb the iteration.
        for (const int key : candidates.keys()) {
            const QString keyWord = candidates.value(key).asString(pfnKeyWord);
            if (!keyWord.startsWith(kAddiPrefix))
                continue;
            // The code has to begin with the keyword's remainder, unlike the title search above,
            // which accepts it anywhere. Keyword "WB031301001" is dropped once an item with
            // AddiCode WB and a code starting with 031301001 exists.
            if (bqItems.locateEx(
                    wlxFilter("(Pos('%1', %2) = 1) and (AddiCode = 'WB')", keyWord.mid(2), WLXName{pfnCode})))
                candidates.remove(key);
        }
    }
};

class KPFDorvaDealAddAddiCostTempInfoPlugin : public KPFDorvaJobHook<IKPFDealAddAddiCostTempInfoPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    // Writes additional code and code as one text into the temporary items: "WB" and "031301001"
    // become "WB031301001". Both parts are read from the job's own table, not from the temporary
    // one. Items whose id the job does not know keep their code.
    void dealAddAddiCostTempInfo(const WLXModel& temporary) override
    {
        if (m_job->pricingMode() != PricingMode::BQ)
            return;
        const WLXTable own = m_job->model().findTable(ptnFBFXBQItem);
        for (const WLXRecord& item : temporary.table(ptnFBFXBQItem).records()) {
            if (const WLXRecord found = own.findByID(item.id()))
                item.setAsString(pfnCode, found.asString(pfnAddiCode) + found.asString(pfnCode));
        }
    }
};

class KPFDorvaAfterGenerateAddiNormsPlugin : public IKPFAfterGenerateAddiNormsPlugin
{
public:
    // Gives generated additional-cost norm items the database id of the cost they came from,
    // reached in two steps: item to rule, rule to cost.
    void doAfterGenerateAddiNorms(const WLXModel& model) override
    {
        for (const char* name : {ptnFBFXNormItem, ptnCSXMNormItem}) {
            // Either table may be absent or lack the rule field, and is then passed over without
            // stopping the other.
            const WLXTable items = model.findTable(name);
            if (!items || !items.hasField(pfnAddiCostRuleID))
                continue;
            for (const WLXRecord& item :
                 items.createRecordList(wlxFilter("%1 = %2", WLXName{pfnNormItemType}, NormItemType::AdditionalCost))) {
                const WLXRecord rule = item.masterRecord(pfnAddiCostRuleID);
                // A missing rule yields an empty record, so the item keeps its present database id
                // when either step of the chain breaks.
                if (const WLXRecord cost = rule ? rule.masterRecord(pfnAddiCostID) : WLXRecord())
                    item.setValue(pfnDBID, cost.value(pfnDBID));
            }
        }
    }
};

class KPFDorvaRyGetCustomHeightAddiCostNamePlugin : public KPFDorvaJobHook<IKPFGetCustomHeightAddiCostNamePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    // Series outside the four tested here keep the name that the host supplied.
    void getCustomHeightAddiCostName(const WLXRecord& rule, QString& name) override
    {
        if (!rule)
            return;
        if (Utils::is2018SeriesID(m_job))
            name = "建筑物超高增加费";
        else if (Utils::is2000SeriesID(m_job) || Utils::is2006SeriesID(m_job) || Utils::is2009SeriesID(m_job))
            name = "高层增加费";
    }
};

class KPFDorvaRyGetCustomHeightDescriptionPlugin : public KPFDorvaJobHook<IKPFGetCustomHeightDescriptionPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void getCustomHeightDescription(QString& description, const QString& source) override
    {
        if (!Utils::is2018SeriesID(m_job))
            return;
        // Cleared before the check for an empty source, so in the 2018 series an empty source
        // gives an empty description and not the host's text.
        description.clear();
        if (source.isEmpty())
            return;
        // Parts 1 to 3 are joined with '(' after each, and the chop below takes off the last one:
        // parts A, B and C give "A(B(C".
        for (int i = 1; i <= 3; ++i)
            description += getSubString(source, '(', i) + '(';
        description.chop(1);
    }
};

class KPFDorvaGenerateLMMDetailInRegionPlugin : public KPFDorvaJobHook<IKPFGenerateLMMDetailInRegionPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void generateLMMDetailInRegion(const WLXRecord& detail) override
    {
        // The 2018 rules charge installation costs on the labour at budget prices.
        if (Utils::is2018SeriesID(m_job) && detail.hasField(pfnBudgetBaseQuantity) &&
            detail.expression(pfnBudgetBaseQuantity) == CAddiCostLaborBase)
            detail.setExpression(pfnBudgetBaseQuantity, kBudgetLaborBase);
    }
};

class KPFDorvaCustomBorrowedAddiCostPlugin : public KPFDorvaJobHook<IKPFCustomBorrowedAddiCostPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    // Works in two ways. A model with its own option and norm item tables is settled from those
    // tables; any other model takes the job's option and the job's norm items. Both ways set
    // `handled`.
    void customBorrowedAddiCost(const WLXModel& model, bool& handled) override
    {
        const WLXTable option = model.findTable(ptnOption);
        const WLXTable normItems = model.findTable(ptnFBFXNormItem);
        if (option && normItems) {
            const WLXRecord settings = option.first();
            const int mainNormDB = settings.asInteger(pfnNormDBID);
            const WLXTable dictionary = model.findTable(ptnAddiCostDict);
            // Runs from the end because a deletion moves the later records down; without a
            // dictionary it starts at -1 and does nothing. Entries stay if they belong to the main
            // database or if some norm item uses their database. With main database 10, items from
            // 10 and 20, and entries for 10, 20 and 30, only 30 goes.
            for (int i = dictionary ? dictionary.recordCount() - 1 : -1; i >= 0; --i) {
                const WLXRecord entry = dictionary[i];
                if (entry.asInteger(pfnDBID) != mainNormDB && !normItems.locate(pfnDBID, entry.value(pfnDBID)))
                    entry.Delete();
            }
            if (settings.asBoolean(pfnLoadAddiCostRule)) {
                loadBorrowed(model, normItems);
            } else {
                // With rule loading switched off, the borrowed databases that survived the first
                // pass go as well; in the example above that is 20. Items without a database id
                // are not counted as borrowed.
                QSet<int> borrowed;
                for (const WLXRecord& item : normItems.records()) {
                    if (!item.isNull(pfnDBID) && item.asInteger(pfnDBID) != mainNormDB)
                        borrowed.insert(item.asInteger(pfnDBID));
                }
                for (int i = dictionary ? dictionary.recordCount() - 1 : -1; i >= 0; --i) {
                    if (borrowed.contains(dictionary[i].asInteger(pfnDBID)))
                        dictionary[i].Delete();
                }
            }
            handled = true;
            return;
        }
        if (m_job->option().asBoolean(pfnLoadAddiCostRule))
            loadBorrowed(model, m_job->model().findTable(ptnFBFXNormItem));
        handled = true;
    }
    void customBorrowedAddiCostFinished() override {}

private:
    // Works in two passes: the norm items decide which databases take part, then their templates
    // are merged. The walk over the items is therefore finished before mergeTemplate receives the
    // model, which can be the one that holds them.
    void loadBorrowed(const WLXModel& model, const WLXTable& normItems)
    {
        KPFNormDBList& registry = m_job->context().normDBList();
        auto& service = m_job->service<KPFAddiCostService>();
        QSet<int> handledDBs;
        std::vector<std::pair<QString, int>> paths;
        for (const WLXRecord& item : normItems.records()) {
            const int normDBID = item.asInteger(pfnDBID);
            // A database is marked as handled only after it was accepted. An item that is refused,
            // for instance for its trade, leaves a later item of the same database free to bring
            // it in.
            if (!KPFNormItemUtils::isBorrowNormItem(item, m_job->mainNormDBID()) || handledDBs.contains(normDBID))
                continue;
            const INormDBInfo* normDB = registry.findNormDB(normDBID);
            const QString own = normDB ? normDB->location() + '\\' + c_EstiAddiCostTpls[1] + ".WLX" : QString();
            // Without a rule file an empty model is passed on, and acceptsNormDB makes the
            // decision; only an unregistered database is skipped outright.
            const WLXModel rules = normDB && fileExists(own) ? KPFShareWLXUtils::loadWLXModel(own) : WLXModel();
            if (!normDB || !service.acceptsNormDB(rules, item.asInteger(pfnTradeID), normDBID, item))
                continue;
            paths.emplace_back(normDB->series().fullPath(templatePath(*normDB)), normDBID);
            handledDBs.insert(normDBID);
        }
        for (const auto& [path, normDBID] : paths) {
            // A template that does not exist is skipped, and the remaining databases are still
            // merged.
            if (fileExists(path))
                service.mergeTemplate(KPFShareWLXUtils::loadWLXModel(path), model, normDBID, m_job->mainNormDBID());
        }
    }

    // Returns a path relative to the series folder; the caller turns it into a full path.
    QString templatePath(const INormDBInfo& normDB) const
    {
        const QString location = normDB.series().location;
        if (m_job->pricingMode() != PricingMode::BQ)
            return location + CNormSysConfigFileName;
        // For the 2018 installation database the first choice ends in "_2731.WLX". If that file
        // does not exist, the name without a number is used.
        const int bqDB = bqDBOf(normDB.id(), m_job->option().asInteger(pfnBQDBID));
        const QString withBQ = QString("%1%2_%3.WLX").arg(location, c_EstiAddiCostTpls[1], intToStr(bqDB));
        return fileExists(normDB.series().fullPath(withBQ)) ? withBQ
                                                            : QString("%1%2.WLX").arg(location, c_EstiAddiCostTpls[1]);
    }
};

void KPFDorvaAddiCostServicePlugin::doRegister()
{
    // Nothing is registered without both host and job, since the hooks receive the job pointer
    // here and use it later.
    if (!m_host || !m_job)
        return;
    m_hooks.add<KPFDorvaDealParentBQItemIDOfEachTitle>(*m_host);
    m_hooks.add<KPFDorvaQueryNeedCreateBQItemAddiCostsPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaDealAddAddiCostTempInfoPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaAfterGenerateAddiNormsPlugin>(*m_host);
    m_hooks.add<KPFDorvaRyGetCustomHeightAddiCostNamePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaRyGetCustomHeightDescriptionPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaGenerateLMMDetailInRegionPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaCustomBorrowedAddiCostPlugin>(*m_host, m_job);
}
