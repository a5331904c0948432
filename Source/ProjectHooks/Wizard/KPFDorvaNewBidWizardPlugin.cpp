/*
 * Answers the questions that the new-bid wizard asks while a bid is set up, mostly by comparing
 * the name of the chosen BQ specification with the constants below. Small hook classes hold one
 * answer each, and the plugin class registers them, together with itself, in the wizard's service
 * and import lists. Hooks that depend on the user's choices read the wizard's info at each call,
 * so they follow a changed choice. The table of file extensions is instead fetched once, at
 * registration, and given to both the file filter and the import hook. An output argument that a
 * hook does not write keeps the caller's value.
 */
#include "Source/ProjectHooks/Wizard/KPFDorvaNewBidWizardPlugin.h"

#include "Source/Import/Filing/KPFDorvaNewBidByBAXml.h"

#include "Host/Base/KPFUserActionLog.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"
#include "Source/ProjectHooks/Wizard/KPFDorvaWizardRules.h"

namespace {

// These names are compared as a whole with the name that the wizard reports, so one changed
// character switches off the rules tied to it. Qt 5 and later read such char arrays as UTF-8,
// which is the encoding this file has to keep.
constexpr char kProvince05[] = "Dorva05清单计价规范";
constexpr char kHefei05[] = "合肥市05清单计价规范";
constexpr char kProvince13[] = "Dorva13清单计价规范";
constexpr char kProvince18[] = "Dorva18清单计价规范";
constexpr char kProvince18New[] = "Dorva18清单计价规范-建标[2021]42号新接口";
constexpr char kRepair2021[] = "Dorva房屋修缮工程量清单(2021)";
constexpr char kTrial2021[] = "Dorva21清单计价规范(体验版)";
constexpr char kRail2020[] = "Dorva省城市轨道工程工程量清单(2020)";
constexpr char kJobTplTypeField[] = "JobTplType";

/// The cities of the province's 2005 specification, by the ids of its template types.
const KPFTplTypeChoices kProvince05TplTypes = {{1, "芜湖市"},   {3, "宣城市"}, {4, "铜陵市"},  {5, "Dorva省"},
                                               {6, "马鞍山市"}, {7, "池州市"}, {16, "安庆市"}, {17, "黄山市"}};
// Id 2 is left out of the province's list above because this city has a specification of its own,
// where it is the single choice.
const KPFTplTypeChoice kHefei05TplType = {2, "合肥市"};

// Both 2005 specifications share most wizard rules; they differ in their template types and in the
// filter for tax adjustment.
bool is05Spec(const QString& standard)
{
    return standard == kProvince05 || standard == kHefei05;
}

/// Kind A is the estimate type, which the wizard hands over as a number.
bool isKindA(const IKPFNewBidWizardInfo& info, std::initializer_list<int> kinds)
{
    // The tolerance allows for a kind held as a floating-point number: 2.0 matches 2, while 1.5
    // matches neither 1 nor 2.
    return std::any_of(kinds.begin(), kinds.end(),
                       [&](int kind) { return std::abs(info.getKindCodeA() - kind) < 1e-12; });
}

/// The newer specifications, which list their tax methods by code and have no simple method.
bool listsTaxMethodsByCode(const QString& standard)
{
    return isOneOf(
        standard, {QString(kRail2020), QString(NormSeries::DV2020), QString(kRepair2021), QString(NormSeries::DV2021)});
}

/// The base of a hook that answers from the wizard's current choices.
template<class Interface>
class KPFDorvaBidWizardHook : public Interface
{
public:
    // The wizard is borrowed, not owned, and has to outlive the hook.
    explicit KPFDorvaBidWizardHook(IKPFNewBidWizardService* wizard) : m_wizard(wizard) {}
    ~KPFDorvaBidWizardHook() override { m_wizard = nullptr; }

protected:
    // Dereferenced without a test, so a hook may be asked only while the wizard has its info.
    const IKPFNewBidWizardInfo& info() const { return *m_wizard->getNewBidWizardInfo(); }
    QString standard() const { return info().getBQName(); }

