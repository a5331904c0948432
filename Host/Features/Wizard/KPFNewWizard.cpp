/*
 * Gives regions their view of a running wizard and makes new bids out of bid files. The two wizard
 * services pass themselves to the context on construction and unregister on destruction; in
 * between, region hooks reached through them read and change the choices, which the caller owns.
 * Both ways of making a bid from a file first create it from the parsed file, then record the file
 * in the choices or let the region steer, and hand back an unsaved bid or null. The other
 * functions read the installation's guide and BQ databases, and mostly answer a missing file or
 * row with an empty result.
 */
#include "Host/Features/Wizard/KPFNewWizard.h"

#include "Host/Features/Fees/KPFTemplateService.h"
#include "Host/Features/Wizard/KPFNewProjectWizard.h"

#include <QSet>

// The list stays empty when the guide is missing, so findBQDB() then returns null for every id.
KPFBQDBList::KPFBQDBList(const IKPFContextService& context)
{
    const QString path = context.installationPath() + "Templates\\NewWizard.WLX";
    if (!fileExists(path))
        return;
    for (const WLXRecord& row : KPFShareWLXUtils::loadWLXModel(path).table(ptnBQSpec).records()) {
        const QString file = context.installationPath() + "BQLibrary\\" + row.asString(pfnFileName);
        // A specification whose file is null or missing still gets its entry, so its id and name
        // can be found and only the model is empty. The null test matters because the path would
        // otherwise name the folder alone.
        m_bqDBs.push_back(
            {row.asInteger(pfnBQDBID), row.asString(pfnName),
             row.isNull(pfnFileName) || !fileExists(file) ? WLXModel() : KPFShareWLXUtils::loadWLXModel(file)});
    }
}

// Strips leading letters, then looks up the first nine characters: "AB010101001002" becomes
// "010101001002" and is searched as "010101001". A shorter code is searched whole. When nothing
// matches, the model still has its item table, without rows; only a database without items gives a
// model without the table.
WLXModel IKPFBQDBInfo::modelForCode(const QString& code) const
{
    const WLXTable items = model.findTable(ptnBQItem);
    if (!items)
        return {};
    constexpr int kSystemCodeLength = 9;
    // A code that the province added carries its letters in front of the system code.
    QString digits = code;
    while (!digits.isEmpty() && digits.front().isLetter())
        digits.remove(0, 1);
    const WLXModel found = WLXModel::create();
    found.addTable(ptnBQItem, {"Code: text", "Description: text", "Unit: text"})
        .appendFrom(items.locateAll(pfnCode, digits.left(kSystemCodeLength)));
    return found;
}

// The pointer goes into the list's own vector, so it is valid only as long as the list. With a
// repeated id the first entry wins.
const IKPFBQDBInfo* KPFBQDBList::findBQDB(int id) const
{
    const auto found = std::find_if(m_bqDBs.begin(), m_bqDBs.end(), [id](const auto& each) { return each.id == id; });
    return found == m_bqDBs.end() ? nullptr : &*found;
}

// A trade already in the destination keeps its description. With ids 1 and 2 in the source and 2
// in the destination, only 1 is appended. Does nothing when either table is missing.
void KPFFillTemplateHelper::fillTradeSummaryTable(const WLXTable& source, const WLXTable& destination) const
{
    if (!source || !destination)
        return;
    for (const WLXRecord& trade : source.records()) {
        if (!destination.locate(pfnBQTradeSummaryID, trade.value(pfnBQTradeSummaryID)))
            destination.appendNew({{pfnBQTradeSummaryID, trade.value(pfnBQTradeSummaryID)},
                                   {pfnDescription, trade.value(pfnDescription)}});
    }
}

KPFNewJobWizardDataProvider::KPFNewJobWizardDataProvider(IKPFContextService& context, const QString& folder,
                                                         const WLXModel& model)
    : m_context(context), m_folder(folder), m_model(model)
{
}

