/*
 * Collects the choices for a new bid, or for unit projects that join an open one, and then builds
 * them. The choosing methods write the shared bid information, the list of units (a name and a
 * norm database id each) and the page information, and the queries put the same state before the
 * region's hooks to learn what may be offered. Creation reads that state again: the names are
 * checked, each unit is expanded from the bid's choices, its model is made and filled from
 * templates, and it is synchronised with its bid. The specification or norm series has to be
 * chosen before the finer choices, since choosing it replaces the unit list and the page
 * information.
 */
#include "Host/Features/Wizard/KPFNewProjectWizard.h"

#include "Host/Features/EBid/KPFEBiddingImport.h"
#include "Host/Features/Fees/KPFTemplateService.h"
#include "Host/Features/Job/KPFBidProjectService.h"

namespace {

// Joined to installationPath() with nothing in between, so that path has to end with a separator.
constexpr char kDataFile[] = "Templates\\NewWizard.WLX";
constexpr char kNewBidActivity[] = "NewKPFProject";
constexpr char ptnJobTplType[] = "JobTplType";
constexpr char pfnTaxMethod_[] = "TaxMethod";
// Captions shown unless a hook of the region replaces them.
constexpr char kNormDBCaption[] = "定额库 ：";
constexpr char kTaxAdjustCaption[] = "税改文件：";
/// Characters that no file name may hold.
constexpr char kReservedCharacters[] = "\\/:*?\"<>|";

// Throws at the first fault, with what as the subject of the message. A name of blanks counts as
// empty, but blanks around other text pass, because the trimmed copy serves the test alone. "A/B"
// is refused for the slash, and a tab is refused as a character below 0x20.
void checkName(const QString& name, const QString& what)
{
    if (name.trimmed().isEmpty())
        throw KPFException(what + "不能为空。");
    for (const QChar character : name) {
        if (QString(kReservedCharacters).contains(character) || character.unicode() < 0x20)
            throw KPFException(QString("%1“%2”中不能含有字符 %3").arg(what, name, character));
    }
}

// Leaves an option table without the field as it is, so one list of settings serves projects whose
// schemas differ.
void setIfPresent(const WLXPropTable& option, const char* field, const WLXValue& value)
{
    if (option.hasField(field))
        option.setValue(field, value);
}

/// Loads a template that the installation may lack into the tables of the same names that the project has.
void appendTablesOf(const QString& path, const WLXModel& model)
{
    if (!fileExists(path))
        return;
    const WLXModel source = KPFShareWLXUtils::loadWLXModel(path);
    for (const WLXTable& table : source.tables()) {
        // Skips tables that the project lacks and tables that already hold a record. Where several
        // templates carry the same table, the first one loaded fills it and the later ones add
        // nothing.
        if (const WLXTable target = model.findTable(table.name()); target && !target.first())
            target.appendFrom(table.records());
    }
}

} // namespace

// With openBid the wizard starts from that bid's settings and offers one more unit project;
// without it, from a specification. Throws when the wizard's data file is missing. The job wizard
// is made first because the default specification is asked of its hooks.
KPFNewProjectWizard::KPFNewProjectWizard(IKPFContextService& context, IKPFNewWizardUIPlugin* ui,
                                         IKPFBidService* openBid)
    : m_context(context), m_ui(ui), m_openBid(openBid)
{
    const QString path = context.installationPath() + kDataFile;
    if (!fileExists(path))
        throw KPFException(QString("缺少新建向导的数据文件“%1”。").arg(path));
    m_data = KPFShareWLXUtils::loadWLXModel(path);
    m_jobWizard = std::make_unique<IKPFNewJobWizardService>(context, m_pageInfo);
    m_jobWizard->setCanAddJobTplType(!openBid);

    if (openBid) {
        const WLXPropTable option = openBid->option();
        m_bidInfo.name = openBid->rootNode().asString(pfnNodeName);
        m_bidInfo.bqName = openBid->interfaceStandard();
        m_bidInfo.seriesCode = option.asString(pfnNormDBSeriesID);
        // 1 stands for BQ pricing and 2 for norm pricing, here and wherever kindA is turned back
        // into an estimate type.
        m_bidInfo.kindA = openBid->estiType() == KPFEstiType::BQ ? 1 : 2;
        m_bidInfo.kindB = 2;
        m_bidInfo.taxMethodID = option.asInteger(pfnTaxMethod);
        m_bidInfo.rateTypeID = option.asInteger(pfnRateTypeID);
        m_bidInfo.city = openBid->bidOption().asString(pfnCityName);
        m_bidInfo.jobTplTypeName = option.asString(pfnJobTplName);
        m_bidInfo.jobTplTypeID = option.asInteger(pfnJobTplTypeID);
        m_bidInfo.taxAdjustID = option.asInteger(pfnTaxAdjustID);
        const WLXRecord spec = m_data.table(ptnBQSpec).locate(pfnStandard, m_bidInfo.bqName);
        // 0 when the data file does not list the open bid's standard.
        m_bidInfo.bqDBID = spec ? spec.asInteger(pfnBQDBID) : 0;
        // normDBs() filters by the series code, so that has to be set above. If no installed
        // database belongs to the series, the new unit takes the bid's own database id.
        const std::vector<const INormDBInfo*> offered = normDBs();
        units = {{freeUnitName({}), offered.empty() ? option.asInteger(pfnNormDBID) : offered.front()->id()}};
    } else {
        QString defaultName;
        for (IKPFJobReadWriteDefaultDBNamePlugin* hook : m_jobWizard->hooks<IKPFJobReadWriteDefaultDBNamePlugin>())
            hook->readDefaultDBName(defaultName);
        const std::vector<KPFBQSpec> offered = specs();
        // A default that matches no offered name falls back to the first specification. There is
        // one to take, because specs() throws rather than return an empty list.
        const auto chosen = std::find_if(offered.begin(), offered.end(),
                                         [&](const KPFBQSpec& spec) { return spec.name == defaultName; });
        chooseSpec(chosen == offered.end() ? offered.front() : *chosen);
    }
    // The region reads what it needs of the specification when the wizard starts, so the wizard has chosen its own
    // first: the bid documents offered are those of the specification that the user sees.
    m_bidWizard = std::make_unique<IKPFNewBidWizardService>(context, m_bidInfo);
    // For an open bid this is the first filling of the page information. For a new bid chooseSpec
    // has filled it already, and it is taken again now that the bid wizard exists.
    m_pageInfo = unitInfo({}, units.empty() ? 0 : units.front().second);
}