    IKPFNewBidWizardService* m_wizard;
};

/// Creates the bid the region's way: from a filing file, when the wizard names one.
class KPFDorvaCustomRegionCreateBidPlugin : public KPFDorvaBidWizardHook<IKPFCustomRegionCreateBidPlugin>
{
public:
    using KPFDorvaBidWizardHook::KPFDorvaBidWizardHook;
    void customRegionCreateBid(const IKPFNewBidWizardInfo& info, IKPFBidService* bid, IKPFProgressForm* progress,
                               bool& created) override
    {
        // The suffix is the part after the last dot, and the comparison is case-sensitive:
        // "bid.abxj" is logged, "bid.abXJ" is not. The log entry has no influence on whether a bid
        // is created.
        if (QFileInfo(info.getImportFileName()).suffix().endsWith("xj")) {
            const QDateTime now = QDateTime::currentDateTime();
            KPFUserActionLogUtils::dologAction(now, now, "Dorva浏览电子招标书--控制价文件-导入成功");
        }
        // A missing key yields an empty string, which the next line treats as no filing file.
        const QString file = info.getNewWizardInfoHash().value("BAFile").toString();
        // The short circuit keeps the importer from being built without a file. The flag is
        // written in either case, so it does not keep an earlier value.
        created = !file.isEmpty() && KPFDorvaNewBidByBAXml(m_wizard, bid, progress).createBidFromFilingFile(file);
    }
};

} // namespace

class KPFDorvaQueryBDSFileFilterEventPlugin : public IKPFQueryBDSFileFilterEvent
{
public:
    explicit KPFDorvaQueryBDSFileFilterEventPlugin(WLXTable extensions) : m_extensions(std::move(extensions)) {}
    // Rows with the extensions "aa" and "bb" give "标书文件(*.aa;*.bb;)". Without a table the
    // parentheses stay empty, and whatever the caller had in the filter is replaced.
    void queryBDSFileFilter(QString& filter) override
    {
        QString patterns;
        if (m_extensions) {
            for (const WLXRecord& row : m_extensions.records())
                patterns += QString("*.%1;").arg(row.asString(pfnOwnerDocumentDefaultExt));
        }
        filter = QString("标书文件") + QString("(%1)").arg(patterns);
    }

private:
    WLXTable m_extensions;
};

class KPFDorvaBeforeImportBDSDataEventPlugin : public IKPFBeforeImportBDSDataEvent
{
public:
    explicit KPFDorvaBeforeImportBDSDataEventPlugin(WLXTable extensions) : m_extensions(std::move(extensions)) {}
    void doBeforeImportBDSData(const QString& fileName, bool /*isOwner*/, const WLXModel& bidModel,
                               int /*kind*/) override
    {
        // Drops the leading dot, since the table lists extensions without one.
        QString extension = extractFileExt(fileName).mid(1);
        if (!m_extensions)
            return;
        // A control-price file is looked up as the bid document that it belongs to.
        if (extension.endsWith("xj"))
            extension.replace("xj", "zb");
        // For "abxj" the lookup uses "abzb". An extension that the table does not list leaves the
        // bid's options untouched.
        const WLXRecord row = m_extensions.locate(pfnOwnerDocumentDefaultExt, extension);
        if (!row)
            return;
        const WLXPropTable option = bidModel.findTable(ptnBidOption);
        // City and extension come from the same row and are written together, so they agree. For a
        // control-price file the option stores the converted extension, not the one on disk.
        option.setValue(pfnCityName, row.value(pfnCityName));
        option.setAsString(pfnOwnerDocumentDefaultExt, extension);
    }

private:
    WLXTable m_extensions;
};

class KPFDorvaTaxWayByBidDocumentPlugin : public IKPFTaxWayByBidDocumentPlugin
{
public:
    // Takes the tax method from the bid document only if it is one of the two simple kinds. A
    // missing field, a null or any other method returns false and leaves the argument alone.
    bool taxWayByBidDocument(const WLXModel& bidModel, int /*kind*/, int& taxMethod) override
    {
        const WLXPropTable bidInfo = bidModel.findTable(ptnBidInfo);
        const WLXValue stored = bidInfo.value(pfnTaxMethod);
        if (!bidInfo.hasField(pfnTaxMethod) || stored.isNull() ||
            !isOneOf(stored.asInteger(), {int(TaxMethod::VatShownAsSimple), int(TaxMethod::SimpleVat)}))
            return false;
        taxMethod = stored.asInteger();
        return true;
    }
};

