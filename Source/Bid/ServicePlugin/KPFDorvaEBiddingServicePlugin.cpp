/*
 * Hooks that decide whether a bid can be exported, shape the data and names that go into it, and
 * check the written file. doRegister spreads them over four hosts: the service itself, the
 * transfer, the file generator and the update of the owner's file. queryCanExport also starts a
 * new list of omissions, to which the transfer's row fillers add while they work. Hooks without a
 * say in a case leave their reference parameters unchanged.
 */
#include "Source/Bid/ServicePlugin/KPFDorvaEBiddingPlugins.h"
#include "Source/Bid/ServicePlugin/KPFDorvaExportOmissions.h"
#include "Source/Bid/ServicePlugin/KPFDorvaKPFBDSTransferPlugin.h"
#include "Source/Bid/ServicePlugin/KPFDorvaXSDChecker.h"
#include "Source/Bid/TenderUpdate/KPFDorvaTenderUpdate.h"

namespace {

class KPFDorvaQueryExportBidProjectInfoFilterPlugin : public KPFDorvaBidHook<IKPFQueryExportBidProjectInfoFilterPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void queryExportBidProjectInfoFilter(QString& filter) override
    {
        if (m_bid->productRole() == ProductRole::Bidder)
            filter = "code in ['Owner', 'Bidder', 'BidderDeputation', 'BidderEstablishPerson', 'BidderTime', "
                     "'ProjectOwner']";
    }
};

class KPFDorvaQueryCustomBDSCacheFilePlugin : public KPFDorvaBidHook<IKPFQueryCustomBDSCacheFilePlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void queryBDSCacheFile(QString& path) override
    {
        // A filing has a cache file of its own only under the 2018 series, a cost-index export
        // under any standard. In other cases the path stays.
        if (KPFDorvaUtils::isBAEbidding(m_bid) && KPFDorvaUtils::is2018SeriesID(m_bid))
            path.replace(extractFileName(path), "18清单标准接口缓存_备案.WLX");
        else if (KPFDorvaUtils::isIndexEbidding(m_bid))
            path.replace(extractFileName(path), "18清单标准接口缓存_指标.WLX");
    }
};

class KPFDorvaAfterGenerateEBiddingFilePlugin : public KPFDorvaBidHook<IKPFAfterGenerateEBiddingFilePlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void afterGenerate(KPFBidType bidType, const QString& path, bool& ok) override
    {
        // ok is handed on by reference, and the search for duplicate titles runs only on a file
        // that is still accepted after the schema check.
        runXsdCheck(m_bid, path, bidType, ok);
        if (ok)
            checkDuplicateTitleNames(m_bid, path, bidType, ok);
    }
};

class KPFDorvaQueryEBiddingFileFilterPlugin : public KPFDorvaBidHook<IKPFQueryEBiddingFileFilterPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void queryFileFilter(QString& filter) override
    {
        QString patterns;
        // An imported file keeps to the extension stored with the bid. Otherwise every region adds
        // its pattern with a closing semicolon, so the extensions A and B give "*.A;*.B;".
        if (KPFDorvaUtils::isImportedBidFileOfKind(m_bid)) {
            patterns = "*." + m_bid->bidOption().asString(pfnOwnerDocumentDefaultExt);
        } else {
            const WLXTable regions =
                KPFDorvaUtils::getExportEbiddingFileExtTbl(&m_bid->context(), m_bid->interfaceStandard());
            for (const WLXRecord& region : regions.records())
                patterns += "*." + region.asString(pfnOwnerDocumentDefaultExt) + ';';
        }
        filter = QString("标书文件(%1)").arg(patterns);
    }
};

class KPFDorvaSameAccordCheckAndUpdateOwnerPlugin : public IKPFSameAccordCheckAndUpdateOwner
{
public:
    // The answer is the reverse of the flag and does not depend on the bid, which is why this hook
    // is registered without one.
    bool checkSameAccord(bool flag) override { return !flag; }
};

class KPFDorvaCustomizeReportWLFFileNamePlugin : public KPFDorvaBidHook<IKPFCustomizeReportWLFFileNamePlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void reportLayoutFile(const QString& reportName, QString& path) override
    {
        // Only the summary report of the 2021 interface has another layout; the report's name is
        // compared without regard to case.
        if (!hasNewInterface2021(m_bid) || reportName.compare(ptnSummary, Qt::CaseInsensitive) != 0)
            return;
        const QString candidate = KPFInstallPathUtils::getRegionWLFPath(m_bid->context()) +
                                  "Common/AccordanceCheck/CheckResult/" + c_s18NewInterface2021 + '/' + reportName +
                                  ".WLF";
        // The given layout stays in use where the installation has none for this interface.
        if (fileExists(candidate))
            path = candidate;
    }
};

} // namespace

void KPFDorvaEBiddingServicePlugin::doRegister()
{
    auto& transfer = m_bid->plugin<IKPFBDSTransferServicePlugin>();
    m_hooks.add<KPFDorvaKPFBDSTransferPlugin>(transfer, m_bid);
    m_hooks.add<KPFDorvaQueryExportBidProjectInfoFilterPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaQueryCustomBDSCacheFilePlugin>(transfer, m_bid);
    // This hook must sit on the generator, unlike its neighbours, which sit on the service's own
    // host or on the transfer.
    m_hooks.add<KPFDorvaAfterGenerateEBiddingFilePlugin>(m_bid->plugin<IKPFEBiddingFileGenerateServicePlugin>(), m_bid);
    m_hooks.add<KPFDorvaQueryEBiddingFileFilterPlugin>(*m_host, m_bid);
    auto& update = m_bid->plugin<IKPFUpdateOwnerEBiddingFileServicePlugin>();
    m_hooks.add<KPFDorvaCustomizeCompareFieldsPlugin>(update, m_bid);
    m_hooks.add<KPFDorvaCustomizeMatchListPlugin>(update, m_bid);
    m_hooks.add<KPFDorvaAfterUpdateSingleEBiddingPlugin>(update, m_bid);
    m_hooks.add<KPFDorvaAfterFillReportPlugin>(update, m_bid);
    m_hooks.add<KPFDorvaAfterUpdateProjectPlugin>(update, m_bid);
    m_hooks.add<KPFDorvaBiddingUpDateFinishTipsPlugin>(update, m_bid);
    m_hooks.add<KPFDorvaSameAccordCheckAndUpdateOwnerPlugin>(*m_host);
    m_hooks.add<KPFDorvaCustomizeReportWLFFileNamePlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaQueryCanExportEbiddingFilePlugin>(*m_host, m_bid);
}

bool KPFDorvaQueryCanExportEbiddingFilePlugin::queryCanExport(QString& message)
{
    // Emptied before the test, so that every question about exporting drops the notes of an
    // earlier export, even when the answer is no.
    KPFDorvaExportOmissions::clear();
    // A single node priced by these norms is enough to refuse the whole bid.
    if (!m_bid->model().findTable(ptnBidNode).locate(pfnNormDBID, int(NormDB::Maintenance2022)))
        return true;
    message = "工程中含市政养护维修定额 ，暂不支持电子标导出!";
    return false;
}