KPFNewProjectWizard::~KPFNewProjectWizard() = default;

// Throws instead of returning an empty list, which lets the constructor take the first entry
// without a test.
std::vector<KPFBQSpec> KPFNewProjectWizard::specs() const
{
    std::vector<KPFBQSpec> all;
    for (const WLXRecord& row : m_data.table(ptnBQSpec).records())
        all.push_back(
            {row.asInteger(pfnBQDBID), row.asString(pfnName), row.asString(pfnStandard), row.asString(pfnSeries)});
    if (all.empty())
        throw KPFException("新建向导中没有清单规范。");
    return all;
}

QStringList KPFNewProjectWizard::normSeries() const
{
    QStringList codes;
    for (const INormDBInfo& normDB : m_context.normDBList().normDBs()) {
        // Several databases may share a series; databases of series A, B, A give the codes A, B in
        // the order of their first appearance.
        if (!codes.contains(normDB.series().id))
            codes << normDB.series().id;
    }
    return codes;
}

// Switches to BQ pricing and replaces the whole unit list with one building unit on the
// specification's default norm database. Units listed before are dropped.
void KPFNewProjectWizard::chooseSpec(const KPFBQSpec& spec)
{
    m_bidInfo.bqName = spec.standard;
    m_bidInfo.bqDBID = spec.bqDBID;
    m_bidInfo.seriesCode = spec.series;
    m_bidInfo.kindA = 1;
    const WLXRecord row = m_data.table(ptnBQSpec).locate(pfnStandard, spec.standard);
    units = {{"建筑工程", row.asInteger(pfnDefaultNormDBID)}};
    // Comes last because unitInfo() copies from the bid information set above.
    m_pageInfo = unitInfo({}, units.front().second);
}

KPFBDSData KPFNewProjectWizard::readFile(const QString& path) const
{
    try {
        return readEBiddingXml(readEBiddingFile(path), KPFInterfaceStandard::of(m_context, {}));
    } catch (const KPFException& failure) {
        // Wraps the reason in a message that names the file. Exceptions of other types pass
        // through unchanged.
        throw KPFException(QString("无法读取文件“%1”：%2").arg(path, failure.message()));
    }
}

// Takes the specification from the file and keeps nothing else of it; unlike chooseBidDocument(),
// it does not record the path as the source of the bid.
void KPFNewProjectWizard::chooseSpecOfFile(const QString& path)
{
    chooseSpecOf(readFile(path));
}

// Takes the specification and tax method from the document and records its path. From then on
// createBid() builds the bid from the document, and the unit list plays no part in it.
void KPFNewProjectWizard::chooseBidDocument(const QString& path)
{
    KPFBDSData document = readFile(path);
    // Precedes the tax method, since choosing a specification rebuilds the page information to
    // which the tax method is also written.
    chooseSpecOf(document);
    m_bidInfo.taxMethodID = m_pageInfo.taxMethodID =
        taxMethodOfBidDocument(*m_bidWizard, document, m_bidInfo.taxMethodID);
    m_bidInfo.hash.insert(kFromBidDocument, path);
}

QString KPFNewProjectWizard::bidDocumentFilter() const
{
    return ::bidDocumentFilter(*m_bidWizard);
}