class KPFDorvaBidWizardTaxAdjustIndexNamePlugin : public IKPFBidWizardTaxAdjustIndexNamePlugin
{
public:
    void queryTaxAdjustIndexName(QString& caption) override { caption = KPFDorvaWizardRules::kTaxReformCaption; }
};

class KPFDorvaBidNeedTplTypePlugin : public KPFDorvaBidWizardHook<IKPFQueryBidNeedTplTypeEvent>
{
public:
    using KPFDorvaBidWizardHook::KPFDorvaBidWizardHook;
    // Only ever says yes: for a specification outside these, both flags keep the caller's values.
    // The variant by name below differs, as it always claims the question and can also answer no.
    void queryBidNeedTplType(bool& need, bool& handled) override
    {
        if (is05Spec(standard()) || info().getSeriesCode() == NormSeries::DV2009)
            need = handled = true;
    }
};

class KPFDorvaBidNeedTplTypeByBQNamePlugin : public KPFDorvaBidWizardHook<IKPFQueryBidNeedTplTypeByBQNameEvent>
{
public:
    using KPFDorvaBidWizardHook::KPFDorvaBidWizardHook;
    void queryBidNeedTplTypeByBQName(const QString& name, bool& need, bool& handled) override
    {
        // The specification is the name passed in, which need not be the one chosen in the wizard,
        // but the estimate kind still comes from the wizard.
        need = is05Spec(name) && isKindA(info(), {2, 1});
        handled = true;
    }
};

class KPFDorvaBidGetTplTypesPlugin : public KPFDorvaBidWizardHook<IKPFGetTplTypesEvent>
{
public:
    using KPFDorvaBidWizardHook::KPFDorvaBidWizardHook;
    // Appends to the choices instead of replacing them, and claims the question only after adding
    // something. With kind 1 or 2 the province's specification adds eight cities and the Hefei one
    // adds a single entry.
    void getTplTypes(KPFTplTypeChoices& choices, bool& handled, int /*kind*/, const QString& /*region*/) override
    {
        if (!isKindA(info(), {1, 2}))
            return;
        if (standard() == kProvince05)
            choices << kProvince05TplTypes;
        else if (standard() == kHefei05)
            choices << kHefei05TplType;
        else
            return;
        handled = true;
    }
};

class KPFDorvaBidQueryTaxAdjustSupportPlugin : public KPFDorvaBidWizardHook<IKPFQueryTaxAdjustSupportPlugin>
{
public:
    using KPFDorvaBidWizardHook::KPFDorvaBidWizardHook;
    // Tax adjustment is refused in one case: a 2005 specification with kind 1 or 2 in a bid that
    // is not new. There both the flag and the result are false; everywhere else the result is true
    // and the flag is left as it was.
    bool queryTaxAdjustSupport(bool& supported, int /*bqDBID*/, int /*taxMethod*/) override
    {
        if (!is05Spec(standard()) || !isKindA(info(), {1, 2}))
            return true;
        constexpr int kNewBid = 1;
        if (m_wizard->bidClassificationCode() == kNewBid)
            return true;
        supported = false;
        return false;
    }
};

class KPFDorvaBidNeedFillComBoxPlugin : public KPFDorvaBidWizardHook<IKPFIsNeedFillComboBoxPlugin>
{
public:
    using KPFDorvaBidWizardHook::KPFDorvaBidWizardHook;
    void isNeedFillComboBox(bool& fill) override
    {
        // Switches the filling off for the 2005 specifications and otherwise leaves the caller's
        // decision.
        if (is05Spec(standard()))
            fill = false;
    }
};