// Goes from the chosen norm database to its series, from there to the series' guide file, and
// finds the trade in it. Needs initInfos() first. The guide is loaded again on each call.
WLXRecord KPFNewJobWizardDataProvider::getJobTplRecord() const
{
    if (!m_info)
        return {};
    const INormDBInfo* normDB = m_context.normDBList().findNormDB(m_info->getNormDBID());
    if (!normDB)
        return {};
    const INormDBSeries& series = normDB->series();
    const QString path = series.fullPath(series.location + CWizardModelFileName);
    if (!fileExists(path))
        return {};
    const WLXModel guide = KPFShareWLXUtils::loadWLXModel(path);
    // Any estimate type other than BQ takes the trades of the second guide database.
    const bool bq = m_info->getEstiType() == int(KPFEstiType::BQ);
    const WLXTable trades = KPFWizardGuide::table(guide, bq ? dbnBQEstiDB : dbnForgeBQEsti, ptnJobTplDict);
    return trades ? trades.locate(pfnTradeSummaryID, m_info->getTradeID()) : WLXRecord();
}

IKPFNewJobWizardService::IKPFNewJobWizardService(IKPFContextService& context, IKPFNewJobWizardInfo& info,
                                                 IKPFJobService* existingJob)
    : m_context(context), m_info(info), m_existingJob(existingJob), m_bqDBs(context)
{
    // Called in the body, when the choices and the BQ databases are already in place for whoever
    // receives the service.
    context.startWizard(*this);
}

IKPFNewJobWizardService::~IKPFNewJobWizardService()
{
    // Runs while the members still exist, since they are destroyed only after this body.
    unregisterRegion();
}

IKPFNewBidWizardService::IKPFNewBidWizardService(IKPFContextService& context, IKPFNewBidWizardInfo& info)
    : m_context(context), m_info(info)
{
    context.startWizard(*this);
}

IKPFNewBidWizardService::~IKPFNewBidWizardService()
{
    unregisterRegion();
}

// The first hook to return a node decides; later ones are not asked. That node may be the local
// one offered here, so its values are copied into the result. Fields that the option record lacks
// count as 0.
std::optional<KPFUnitWizardNode> IKPFNewBidWizardService::unitWizardNode(const WLXRecord& option,
                                                                         const QString& name) const
{
    const auto valueOf = [&](const char* field) { return option.hasField(field) ? option.asInteger(field) : 0; };
    IKPFNewJobWizardInfo offered;
    offered.name = name;
    offered.bqDBID = valueOf(pfnBQDBID);
    offered.normDBID = valueOf(pfnNormDBID);
    offered.normTradeID = valueOf(pfnNormTradeID);
    const std::vector<IKPFNewJobWizardInfo*> nodes{&offered};
    for (auto* hook : hooks<IKPFQueryNewJobWizardNodePlugin>()) {
        if (IKPFNewJobWizardInfo* node = hook->queryNewJobWizardNode(offered.bqDBID, option, nodes)) {
            call(&IKPFspecialDealWithNewJobWizardInfoPlugin::specialDealWithNewJobWizardInfo, option, *node);
            return KPFUnitWizardNode{node->bqDBID, node->normTradeID};
        }
    }
    return std::nullopt;
}

// Also 0 for an empty standard or a missing guide.
int defaultNormDBOfStandard(const IKPFContextService& context, const QString& standard)
{
    const QString path = context.installationPath() + "Templates\\NewWizard.WLX";
    if (standard.isEmpty() || !fileExists(path))
        return 0;
    const WLXTable specs = KPFShareWLXUtils::loadWLXModel(path).findTable(ptnBQSpec);
    const WLXRecord spec = specs ? specs.locate(pfnStandard, standard) : WLXRecord();
    return spec ? spec.asInteger(pfnDefaultNormDBID) : 0;
}

std::unique_ptr<IKPFBidService> createBidFromFile(IKPFContextService& context, const QString& option,
                                                  const QString& path)
{
    IKPFNewBidWizardInfo info;
    IKPFNewBidWizardService wizard(context, info);
    return createBidFromFile(wizard, option, path);
}