// Looks first for a specification whose standard equals the one named in the file, then for one
// whose series is that of the first unit's norm database. If neither is found, the earlier choice
// stands.
void KPFNewProjectWizard::chooseSpecOf(const KPFBDSData& data)
{
    const std::vector<KPFBQSpec> offered = specs();
    const QString standard = WLXPropTable(data.bid.findTable(ptnBidOption)).asString(pfnBidClassificationID);
    auto chosen = std::find_if(offered.begin(), offered.end(),
                               [&](const KPFBQSpec& spec) { return sameText(spec.standard, standard); });
    if (chosen == offered.end() && !data.units.empty()) {
        const WLXTable options = data.units.begin()->second.findTable(ptnOption);
        // Null when the unit has no option table or its database is not in the list; the search
        // below then matches nothing.
        const INormDBInfo* normDB =
            options ? m_context.normDBList().findNormDB(WLXPropTable(options).asInteger(pfnNormDBID)) : nullptr;
        chosen = std::find_if(offered.begin(), offered.end(),
                              [&](const KPFBQSpec& spec) { return normDB && spec.series == normDB->series().id; });
    }
    if (chosen != offered.end())
        chooseSpec(*chosen);
}

// Chooses norm pricing, which has no BQ specification: the standard is cleared, the BQ database
// becomes 0 and the unit list starts again with one unit.
void KPFNewProjectWizard::chooseNormSeries(const QString& series)
{
    m_bidInfo.bqName.clear();
    m_bidInfo.bqDBID = 0;
    m_bidInfo.seriesCode = series;
    m_bidInfo.kindA = 2;
    // Depends on the series code set above. With no database of that series the unit gets id 0,
    // and checkNames() refuses any id that the list cannot find.
    const std::vector<const INormDBInfo*> offered = normDBs();
    units = {{"建筑工程", offered.empty() ? 0 : offered.front()->id()}};
    m_pageInfo = unitInfo({}, units.front().second);
}

// The chosen text serves as template type and, for a new bid, as the city too. An open bid keeps
// its own city.
void KPFNewProjectWizard::chooseCity(const QString& templateType)
{
    m_bidInfo.jobTplTypeName = templateType;
    // Stays 0 when no offered type has this description; if several have it, the last one's id is
    // kept.
    m_bidInfo.jobTplTypeID = 0;
    for (const KPFTplTypeChoice& choice : tplTypes()) {
        if (choice.second == templateType)
            m_bidInfo.jobTplTypeID = choice.first;
    }
    if (!isAddingUnits())
        m_bidInfo.city = templateType;
    m_pageInfo.jobTplTypeName = templateType;
    m_pageInfo.jobTplTypeID = m_bidInfo.jobTplTypeID;
}

void KPFNewProjectWizard::chooseTaxMethod(TaxMethod method)
{
    // Both copies change together, because some hooks are given the page's tax method and others
    // the bid's.
    m_bidInfo.taxMethodID = m_pageInfo.taxMethodID = int(method);
}

// Selects by the current series code, ignoring what the units hold. The pointers refer to entries
// of the context's list, so the caller does not own them.
std::vector<const INormDBInfo*> KPFNewProjectWizard::normDBs() const
{
    std::vector<const INormDBInfo*> offered;
    for (const INormDBInfo& normDB : m_context.normDBList().normDBs()) {
        if (sameText(normDB.series().id, m_bidInfo.seriesCode))
            offered.push_back(&normDB);
    }
    return offered;
}

QString KPFNewProjectWizard::normDBCaption() const
{
    QString caption = kNormDBCaption;
    for (IKPFQueryCustomNormTradeNamePlugin* hook : m_jobWizard->hooks<IKPFQueryCustomNormTradeNamePlugin>()) {
        // The first hook that returns true ends the search; a hook that returns false may still
        // have changed the caption for the next one.
        if (hook->queryCustomNormTradeName(m_pageInfo.normDBID, 0, caption))
            break;
    }
    return caption;
}

QString KPFNewProjectWizard::instruction() const
{
    QMap<QString, QString> instructions;
    // Also yields an empty text when the region has instructions but none under the current
    // standard's name.
    if (m_ui && m_ui->needRegionInstruction(instructions))
        return instructions.value(m_bidInfo.bqName);
    return {};
}

// Asks the region in general first and by standard only if that went unanswered. Its answer counts
// only when marked as handled: need = false with handled = true gives false for a new bid, but
// true while units are being added.
bool KPFNewProjectWizard::needsTplType() const
{
    bool need = true;
    bool handled = false;
    m_bidWizard->call(&IKPFQueryBidNeedTplTypeEvent::queryBidNeedTplType, need, handled);
    if (!handled)
        m_bidWizard->call(&IKPFQueryBidNeedTplTypeByBQNameEvent::queryBidNeedTplTypeByBQName, m_bidInfo.bqName, need,
                          handled);
    return !handled || need || isAddingUnits();
}

// Enabled for a new bid without asking; while units are being added it is disabled unless the
// region enables it.
bool KPFNewProjectWizard::isTplTypeChoiceEnabled() const
{
    bool enabled = !isAddingUnits();
    if (isAddingUnits())
        m_jobWizard->call(&IKPFQueryTplNameCmbEnableInBidProjPlugin::queryTplNameCmbEnable, enabled);
    return enabled;
}