class KPFDorvaBidQueryCostWayVisiblePlugin : public KPFDorvaBidWizardHook<IKPFQueryCostWayVisiblePlugin>
{
public:
    using KPFDorvaBidWizardHook::KPFDorvaBidWizardHook;
    // Can show the cost way but never hides it. It takes a BQ estimate under one of the two listed
    // tax methods, and the trial specification is left out.
    void queryCostWayVisible(int taxMethod, int estiType, const QString& templateName, bool& visible) override
    {
        if (!isOneOf(taxMethod, {int(TaxMethod::GeneralVat), int(TaxMethod::VatShownAsSimple)}) ||
            estiType != int(KPFEstiType::BQ) || standard() == kTrial2021)
            return;
        // Under the province's 2005 specification the template has to be the province's own, which
        // is the entry with id 5 in the list above; the city templates do not qualify.
        if ((standard() == kProvince05 && templateName == "Dorva省") ||
            isOneOf(standard(), {QString(kProvince18), QString(kProvince18New), QString(kRepair2021)}))
            visible = true;
    }
};

class KPFDorvaBidRefreshTaxMethodPlugin : public IKPFRefreshTaxMethodPlugin
{
public:
    void refreshTaxMethod(KPFTaxMethodChoices& choices, const QString& city, bool& handled) override
    {
        KPFDorvaWizardRules::addTaxMethodsOfCity(choices, city, handled);
    }
};

class KPFDorvaNewBidTaxAdjustIDFilterPlugin : public IKPFNewBidTaxAdjustIDFilterPlugin
{
public:
    void queryTaxAdjustIDFilter(QString& filter, int kind, const QString& name) override
    {
        constexpr int kNewBid = 1;
        if (kind != kNewBid)
            return;
        // For the province's 2005 or 2013 specification this selects tax method 1 with template
        // type 1 or 3; for the Hefei one, tax method 1 with type 1 or 2. Other names leave the
        // filter unchanged.
        const QString pattern = "(%1 = %2) And (%3 in [1, %4])";
        if (name == kProvince05 || name == kProvince13)
            filter = wlxFilter(pattern, WLXName{pfnTaxMethod}, 1, WLXName{kJobTplTypeField}, 3);
        else if (name == kHefei05)
            filter = wlxFilter(pattern, WLXName{pfnTaxMethod}, 1, WLXName{kJobTplTypeField}, 2);
    }
};

class KPFDorvaQueryNewJobWizardNodePlugin : public IKPFQueryNewJobWizardNodePlugin
{
public:
    // Returns the first node in list order that fits, either exactly or after its BQ has been
    // switched, and null if none does. The order of the nodes therefore matters when several share
    // a norm database.
    IKPFNewJobWizardInfo* queryNewJobWizardNode(int bqDBID, const WLXRecord& unit,
                                                const std::vector<IKPFNewJobWizardInfo*>& nodes) override
    {
        constexpr int kBQDB2018 = 2731, kBQDB2020 = 3012, kBQDB2021 = 3128;
        const int normDBID = unit.asInteger(pfnNormDBID);
        for (IKPFNewJobWizardInfo* node : nodes) {
            if (node->getBQDBID() == bqDBID && node->getNormDBID() == normDBID)
                return node;
            // Only the 2018 BQ database may be exchanged for another, and the norm database must
            // match in any case.
            if (node->getNormDBID() != normDBID || bqDBID != kBQDB2018)
                continue;
            // A unit project of a newer series inside a 2018 bid keeps the BQ of its own series.
            if (isOneOf(normDBID, {NormDB::RailCivil2020, NormDB::RailInstallation2020})) {
                // Changes the wizard's own node, so the new BQ stays after the call. Asking again
                // for the same unit takes this branch once more and sets the same value.
                node->setBQDBID(kBQDB2020);
                return node;
            }
            if (isOneOf(normDBID, {NormDB::RepairBuilding2021, NormDB::RepairInstallation2021})) {
                node->setBQDBID(kBQDB2021);
                return node;
            }
        }
        return nullptr;
    }
};

class KPFDorvaQueryNeedImportEstiDataPlugin : public IKPFQueryNeedImportEstiDataPlugin
{
public:
    void queryNeedImportEstiData(bool& need) override { need = true; }
};