std::unique_ptr<IKPFBidService> createBidFromFile(IKPFNewBidWizardService& wizard, const QString& option,
                                                  const QString& path)
{
    // The file says which norms and tax method its unit projects take; the bid is made for them, and filled by the
    // region.
    const QByteArray content = readEBiddingFile(path);
    // The file was read before the try block, so a failure to read it keeps its own message; only
    // failures in parsing and in creating the bid are reworded with the path.
    std::unique_ptr<IKPFBidService> bid;
    try {
        bid = newBidForEBidding(wizard.context(),
                                readEBiddingXml(content, KPFInterfaceStandard::of(wizard.context(), {})));
    } catch (const KPFException& failure) {
        throw KPFException(QString("无法由文件“%1”新建项目：%2").arg(path, failure.message()));
    }
    IKPFNewBidWizardInfo& info = *wizard.getNewBidWizardInfo();
    info.kindB = 2;
    info.importFileName = path;
    info.hash.insert(option, path);
    // Without this check a region with no such hook would leave the flag below false, and the
    // caller would take the null for a refusal already explained to the user.
    if (wizard.hooks<IKPFCustomRegionCreateBidPlugin>().empty())
        throw KPFException(QString("无法由文件“%1”新建项目：本地区不读这种文件。").arg(path));
    // A hook has to set this to true, or the bid is discarded.
    bool created = false;
    wizard.call(&IKPFCustomRegionCreateBidPlugin::customRegionCreateBid, info, bid.get(), &IKPFPrompt::current(),
                created);
    return created ? std::move(bid) : nullptr;
}

QString bidDocumentFilter(const IKPFNewBidWizardService& wizard)
{
    QString filter;
    wizard.call(&IKPFQueryBDSFileFilterEvent::queryBDSFileFilter, filter);
    return filter.isEmpty() ? QString("标书文件(*.*)") : filter;
}

// Changes the document: where it lacks bid information, a table with one row is added for the
// hooks to read. Units that state 2 and 2 put 2 there; 2 and 3 leave the field unset. Units
// without an option row are passed over.
int taxMethodOfBidDocument(const IKPFNewBidWizardService& wizard, KPFBDSData& document, int taxMethod)
{
    // The document states the tax method of each unit project; its bid information holds theirs when they agree.
    if (!document.bid.findTable(ptnBidInfo)) {
        QSet<int> stated;
        for (const auto& unit : document.units) {
            if (const WLXTable option = unit.second.findTable(ptnOption); option && option.first())
                stated.insert(WLXPropTable(option).asInteger(pfnTaxMethod));
        }
        const WLXTable info = document.bid.addTable(ptnBidInfo, {"TaxMethod: int"});
        info.appendNew({});
        if (stated.size() == 1)
            info.first().setAsInteger(pfnTaxMethod, *stated.begin());
    }
    for (IKPFTaxWayByBidDocumentPlugin* hook : wizard.hooks<IKPFTaxWayByBidDocumentPlugin>()) {
        if (hook->taxWayByBidDocument(document.bid, 0, taxMethod))
            break;
    }
    return taxMethod;
}

std::unique_ptr<IKPFBidService> createBidFromBidDocument(IKPFNewBidWizardService& wizard, const QString& path)
{
    IKPFContextService& context = wizard.context();
    IKPFNewBidWizardInfo& info = *wizard.getNewBidWizardInfo();
    info.kindB = 2;
    info.importFileName = path;
    KPFBDSData document;
    std::unique_ptr<IKPFBidService> bid;
    try {
        document = readEBiddingXml(readEBiddingFile(path), KPFInterfaceStandard::of(context, {}));
        bid = newBidForEBidding(context, document);
    } catch (const KPFException& failure) {
        throw KPFException(QString("无法由标书文件“%1”新建项目：%2").arg(path, failure.message()));
    }
    // Asked before any import hook runs. A refusal discards the bid, but the choices already name
    // the file.
    if (!mayImportComposition(context, document, path))
        return nullptr;
    // The kind of document says the city; its unit projects are priced for the bid's.
    for (IKPFBeforeImportBDSDataEvent* hook : wizard.importHooks<IKPFBeforeImportBDSDataEvent>())
        hook->doBeforeImportBDSData(path, true, bid->model(), 0);
    // Has to follow the hooks, which may have changed the city in the bid's model, and precede the
    // import, which takes the document.
    WLXPropTable(document.bid.table(ptnBidOption)).setAsString(pfnCityName, bid->bidOption().asString(pfnCityName));

    info.taxMethodID = taxMethodOfBidDocument(wizard, document, bid->option().asInteger(pfnTaxMethod));

    // The estimate data come in unless a hook says otherwise.
    bool withEstimate = true;
    for (IKPFQueryNeedImportEstiDataPlugin* hook : wizard.importHooks<IKPFQueryNeedImportEstiDataPlugin>())
        hook->queryNeedImportEstiData(withEstimate);
    if (!withEstimate)
        dropComposition(document);
    // The document is moved away here, so every change to it has to be made above.
    fillBidFromEBidding(*bid, std::move(document), path);
    return bid;
}