// For a new bid the region may supply the whole list. Otherwise the records of the data file are
// used, which the region may filter or replace. Each choice pairs an id with the description that
// chooseCity() compares.
KPFTplTypeChoices KPFNewProjectWizard::tplTypes() const
{
    KPFTplTypeChoices choices;
    bool handled = false;
    if (!isAddingUnits())
        m_bidWizard->call(&IKPFGetTplTypesEvent::getTplTypes, choices, handled, int(m_bidInfo.kindA),
                          m_context.regionName());
    if (handled)
        return choices;
    WLXRecordList records = m_data.table(ptnJobTplType).records();
    m_jobWizard->call(&IKPFCustomGetJobTplTypeRecordsPlugin::customGetJobTplTypeRecords, m_pageInfo.bqDBID,
                      m_pageInfo.normDBID, records);
    for (const WLXRecord& record : records)
        choices << KPFTplTypeChoice{record.id(), record.asString(pfnDescription)};
    return choices;
}

KPFTaxMethodChoices KPFNewProjectWizard::taxMethods() const
{
    const QString city = m_bidInfo.jobTplTypeName;
    KPFTaxMethodChoices choices;
    bool handled = false;
    if (isAddingUnits())
        m_jobWizard->call(&IKPFJobRefreshTaxMethodPlugin::refreshTaxMethod, choices, city, handled);
    else
        m_bidWizard->call(&IKPFRefreshTaxMethodPlugin::refreshTaxMethod, choices, city, handled);
    // The two standard methods serve only when the region did not mark its answer as handled; an
    // empty list that it did mark stays empty.
    if (!handled)
        choices = {{int(TaxMethod::GeneralVat), "增值税"}, {int(TaxMethod::BusinessTax), "营业税"}};

    // Where the region lists its tax methods by their codes, it may hide some of them.
    bool byCodes = false;
    // Once one hook has said yes, the later ones are not called.
    for (IKPFQueryShowComboboxSupportPlugin* hook : m_bidWizard->hooks<IKPFQueryShowComboboxSupportPlugin>())
        byCodes = byCodes || hook->doShowComboboxByTaxMethodEnums(m_bidInfo.taxMethodID);
    if (byCodes) {
        for (IKPFQueryTaxMethodCanShowPlugin* hook : m_bidWizard->hooks<IKPFQueryTaxMethodCanShowPlugin>()) {
            // Each hook prunes what the earlier ones left, so a method stays only if all of them
            // accept it.
            choices.erase(
                std::remove_if(choices.begin(), choices.end(),
                               [&](const auto& choice) { return !hook->doQueryTaxMethodCanShowPlugin(choice.first); }),
                choices.end());
        }
    }
    return choices;
}

// The column needs the region's job hook, a UI plug-in and that plug-in's consent. Even then it
// stays hidden until the visibility hook for the current mode says otherwise.
bool KPFNewProjectWizard::isCostWayVisible() const
{
    bool need = false;
    m_jobWizard->call(&IKPFQueryIsNeedCostWayStylePlugin::queryIsNeedCostWayStyle, need);
    if (!m_ui || !m_ui->needCostWayStyle() || !need)
        return false;
    bool visible = false;
    const int estiType = m_bidInfo.kindA == 1 ? int(KPFEstiType::BQ) : int(KPFEstiType::Norm);
    if (isAddingUnits())
        m_jobWizard->call(&IKPFQueryJobCostWayVisiblePlugin::queryJobCostWayVisible, m_bidInfo.taxMethodID, estiType,
                          m_bidInfo.jobTplTypeName, visible);
    else
        m_bidWizard->call(&IKPFQueryCostWayVisiblePlugin::queryCostWayVisible, m_bidInfo.taxMethodID, estiType,
                          m_bidInfo.jobTplTypeName, visible);
    return visible;
}

// Starts from the rule that business tax has no adjustment files, which the region may overrule.
// For a new bid there must also be a file to choose; while units are being added the region's
// answer is returned without that test.
bool KPFNewProjectWizard::isTaxAdjustSupported() const
{
    bool supported = m_bidInfo.taxMethodID != int(TaxMethod::BusinessTax);
    if (isAddingUnits()) {
        bool handled = false;
        m_jobWizard->call(&IKPFJobDoQueryTaxAdjustSupport::doQueryTaxAdjustSupport, supported, m_pageInfo.bqDBID,
                          m_pageInfo.normDBID, m_pageInfo.taxMethodID, handled);
        return supported;
    }
    for (IKPFQueryTaxAdjustSupportPlugin* hook : m_bidWizard->hooks<IKPFQueryTaxAdjustSupportPlugin>()) {
        // A hook that returns false stops the questioning, but what it wrote to supported still
        // counts.
        if (!hook->queryTaxAdjustSupport(supported, m_bidInfo.bqDBID, m_bidInfo.taxMethodID))
            break;
    }
    return supported && !taxAdjustFiles().empty();
}

QString KPFNewProjectWizard::taxAdjustCaption() const
{
    QString caption = kTaxAdjustCaption;
    if (isAddingUnits())
        m_jobWizard->call(&IKPFJobWizardTaxAdjustIndexNamePlugin::queryTaxAdjustIndexName, caption);
    else
        m_bidWizard->call(&IKPFBidWizardTaxAdjustIndexNamePlugin::queryTaxAdjustIndexName, caption);
    return caption;
}