// The cast gives null when the service is not a new-bid wizard. The plugin then registers nothing,
// and the other methods test the pointer before using it.
KPFDorvaNewBidWizardPlugin::KPFDorvaNewBidWizardPlugin(IZKRServicePlugin* host, IZKRService* service)
    : KPFRegionServicePlugin(host, service), m_wizard(dynamic_cast<IKPFNewBidWizardService*>(service))
{
}

// Read anew at each call, so the answers about tax methods follow the specification chosen at that
// moment.
QString KPFDorvaNewBidWizardPlugin::standard() const
{
    return m_wizard ? m_wizard->getNewBidWizardInfo()->getBQName() : QString();
}

void KPFDorvaNewBidWizardPlugin::doRegister()
{
    if (!m_wizard)
        return;
    // Has to come before the two hooks that receive the table. It is chosen by the specification
    // set at registration and is not fetched again when the user picks another.
    m_fileExtensions = KPFDorvaUtils::getExportEbiddingFileExtTbl(&m_wizard->context(), standard());
    auto& lists = m_wizard->plugin<IKPFNewBidWizardServicePlugin>();
    auto& imports = m_wizard->plugin<IKPFNewBidWizardImportServicePlugin>();
    IKPFNewBidWizardService* const wizard = m_wizard;
    m_hooks.add<KPFDorvaQueryBDSFileFilterEventPlugin>(lists, m_fileExtensions);
    m_hooks.add<KPFDorvaBeforeImportBDSDataEventPlugin>(imports, m_fileExtensions);
    // The plugin object itself answers for the interfaces that it implements. Each such entry
    // needs its counterpart in unRegister, because clearing m_hooks covers only the hooks added
    // through m_hooks.
    addPluginIfAbsent<IKPFAfterImportJobPlugin>(imports.hooks<IKPFAfterImportJobPlugin>(), this);
    m_hooks.add<KPFDorvaTaxWayByBidDocumentPlugin>(lists);
    m_hooks.add<KPFDorvaBidWizardTaxAdjustIndexNamePlugin>(lists);
    m_hooks.add<KPFDorvaBidNeedTplTypePlugin>(lists, wizard);
    m_hooks.add<KPFDorvaBidNeedTplTypeByBQNamePlugin>(lists, wizard);
    m_hooks.add<KPFDorvaBidGetTplTypesPlugin>(lists, wizard);
    m_hooks.add<KPFDorvaBidQueryTaxAdjustSupportPlugin>(lists, wizard);
    m_hooks.add<KPFDorvaBidNeedFillComBoxPlugin>(lists, wizard);
    m_hooks.add<KPFDorvaBidQueryCostWayVisiblePlugin>(lists, wizard);
    m_hooks.add<KPFDorvaBidRefreshTaxMethodPlugin>(lists);
    m_hooks.add<KPFDorvaCustomRegionCreateBidPlugin>(lists, wizard);
    m_hooks.add<KPFDorvaNewBidTaxAdjustIDFilterPlugin>(lists);
    addPluginIfAbsent<IKPFAfterFillOptionByWizardInfoPlugin>(lists.hooks<IKPFAfterFillOptionByWizardInfoPlugin>(),
                                                             this);
    addPluginIfAbsent<IKPFQueryTaxMethodCanShowPlugin>(lists.hooks<IKPFQueryTaxMethodCanShowPlugin>(), this);
    addPluginIfAbsent<IKPFQueryShowComboboxSupportPlugin>(lists.hooks<IKPFQueryShowComboboxSupportPlugin>(), this);
    addPluginIfAbsent<IKPFIsNeedGetNewWizardTradePlugin>(lists.hooks<IKPFIsNeedGetNewWizardTradePlugin>(), this);
    m_hooks.add<KPFDorvaQueryNewJobWizardNodePlugin>(lists);
    m_hooks.add<KPFDorvaQueryNeedImportEstiDataPlugin>(imports);
}

