/*
 * Offers the export, import and conversion commands of a bid and runs them. customizeAction
 * creates the actions that suit the bid and keeps them in members; customizeToolBar then places
 * those that exist, so it relies on customizeAction having run first. Both export slots meet in
 * runExport, which goes through the refusals, sets the export mode for the duration and hands over
 * to the host's exportEBiddingFile. The conversions share runTransfer, which like the export
 * demands a saved file.
 */
#include "Source/Bid/Screens/KPFDorvaUnifiedNavWorkSpaceFrameExtension.h"

#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/Screens/Bid/KPFEBiddingExport.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Source/Bid/Filing/KPFDorvaBAEBiddingFileGenerateService.h"
#include "Source/Bid/ServicePlugin/KPFDorvaEBiddingPlugins.h"
#include "Source/Bid/Transfer/KPFDorvaTransferOwnerBidderExcutor.h"
#include "Source/Import/ControlPrice/KPFDorvaImportKZJEBidingForm.h"

namespace {

using Utils = KPFDorvaUtils;

constexpr char kExportAction[] = "ExportDorvaBA";
constexpr char kImportControlPrice[] = "ImportKZJEbiding";
constexpr char kControlPriceGroup[] = "VDQ_KZJ";
constexpr char kBidExtension[] = ".kpf";
constexpr char kTransferBidderToOwner[] = "TransferBidderToOwner";
constexpr char kTransferOwnerToBidder[] = "TransferOwnerToBidder";
constexpr char kFileMenu[] = "MenuFile";
/// The host's command beside which the conversions stand.
constexpr char kConversionAnchor[] = "转为验工计价";
/// The level of a unit project's node in a bid of construction project, single project and unit project.
constexpr int kUnitLevelOfThreeLevels = 2;

// Gives the service's test a short name that checkStructure can also hand to std::any_of.
bool wasFiledBefore(const WLXRecord& node)
{
    return KPFDorvaBAEBiddingFileGenerateService::wasFiledBefore(node);
}

WLXRecordList unitNodes(const IKPFBidService& bid)
{
    return bid.model().table(ptnBidNode).locateAll(pfnNodeType, int(NodeType::UnitProject));
}

int levelOf(const WLXRecord& node)
{
    // Counts the parents above the node, so a row without a parent is at level 0. Construction
    // project, single project, unit project gives the last one level 2, which is
    // kUnitLevelOfThreeLevels.
    int level = 0;
    for (WLXRecord parent = node.masterRecord(pfnPID); parent; parent = parent.masterRecord(pfnPID))
        ++level;
    return level;
}

/// How many levels of sections the sub-item works of the unit project have, below the title of the whole.
int sectionLevels(const IKPFJobService& job)
{
    // Bill-of-quantities jobs keep their section titles in another table than the rest, so the
    // pricing mode has to choose it.
    const WLXTable titles =
        job.model().findTable(job.pricingMode() == PricingMode::BQ ? ptnFBFXBQItemTitle : ptnFBFXNormItemTitle);
    // The title of the whole is at level 0 and adds nothing, so the deepest title gives the number
    // of section levels. Whole, section and sub-section yield 2; a table with no titles, or with
    // just the whole, yields 0.
    int levels = 0;
    for (const WLXRecord& title : titles.records())
        levels = std::max(levels, levelOf(title));
    return levels;
}

/// Clears the export mode on every way out of the export.
class [[nodiscard]] KPFEBidModeScope
{
public:
    // The setter is a parameter so that one class serves both the filing flag and the cost-index
    // flag. The bid must outlive the scope, because the destructor calls the setter again with
    // false.
    KPFEBidModeScope(IKPFBidService* bid, void (*set)(IKPFBidService*, bool)) : m_bid(bid), m_set(set)
    {
        m_set(m_bid, true);
    }
    ~KPFEBidModeScope() { m_set(m_bid, false); }
    Q_DISABLE_COPY_MOVE(KPFEBidModeScope)

private:
    IKPFBidService* m_bid;
    void (*m_set)(IKPFBidService*, bool);
};

} // namespace