std::vector<KPFTaxAdjustChoice> KPFNewProjectWizard::taxAdjustFiles() const
{
    // Starts as a condition on the chosen tax method; the region may rewrite the filter before the
    // records are read.
    QString filter = wlxFilter("%1 = %2", WLXName{pfnTaxMethod_}, m_bidInfo.taxMethodID);
    if (isAddingUnits())
        m_jobWizard->call(&IKPFNewJobTaxAdjustIDFilterPlugin::queryTaxAdjustIDFilter, filter);
    else
        m_bidWizard->call(&IKPFNewBidTaxAdjustIDFilterPlugin::queryTaxAdjustIDFilter, filter, m_bidInfo.kindB,
                          m_bidInfo.bqName);
    std::vector<KPFTaxAdjustChoice> files;
    for (const WLXRecord& row : m_data.table(ptnTaxAdjustDict).createRecordList(filter))
        files.push_back({row.id(), row.asString(pfnDescription)});
    return files;
}

// Returns the ids of the columns in file order. The region can name another layout file only for
// an open bid, and a layout without columns gives an empty list.
QStringList KPFNewProjectWizard::unitColumns() const
{
    QString file = KPFInstallPathUtils::getHostWLFPath(m_context) + "NewUnits.WLF";
    if (m_ui && m_openBid)
        m_ui->isNeedCustomRegionWLFFile(m_openBid, file);
    QStringList captions;
    for (const QJsonValue& column : readJsonFile(file, "WLF").value("columns").toArray())
        captions << column["id"].toString();
    return captions;
}

// Expands a listed unit with the choices made for the whole bid. Because units are expanded when
// needed, a later change of tax method or template reaches units that were listed before it.
IKPFNewJobWizardInfo KPFNewProjectWizard::unitInfo(const QString& name, int normDBID) const
{
    IKPFNewJobWizardInfo unit;
    unit.name = name;
    unit.bqDBID = m_bidInfo.bqDBID;
    unit.normDBID = normDBID;
    unit.estiType = m_bidInfo.kindA == 1 ? int(KPFEstiType::BQ) : int(KPFEstiType::Norm);
    unit.rateTypeID = m_bidInfo.rateTypeID;
    unit.taxMethodID = m_bidInfo.taxMethodID;
    unit.jobTplTypeName = m_bidInfo.jobTplTypeName;
    unit.jobTplTypeID = m_bidInfo.jobTplTypeID;
    unit.taxAdjustID = m_bidInfo.taxAdjustID;
    unit.classificationID = m_bidInfo.seriesCode;
    unit.hash = m_bidInfo.hash;
    // Keeps a selection already present in the bid's hash and fills in the default otherwise.
    if (!unit.hash.contains(pfnNormDBSelectID))
        unit.hash[pfnNormDBSelectID] = int(NormDBSelection::Revised);
    return unit;
}

// City and standard come from the bid and the rest from the unit. The BQ database, rate type,
// template id and tax adjustment are not carried here, so makeUnit() writes them to the option
// table itself.
KPFProjectOptions KPFNewProjectWizard::optionsFor(const IKPFNewJobWizardInfo& unit) const
{
    return KPFProjectOptions(unit.normDBID)
        .with(TaxMethod(unit.taxMethodID))
        .with(unit.estiType == int(KPFEstiType::BQ) ? PricingMode::BQ : PricingMode::Norm)
        .with(NormDBSelection(unit.hash.value(pfnNormDBSelectID, int(NormDBSelection::Revised)).toInt()))
        .inCity(m_bidInfo.city)
        .fromTemplate(unit.jobTplTypeName)
        .underStandard(m_bidInfo.bqName);
}

// Avoids the names in the given list and those in the open bid. If 单位工程 and 单位工程2 are taken, the
// result is 单位工程3; the first number tried is 2.
QString KPFNewProjectWizard::freeUnitName(const QStringList& listed) const
{
    QStringList taken = listed;
    if (m_openBid) {
        for (const IKPFJobService* job : m_openBid->jobs())
            taken << job->bidNode().asString(pfnNodeName);
    }
    const QString base = "单位工程";
    QString name = base;
    for (int number = 2; taken.contains(name); ++number)
        name = base + QString::number(number);
    return name;
}

// Throws at the first fault. The project name is checked only for a new bid, since an open one has
// its name already. After it returns, the unit list holds at least one entry and each norm
// database can be found.
void KPFNewProjectWizard::checkNames() const
{
    if (!isAddingUnits())
        checkName(m_bidInfo.name, "项目名称");
    if (units.empty())
        throw KPFException("请至少添加一个单位工程。");
    for (const auto& [name, normDBID] : units) {
        checkName(name, "单位工程名称");
        if (!m_context.normDBList().findNormDB(normDBID))
            throw KPFException(QString("单位工程“%1”的定额库没有安装。").arg(name));
    }
}