// Mirrors doRegister: first the hooks held in m_hooks, then the five entries that point to this
// object. An entry left behind would keep pointing to the plugin after its destruction.
void KPFDorvaNewBidWizardPlugin::unRegister()
{
    m_hooks.clear();
    if (!m_wizard)
        return;
    auto& lists = m_wizard->plugin<IKPFNewBidWizardServicePlugin>();
    removePluginFromList<IKPFAfterImportJobPlugin>(
        m_wizard->plugin<IKPFNewBidWizardImportServicePlugin>().hooks<IKPFAfterImportJobPlugin>(), this);
    removePluginFromList<IKPFAfterFillOptionByWizardInfoPlugin>(lists.hooks<IKPFAfterFillOptionByWizardInfoPlugin>(),
                                                                this);
    removePluginFromList<IKPFQueryTaxMethodCanShowPlugin>(lists.hooks<IKPFQueryTaxMethodCanShowPlugin>(), this);
    removePluginFromList<IKPFQueryShowComboboxSupportPlugin>(lists.hooks<IKPFQueryShowComboboxSupportPlugin>(), this);
    removePluginFromList<IKPFIsNeedGetNewWizardTradePlugin>(lists.hooks<IKPFIsNeedGetNewWizardTradePlugin>(), this);
}

// "WB0101" becomes the prefix "WB" and the code "0101". The test ignores case, but the prefix is
// stored as written, so "wb0101" keeps "wb".
void KPFDorvaNewBidWizardPlugin::dealBQAddiCode(const WLXModel& project)
{
    const WLXTable items = project.findTable(ptnFBFXBQItem);
    if (!items)
        return;
    for (const WLXRecord& item : items.records()) {
        const QString code = item.asString(pfnCode);
        // At least two characters must follow the prefix: "WB12" is split, while "WB1" stays
        // whole.
        if (code.toUpper().startsWith("WB") && code.size() > 3) {
            item.setAsString(pfnAddiCode, code.left(2));
            item.setAsString(pfnCode, code.mid(2));
        } else {
            // Clears the prefix of an item without one. A second run over an item already split
            // would end here and lose its prefix, so the split belongs once after the import.
            item.setAsString(pfnAddiCode, {});
            item.setAsString(pfnCode, code);
        }
    }
}

void KPFDorvaNewBidWizardPlugin::doAfterFillOptionByWizardInfo(const WLXModel& bidModel,
                                                               const IKPFNewBidWizardInfo* info)
{
    if (!info)
        return;
    const WLXPropTable option = bidModel.findTable(ptnOption);
    constexpr int kNewBid = 1;
    // Whether the bid is new is asked of the wizard, while the values to be written come from the
    // info passed in.
    if (m_wizard && m_wizard->getNewBidWizardInfo()->getKindCodeB() == kNewBid) {
        // A rate type of 0 counts as no choice and leaves the option's own value in place.
        if (option.hasField(pfnRateTypeID) && info->getRateTypeID() != 0)
            option.setAsInteger(pfnRateTypeID, info->getRateTypeID());
        if (info->getSeriesCode() == NormSeries::DV2009 && info->getTaxMethodID() == int(TaxMethod::BusinessTax))
            option.setAsBoolean(pfnEstiByMarketRate, false);
    }
    // Applies to every bid, not just to new ones. Without the test for the key, a missing entry
    // would be converted to 0 and overwrite the option.
    if (option.hasField(pfnNormDBSelectID) && info->getNewWizardInfoHash().contains(pfnNormDBSelectID))
        option.setAsInteger(pfnNormDBSelectID, info->getNewWizardInfoHash().value(pfnNormDBSelectID).toInt());
}

// Hides the simple method for the specifications that list their methods by code; under the others
// every method may be shown.
bool KPFDorvaNewBidWizardPlugin::doQueryTaxMethodCanShowPlugin(int taxMethod)
{
    return !listsTaxMethodsByCode(standard()) || taxMethod != int(TaxMethod::SimpleVat);
}

// The answer depends on the specification alone, so it is the same for every tax method.
bool KPFDorvaNewBidWizardPlugin::doShowComboboxByTaxMethodEnums(int /*taxMethod*/)
{
    return listsTaxMethodsByCode(standard());
}