KPFDorvaUnifiedNavWorkSpaceFrameExtension::KPFDorvaUnifiedNavWorkSpaceFrameExtension(IZKRUIService* uiService)
    : ZKRFrameExtension(uiService), m_bid(getBidService())
{
}

QVariant KPFDorvaUnifiedNavWorkSpaceFrameExtension::queryOption(const QString& key, const QString& /*argument*/)
{
    // An invalid QVariant stands for no answer from here, which is different from an explicit
    // false.
    if (!m_bid)
        return {};
    if (sameText(key, joIsBuildingOnlyCopyToBid))
        return m_bid->estiType() == KPFEstiType::BQ ? QVariant(true) : QVariant();
    if (sameText(key, actOwnerControl))
        return false;
    if (sameText(key, actUpdateZBS) || sameText(key, actExportTBS) || sameText(key, actExportZBS))
        return Utils::is2006SeriesID(m_bid) ? QVariant(false) : QVariant();
    if (sameText(key, "VDQ_ZTB"))
        return Utils::is2009SeriesID(m_bid) ? QVariant(true) : QVariant();
    // This query has a side effect: the refusal shows a message, so asking for the key can open a
    // dialog.
    if (sameText(key, c_sCustomEbiddingQueryCheck) && m_bid->interfaceStandard() != c_s18NewInterface2021 &&
        Utils::isHasNewInterFaceJob(m_bid)) {
        TXRBMessageBox::tip("当前项目含有装配式工程、修缮工程或者轨道工程，暂不支持电子标接口导出！");
        return false;
    }
    return {};
}

void KPFDorvaUnifiedNavWorkSpaceFrameExtension::customizeAction(IZKRActionContainer* actions)
{
    if (!m_bid || !actions)
        return;
    // canExportFilingInterface dereferences the bid, so it must stay behind the null test above.
    // For a cost-index bid it agrees through its 2018-series test alone, so the index action
    // appears just for index bids of that series.
    const bool isIndexBid = Utils::is18Index(m_bid->model());
    if (m_bid->pricingMode() == PricingMode::BQ && canExportFilingInterface()) {
        // Both actions have the one name: a bid offers the one or the other.
        if (isIndexBid) {
            m_exportAction = actions->add(kExportAction, "导出指标接口", ":/Icons/exportZBS.png");
            m_exportAction->setWork(this, &KPFDorvaUnifiedNavWorkSpaceFrameExtension::onActEBiddingIndex);
        } else {
            m_exportAction = actions->add(kExportAction, "导出备案接口", ":/Icons/exportZBS.png");
            m_exportAction->setWork(this, &KPFDorvaUnifiedNavWorkSpaceFrameExtension::onActEBiddingBA);
        }
    }
    if (Utils::is2018SeriesIDOr2019BQEsti(m_bid)) {
        m_importControlPriceAction = actions->add(kImportControlPrice, "导入控制价", ":/Icons/DorvaImportXMLKZJ.png");
        m_importControlPriceAction->setWork(this, &KPFDorvaUnifiedNavWorkSpaceFrameExtension::importControlPrice);
    }
    // Both directions are created whatever the role of the bid is; customizeToolBar shows the one
    // that fits.
    if (m_bid->pricingMode() == PricingMode::BQ && m_bid->projectType() == c_nKPFProjType &&
        m_bid->interfaceStandard() == c_s18NewInterface2021) {
        m_transferBidderToOwnerAction =
            actions->add(kTransferBidderToOwner, "转为招标文件", "://Icons/TransferBidderToOwner.png");
        m_transferBidderToOwnerAction->setWork(
            this, &KPFDorvaUnifiedNavWorkSpaceFrameExtension::onTransferBidderToOwnerExecute);
        m_transferOwnerToBidderAction =
            actions->add(kTransferOwnerToBidder, "转为投标文件", "://Icons/TransferOwnerToBidder.png");
        m_transferOwnerToBidderAction->setWork(
            this, &KPFDorvaUnifiedNavWorkSpaceFrameExtension::onTransferOwnerToBidderExecute);
    }
    if (ZKRAction* hostExport = actions->find(actExportZBS); hostExport && isIndexBid)
        hostExport->setVisible(false);
}