// Compares each unit with those before it, so three units make three comparisons. The region's
// judgement comes first: a pair it calls the same is reported as added twice, even if the names
// are equal too.
void KPFNewProjectWizard::checkRepeats(IKPFBidService& bid) const
{
    for (auto unit = units.begin(); unit != units.end(); ++unit) {
        const IKPFNewJobWizardInfo info = unitInfo(unit->first, unit->second);
        for (auto earlier = units.begin(); earlier != unit; ++earlier) {
            // Whether two entries describe one unit project is the region's to say; the host knows names only.
            bool same = false;
            bid.plugin<IKPFBidProjectServicePlugin>().call(&IKPFBidIsSameJobNode::doBidIsSameJobNode,
                                                           unitInfo(earlier->first, earlier->second), info, same);
            if (same)
                throw KPFException(QString("单位工程“%1”添加了两次，请删去一个。").arg(unit->first));
            if (earlier->first == unit->first)
                throw KPFException(QString("单位工程“%1”重名。").arg(unit->first));
        }
    }
}

// Has three ways: from a bid document, from a filing file, or from the listed units; a document
// takes precedence over a filing file. The result may be null when the bid is made from a file, so
// the caller has to test it.
std::unique_ptr<IKPFBidService> KPFNewProjectWizard::createBid(const QString& path)
{
    // The unit projects of a bid made of a filing file or a bid document are those of the file.
    const QString document = m_bidInfo.hash.value(kFromBidDocument).toString();
    const QString source = m_bidInfo.hash.value(kFromFilingFile).toString();
    if (source.isEmpty() && document.isEmpty())
        checkNames();
    else
        checkName(m_bidInfo.name, "项目名称");
    // Tested before anything is built, so an existing file is not overwritten.
    if (fileExists(path))
        throw KPFException(QString("文件“%1”已存在，请换一个项目名称。").arg(path));
    if (!document.isEmpty()) {
        std::unique_ptr<IKPFBidService> bid = createBidFromBidDocument(*m_bidWizard, document);
        if (!bid)
            return nullptr;
        // The name entered in the wizard replaces the one that came with the document.
        bid->rootNode().setAsString(pfnNodeName, m_bidInfo.name);
        bid->save(path);
        return bid;
    }
    if (!source.isEmpty()) {
        // Set before the call, which is not given the target path as an argument.
        m_bidInfo.projectPath = path;
        std::unique_ptr<IKPFBidService> bid = createBidFromFile(*m_bidWizard, kFromFilingFile, source);
        // A region that keeps the bid in its place has saved it already.
        if (bid && bid->filePath().isEmpty())
            bid->save(path);
        return bid;
    }

    // The first unit's norm database, pricing mode and tax method become those of the bid.
    // checkNames() has made sure that there is a first unit.
    IKPFNewJobWizardInfo first = unitInfo(units.front().first, units.front().second);
    // A bid made from nothing is the bidder's own; the owner's copy comes of converting it.
    const KPFProjectOptions options = optionsFor(first).with(ProductRole::Bidder);
    auto bid = KPFProjectFactory::newBid(m_context, m_bidInfo.name, options);
    // Needs the region's plug-in of a bid, so it cannot run before newBid(). If it throws, the bid
    // is dropped before save() is reached.
    checkRepeats(*bid);
    const WLXPropTable option = bid->option();
    // KPFProjectOptions was not given these two ids, so they are written separately, before the
    // region's hooks see the options.
    setIfPresent(option, pfnJobTplTypeID, m_bidInfo.jobTplTypeID);
    setIfPresent(option, pfnTaxAdjustID, m_bidInfo.taxAdjustID);
    m_bidWizard->call(&IKPFAfterFillOptionByWizardInfoPlugin::doAfterFillOptionByWizardInfo, bid->model(), &m_bidInfo);
    // The region sets the options that a new bid of its series starts with.
    bid->plugin<IKPFBidProjectServicePlugin>().call(&IKPFInitBidOptionsPlugin::doInitBidOptions, bid->model());
    announceNewBid(*bid);

    const WLXRecord building = bid->addBuilding(m_bidInfo.name);
    for (const auto& [name, normDBID] : units) {
        IKPFNewJobWizardInfo unit = unitInfo(name, normDBID);
        // Without an admission test makeUnit() returns a unit or throws, so the result can be
        // dereferenced.
        joinBid(*bid, *makeUnit(*bid, building, unit, {}));
    }
    // Saved once all units have joined; a unit that fails throws before this point and the file is
    // not written.
    bid->save(path);
    // The region may note how the bid was made, once it stands whole.
    bid->plugin<IKPFBidProjectServicePlugin>().call(&IKPFCustomizeUserActivityLogPlugin::doCustomizeUserActivityLog,
                                                    QString(kNewBidActivity));
    return bid;
}

// Adds to the checks on the list itself a comparison of each new name with the units that the bid
// already has.
void KPFNewProjectWizard::checkNewUnits(IKPFBidService& bid) const
{
    checkNames();
    checkRepeats(bid);
    for (const auto& [name, normDBID] : units) {
        for (const IKPFJobService* existing : bid.jobs()) {
            if (existing->bidNode().asString(pfnNodeName) == name)
                throw KPFException(QString("项目中已有单位工程“%1”。").arg(name));
        }
    }
}

