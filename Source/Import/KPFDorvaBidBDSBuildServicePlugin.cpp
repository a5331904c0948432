#include "Source/Import/KPFDorvaBidBDSBuildServicePlugin.h"

#include "Source/CostRatio/Conditions/KPFDorvaCostConditionController.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"
#include "Source/Import/Composition/KPFDorvaImportXMLDataHandler.h"

namespace {

class KPFDorvaAfterImportJobPlugin : public IKPFAfterImportJobPlugin
{
public:
    void doAfterImportJob(const WLXModel& project) override { moveWBPrefixToAddiCode(project); }

private:
    static void moveWBPrefixToAddiCode(const WLXModel& project)
    {
        for (const WLXRecord& item : project.findTable(ptnFBFXBQItem).records()) {
            const QString code = item.asString(pfnCode);
            const int prefix = code.startsWith(kAddedBQPrefix, Qt::CaseInsensitive) && code.size() > 3 ? 2 : 0;
            item.setAsString(pfnAddiCode, code.left(prefix));
            item.setAsString(pfnCode, code.mid(prefix));
        }
    }
};

class KPFDorvaBeforeImportEBiddingFilePlugin : public KPFDorvaBidHook<IKPFBeforeImportEBiddingFilePlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    /// Each city has its own extension for a tender.
    void beforeImportEBiddingFile(const QString& path) override
    {
        const QString extension = extractFileExt(path).mid(1);
        const WLXRecord format =
            KPFDorvaUtils::getExportEbiddingFileExtTbl(&m_bid->context(), m_bid->interfaceStandard())
                .locate(pfnOwnerDocumentDefaultExt, extension);
        if (!format)
            return;
        m_bid->bidOption().setValue(pfnCityName, format.value(pfnCityName));
        m_bid->bidOption().setAsString(pfnOwnerDocumentDefaultExt, extension);
    }
};

/// Translates the bases of formula measures from the interface's words into cost codes.
class KPFDorvaBeforeBDS2KPFTransferPlugin : public KPFDorvaBidHook<IKPFBeforeBDS2KPFTransferPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void beforeBDS2KPFTransfer(IKPFJobService* /*job*/, const WLXModel& unit) override
    {
        const QString path = KPFInstallPathUtils::getRegionWLXPath(m_bid->context()) + "基数说明映射表.WLX";
        if (fileExists(path))
            mapImportedBaseAmounts(unit, KPFShareWLXUtils::loadWLXModel(path)
                                             .findTable("BaseAmountRemarkMapping")
                                             .createRecordList("not IsKPFToBDS"));
    }

private:
    static void mapImportedBaseAmounts(const WLXModel& unit, const WLXRecordList& mapping)
    {
        for (const WLXRecord& measure : unit.findTable(ptnCSXMMeasureItem).locateAll(pfnEstiStyle, 1)) {
            QStringList sums = measure.asString(pfnBaseAmount).split('+');
            for (QString& sum : sums) {
                QStringList terms = sum.split('-');
                for (QString& term : terms)
                    term = mapped(term, mapping);
                sum = terms.join('-');
            }
            measure.setAsString(pfn_BaseAmount, sums.join('+'));
        }
    }

    static QString mapped(QString term, const WLXRecordList& mapping)
    {
        const auto words = [](const WLXRecord& row) { return row.asString("DestBaseAmountRemark"); };
        auto row =
            std::find_if(mapping.begin(), mapping.end(), [&](const WLXRecord& each) { return words(each) == term; });
        if (row == mapping.end())
            row = std::find_if(mapping.begin(), mapping.end(), [&](const WLXRecord& each) {
                return !words(each).isEmpty() && term.contains(words(each));
            });
        return row == mapping.end() || row->isNull(pfnBaseAmount)
                   ? term
                   : term.replace(words(*row), row->asString(pfnBaseAmount));
    }
};