void KPFDorvaUnifiedNavWorkSpaceFrameExtension::customizeToolBar(IZKRToolBar* toolBar)
{
    if (!toolBar)
        return;
    // The action members are still null where customizeAction found that the bid does not qualify,
    // so each group is added together with its action or not at all.
    if (m_exportAction) {
        toolBar->addGroup("VDQ_ZBF", "备案接口");
        toolBar->addAction("VDQ_ZBF", m_exportAction->objectName(), ZKRButtonKind::Large);
    }
    // The group test keeps the button from being added a second time.
    if (m_importControlPriceAction && Utils::isTBFileService(m_bid) &&
        !toolBar->hasActionInGroup(kControlPriceGroup, kImportControlPrice)) {
        toolBar->addGroup(kControlPriceGroup, "控制价");
        toolBar->addAction(kControlPriceGroup, kImportControlPrice, ZKRButtonKind::Large);
    }
    // The owner's copy turns into the bidder's, and the bidder's into the owner's.
    const ProductRole role = m_bid ? m_bid->productRole() : ProductRole::None;
    // Stays null for other roles, and also where customizeAction created no conversions; either
    // way no file group is added here.
    const ZKRAction* conversion = role == ProductRole::Owner    ? m_transferOwnerToBidderAction
                                  : role == ProductRole::Bidder ? m_transferBidderToOwnerAction
                                                                : nullptr;
    if (conversion) {
        toolBar->addGroup(kFileMenu, "文件");
        toolBar->addAction(kFileMenu, conversion->objectName(), ZKRButtonKind::Large, kConversionAnchor);
    }
}

void KPFDorvaUnifiedNavWorkSpaceFrameExtension::importControlPrice()
{
    KPFDorvaImportKZJEBidingForm::execute(getFrame(), uiService());
}

bool KPFDorvaUnifiedNavWorkSpaceFrameExtension::canExportFilingInterface() const
{
    // The order decides: a 2018-series bid is accepted before the other tests are asked, so having
    // been filed before does not matter for it.
    if (Utils::is2018SeriesID(m_bid))
        return true;
    if (Utils::isAVTJYMethod(m_bid) && Utils::is2006SeriesID(m_bid))
        return false;
    // Here the bid's own node is tested; checkStructure later asks the same of the unit nodes. A
    // missing bid node does not count as filed before.
    if (!Utils::is18Index(m_bid->model()))
        return !wasFiledBefore(m_bid->model().table(ptnBidNode).locate(pfnNodeType, int(NodeType::Bid)));
    return false;
}

QString KPFDorvaUnifiedNavWorkSpaceFrameExtension::checkStructure() const
{
    // The bid must not be null here; runExport tests that first. The first rule that fails
    // supplies the message, so the later ones are not reported.
    const WLXRecordList units = unitNodes(*m_bid);
    if (units.isEmpty())
        return "必须至少包含一个单位工程才能生成备案";
    const bool is2018 = Utils::is2018SeriesID(m_bid);
    if (!is2018 && std::any_of(units.begin(), units.end(), wasFiledBefore))
        return "项目中存在从历史版本升级上来的单位工程,升级的单位工程将不支持导出备案功能！";
    // Has to come before the section test, which dereferences the job of every unit node.
    if (std::any_of(units.begin(), units.end(), [this](const WLXRecord& node) { return !m_bid->job(node.id()); }))
        return "请先新建单位工程！";
    if (!is2018) {
        QStringList names;
        for (const WLXRecord& node : units) {
            // Exactly one level is required, so a job without sections (0) is refused just like
            // one with sub-sections (2). The names are gathered first, so that one message lists
            // every unit project concerned.
            if (sectionLevels(*m_bid->job(node.id())) != 1)
                names << node.asString(pfnNodeName);
        }
        if (!names.isEmpty())
            return QString("单位工程[%1]有且只能有一级分部，否则不能生成！").arg(names.join("、"));
    }
    if (!std::all_of(units.begin(), units.end(),
                     [](const WLXRecord& node) { return levelOf(node) == kUnitLevelOfThreeLevels; }))
        return "按照GB/T "
               "50841-2013建设工程分类标准，备案工程需按三级项目结构建立项目工程，请调整项目结构类型为三级项目："
               "建设项目工程、单项工程、单位工程。";
    return {};
}