// Needs an open bid. The new units go under the first building found, or under a new one if there
// is none. The bid is changed but not saved here.
std::vector<IKPFJobService*> KPFNewProjectWizard::addUnits()
{
    IKPFBidService& bid = *m_openBid;
    checkNewUnits(bid);
    WLXRecord building = bid.model().table(ptnBidNode).locate(pfnNodeType, NodeType::Building);
    if (!building)
        building = bid.addBuilding(m_bidInfo.name);

    // A unit project that cannot be made takes the ones made before it along.
    std::vector<IKPFJobService*> added;
    try {
        for (const auto& [name, normDBID] : units) {
            IKPFNewJobWizardInfo unit = unitInfo(name, normDBID);
            IKPFJobService& job = *makeUnit(bid, building, unit, {});
            // Recorded before joinBid(), so that a unit whose synchronisation fails is removed
            // with the others. A unit that fails inside makeUnit() has been removed there.
            added.push_back(&job);
            joinBid(bid, job);
        }
    } catch (...) {
        for (IKPFJobService* job : added)
            bid.abandonUnitProject(job->bidNode());
        throw;
    }
    return added;
}

// Makes one unit for a template job, on the template's norm database. The unit list is replaced
// with that single entry so that the usual checks apply to it. The import calls back into
// makeUnit() with the parent node and its own admission test.
IKPFJobService* KPFNewProjectWizard::addTemplateJob(const WLXRecord& parentNode, const WLXRecord& templateJob,
                                                    const QString& name)
{
    IKPFBidService& bid = *m_openBid;
    const int normDBID = templateJob.asInteger(pfnNormDBID);
    units = {{name, normDBID}};
    checkNewUnits(bid);
    return bid.service<IKPFBidStructureService>().importTemplateJob(
        parentNode, templateJob, [&](const WLXRecord& parent, const KPFAdmitUnitProject& admits) {
            IKPFNewJobWizardInfo unit = unitInfo(name, normDBID);
            return makeUnit(bid, parent, unit, admits);
        });
}

// Builds the model, adds it to the bid and fills it. Returns null only when admits refuses the
// model; a failure after the unit was added removes it and is thrown on. The caller's unit may
// come back with another BQ database id.
IKPFJobService* KPFNewProjectWizard::makeUnit(IKPFBidService& bid, const WLXRecord& building,
                                              IKPFNewJobWizardInfo& unit, const KPFAdmitUnitProject& admits)
{
    // The region may put a unit project of another series under a BQ database of its own.
    std::vector<IKPFNewJobWizardInfo*> nodes{&unit};
    const WLXModel scratch = WLXModel::create();
    // A throwaway record outside the bid, which tells the hook the unit's norm database before the
    // unit has a node.
    const WLXRecord record = scratch.addTable(ptnBidNode, {"NormDBID: int"}).appendNew({{pfnNormDBID, unit.normDBID}});
    for (IKPFQueryNewJobWizardNodePlugin* hook : m_bidWizard->hooks<IKPFQueryNewJobWizardNodePlugin>()) {
        // Null leaves the id alone. Each later hook is given the id that the earlier ones settled
        // on.
        if (IKPFNewJobWizardInfo* node = hook->queryNewJobWizardNode(unit.bqDBID, record, nodes))
            unit.bqDBID = node->getBQDBID();
    }

    IKPFNewJobWizardService wizard(m_context, unit, nullptr);
    // Runs before optionsFor() reads the norm database id and the model is made from it.
    wizard.call(&IKPFBeforeOpenNormDBPlugin::doBeforeOpenNormDB, unit.normDBID);
    const WLXModel model = KPFProjectFactory::newJobModel(m_context, optionsFor(unit));
    const WLXPropTable option = model.table(ptnOption);
    setIfPresent(option, pfnRateTypeID, unit.rateTypeID);
    setIfPresent(option, pfnTaxAdjustID, unit.taxAdjustID);
    setIfPresent(option, pfnJobTplTypeID, unit.jobTplTypeID);
    setIfPresent(option, pfnBQDBID, unit.bqDBID);
    wizard.call(&IKPFFillJobOptionPlugin::doFillJobOption, option.record());
    // Tested when the options are complete but the unit is not yet in the bid, so a refusal leaves
    // the bid unchanged.
    if (admits && !admits(model))
        return nullptr;

    // The templates are loaded through the unit's services, so it has to join the bid before it is
    // filled; that is why the steps below are guarded.
    IKPFJobService& job = bid.addUnitProject(building, unit.name, model);
    try {
        fillFromTemplates(wizard, job);
        // All hooks finish this phase before the second loop calls any of them for the next one.
        for (IKPFExecuteNewJobEvent* hook : wizard.hooks<IKPFExecuteNewJobEvent>())
            hook->doExecuteNewJob(&job);
        wizard.call(&IKPFAfterFillJobServicePlugin::doAfterFillJobService, &job, true);
        for (IKPFExecuteNewJobEvent* hook : wizard.hooks<IKPFExecuteNewJobEvent>())
            hook->doAfterExecuteNewJob(&job);
        // Totals last, so that the figures include what the templates and hooks added. A
        // calculation that fails also removes the unit.
        job.total();
    } catch (...) {
        bid.abandonUnitProject(job.bidNode());
        throw;
    }
    return &job;
}