class KPFDorvaAfterBDS2KPFTransferPlugin : public KPFDorvaBidHook<IKPFAfterBDS2KPFTransferPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void afterBDS2KPFTransfer(IKPFJobService* job, const WLXModel& unit, const WLXModel& bid, int nodeID,
                              IKPFProgressForm* progress) override
    {
        importLawFeeAndTaxItems(job->model(), unit);
        importMeasureCostRatios(job);
        fillOtherItemBaseAmounts(job->model());
        if (!isNewInterface())
            return;

        const WLXRecord node = bid.findTable(ptnBidNode).findByID(nodeID);
        copyCostConditionRegionFromBDS(job, node);
        if (unit.findTable(ptnFBFXNormItem).first() && !KPFDorvaUtils::isBAEbidding(m_bid)) {
            KPFDorvaImportOrigin origin;
            origin.madeByOwnSoftware = node && node.asString(pfnRemark).contains("Varnel");
            origin.fromEBidTransfer = true;
            KPFDorvaImportXMLDataHandler composition(progress, origin);
            composition.importPriceComposition(unit, job);
            if (!composition.incomplete().isEmpty())
                TXRBMessageBox::warn("以下子目的人材机未能导入，请核对：\n" + composition.incomplete().join('\n'));
        }
    }

private:
    bool isNewInterface() const { return m_bid->interfaceStandard() == c_s18NewInterface2021; }

    void importLawFeeAndTaxItems(const WLXModel& project, const WLXModel& unit) const
    {
        constexpr int kEnvironmentalTax = 991;
        const WLXTable summary = project.findTable(ptnSummary);
        for (int type : {800, 802, 827, 1203, 1205, 1233, GrossRateType::Tax, kEnvironmentalTax}) {
            const WLXRecord fee = unit.findTable("LawfeeAndTaxItemDV").locate(pfnGrossRateTypeID, type);
            if (!fee || (type == kEnvironmentalTax && !isNewInterface()))
                continue;
            WLXRecord line = summary.locate(pfnGrossRateTypeID, type);
            if (!line && !(line = summary.locate(pfnDescription, fee.value(pfnDescription))))
                continue;
            line.setValue(pfnCostRatio, fee.value(pfnCostRatio));
            line.setAsInteger(pfnGrossRateTypeID, type);
        }
    }

    static void importMeasureCostRatios(IKPFJobService* job)
    {
        KPFDorvaCostConditionController::carryMeasureRatiosToTrade(
            job->model(), &job->service<IKPFRatioFilesService>(),
            job->option().asInteger(KPFDorvaUtils::isBQEsti(job) ? pfnBQTradeSummaryID : pfnTradeSummaryID));
    }

    static void fillOtherItemBaseAmounts(const WLXModel& project)
    {
        const WLXTable items = project.findTable(ptnOtherItem);
        if (!items.hasField(pfnBaseAmount) || !items.hasField(pfn_Amount))
            return;
        for (const WLXRecord& item : items.createRecordList("(OtherItemTypeID = 0) and (BaseAmount = NULL)")) {
            try {
                item.setExpression(pfnBaseAmount, item.asString(pfn_Amount));
                item.value(pfnBaseAmount);
            } catch (const WLXException&) {
                item.setIsNull(pfnBaseAmount);
            }
        }
    }

    static void copyCostConditionRegionFromBDS(IKPFJobService* job, const WLXRecord& node)
    {
        constexpr char kSite[] = "GCSZD";
        if (const WLXRecord condition = job->service<IKPFRatioFilesService>().condition(kSite))
            condition.setAsInteger(pfnContent, node.hasField(kSite) ? node.asInteger(kSite) : 0);
    }
};

} // namespace

void KPFDorvaBidBDSBuildServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaAfterImportJobPlugin>(*m_host);
    m_hooks.add<KPFDorvaBeforeImportEBiddingFilePlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaBeforeBDS2KPFTransferPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaAfterBDS2KPFTransferPlugin>(*m_host, m_bid);
}