void KPFDorvaUnifiedNavWorkSpaceFrameExtension::onActEBiddingBA()
{
    runExport(Mode::Filing);
}

void KPFDorvaUnifiedNavWorkSpaceFrameExtension::onActEBiddingIndex()
{
    runExport(Mode::CostIndex);
}

void KPFDorvaUnifiedNavWorkSpaceFrameExtension::runExport(Mode mode)
{
    if (!m_bid)
        return;
    // The plugin's own conditions apply to the filing export; a cost-index export goes straight on
    // to the checks below.
    if (mode == Mode::Filing) {
        if (QString message; !KPFDorvaQueryCanExportEbiddingFilePlugin(m_bid).queryCanExport(message)) {
            TXRBMessageBox::tip(message);
            return;
        }
    }
    // Both conditions share one message. endsWith compares case by default, so a path ending in
    // ".KPF" is refused as well.
    if (m_bid->isModified() || !m_bid->filePath().endsWith(kBidExtension)) {
        TXRBMessageBox::tip("导出前请先保存文件！");
        return;
    }
    if (const QString refusal = checkStructure(); !refusal.isEmpty()) {
        TXRBMessageBox::tip(refusal);
        return;
    }
    // Another role ends the export without a message.
    const ProductRole role = m_bid->productRole();
    if (role != ProductRole::Owner && role != ProductRole::Bidder)
        return;

    auto& ebidding = m_bid->service<KPFEBiddingService>();
    try {
        // The mode is set before the generator is installed and the export runs. When an exception
        // leaves the block, the scope is destroyed before the handler starts, so the flag is
        // already cleared while the error is shown.
        const KPFEBidModeScope exportMode(m_bid,
                                          mode == Mode::Filing ? &Utils::setIsBAEbidding : &Utils::setIsIndexEbidding);
        setInterfaceFileExtXml();
        // Ownership of the generator passes to the e-bidding service. It is installed for this
        // combination of series and tax method alone; other bids keep what the service already
        // uses.
        if (Utils::is2006SeriesID(m_bid) && m_bid->taxMethod() == TaxMethod::BusinessTax)
            ebidding.setFileGenerator(std::make_unique<KPFDorvaBAEBiddingFileGenerateService>(m_bid));
        exportEBiddingFile(*uiService(), getFrame());
    } catch (const std::exception& failure) {
        // A generator that never ran must not serve the next export.
        ebidding.setFileGenerator(nullptr);
        TXRBMessageBox::error(QString::fromUtf8(failure.what()));
    }
}

void KPFDorvaUnifiedNavWorkSpaceFrameExtension::onTransferBidderToOwnerExecute()
{
    runTransfer<KPFDorvaTransferBidderToOwnerExcutor>();
}

void KPFDorvaUnifiedNavWorkSpaceFrameExtension::onTransferOwnerToBidderExecute()
{
    runTransfer<KPFDorvaTransferOwnerToBidderExcutor>();
}

// Defined in the source file, so it can be instantiated only here, as the two slots above do. An
// executor must accept a null first argument, the UI service and the bid, and offer execute().
template<class Executor>
void KPFDorvaUnifiedNavWorkSpaceFrameExtension::runTransfer()
{
    if (!m_bid)
        return;
    // The copy is made of the saved file.
    if (m_bid->isModified() || !m_bid->filePath().endsWith(kBidExtension)) {
        TXRBMessageBox::tip("转换前请先保存文件！");
        return;
    }
    Executor(nullptr, uiService(), m_bid).execute();
}

void KPFDorvaUnifiedNavWorkSpaceFrameExtension::setInterfaceFileExtXml() const
{
    // Sets the extension for owner, owner estimate and bidder documents together, so the role of
    // the bid need not be tested.
    const WLXPropTable option = m_bid->bidOption();
    for (const char* field :
         {pfnOwnerDocumentDefaultExt, pfnOwnerEstimateDocumentDefaultExt, pfnBidderDocumentDefaultExt})
        option.setAsString(field, "xml");
}