// The unit takes over the bid's options first, so that what is then carried up to the bid rests on
// them.
void KPFNewProjectWizard::joinBid(IKPFBidService& bid, IKPFJobService& job)
{
    auto& structure = bid.service<IKPFBidStructureService>();
    structure.syncBidOptionsToUnitProject(job);
    structure.syncUnitProjectToBid(job);
}

// Applies gross rates, measures, fee summary, project characteristics and cost index in that
// order, letting the region change the path or contents at each step. The trade record may be
// null, in which case the standard template names are empty and the region may still supply files.
void KPFNewProjectWizard::fillFromTemplates(IKPFNewJobWizardService& wizard, IKPFJobService& job)
{
    auto& templates = job.service<IKPFTemplateService>();
    const KPFWizardGuide guide(job);
    const WLXRecord trade = guide.trade(job.option().asInteger(pfnTradeSummaryID));
    wizard.setTemplateRecord(trade);
    const QString folder = templates.configurationFolder();
    QString extra;
    // Each hook overwrites the answer of the one before, even with an empty one, so the last hook
    // decides.
    for (IKPFWizardCustomExtraTempletPathPlugin* hook : wizard.hooks<IKPFWizardCustomExtraTempletPathPlugin>())
        extra = hook->queryExtraTempletPath();
    // The templates of a tax method may lie in a folder of their own, which an installation need not have.
    const QString base = "%1\\清单计价\\";
    const bool hasExtra = !extra.isEmpty() && directoryExists(QString(base).arg(folder) + extra);
    // Keeps %1 for the folder and %2 for the file name, because the hooks receive the pattern
    // unfilled. With extra "X" present it is %1\清单计价\X\%2, otherwise %1\清单计价\%2.
    const QString pattern = base + (hasExtra ? extra + "\\" : QString()) + "%2";

    if (job.option().asInteger(pfnRateTypeID) == int(RateType::FullCost)) {
        QStringList allowed;
        KPFDefaultGrossRates defaults;
        wizard.call(&IKPFCustomFillGrossRateTemplatePlugin::customFillGrossRateTemplate, pattern + DJ, folder, trade,
                    allowed, defaults);
        // A negative id means no default, and the option keeps its value.
        if (defaults.bqTemplateID >= 0)
            job.option().setAsInteger(pfnGrossRateTempletID, defaults.bqTemplateID);
    }

    const QString measureName = trade ? trade.asString(pfnMeasureTpl) : QString();
    // With folder F and template M, and no extra folder, this gives F\清单计价\M followed by the CSX
    // ending. The region may replace the path, or name one where the trade has none.
    QString measures = measureName.isEmpty() ? QString() : pattern.arg(folder, measureName) + CSX;
    wizard.call(&IKPFQueryMeasureItemFilePathEvent::queryMeasureItemFilePath, pattern, folder, measures, measureName);
    // Under norm pricing the measures are norm items of their own, without a template.
    if (!measures.isEmpty() && job.model().findTable(ptnCSXMMeasureItem))
        templates.loadMeasureTemplate(measures.endsWith(CSX) ? measures : measures + CSX);

    const QString standardSummary = trade ? templates.templatePath(trade.asString(pfnSummaryTpl), FY) : QString();
    QString summary = standardSummary;
    wizard.call(&IKPFQuerySummaryTemplateFilePathPlugin::querySummaryTemplateFilePath, pattern + FY, folder, trade,
                summary);
    // Loads a summary only if the region changed the path; the standard one is not loaded here.
    if (summary != standardSummary)
        templates.loadSummaryTemplate(summary);
    // Called whether or not a summary was loaded above.
    wizard.call(&IKPFAfterfillSummary::doAfterfillSummary, job.model());

    // The hook is asked about the main norm database, so a unit without one skips this step.
    if (job.mainNormDB()) {
        QString overview;
        wizard.call(&IKPFQueryProjectCharaterTplFileNamePlugin::queryProjectCharaterTplFileName, job.mainNormDB(),
                    KPFWizardGuide::normTradeID(job), overview, false);
        if (!overview.isEmpty())
            appendTablesOf(overview, job.model());
    }
    QString costIndex;
    wizard.call(&IKPFAfterLoadCostIndexFilePlugin::doAfterLoadCostIndexFile, m_context.installationPath(),
                m_context.regionName(), int(job.pricingMode()), job.mainNormDBID(), costIndex);
    // Follows the characteristics file, so a table that both files fill keeps the records of that
    // one. A path to a file that does not exist is passed over.
    if (!costIndex.isEmpty())
        appendTablesOf(costIndex, job.model());
}
