#include "Source/Import/Filing/KPFDorvaNewBidByBAXml.h"

#include "Host/Base/KPFExprTokens.h"
#include "Host/Features/Fees/KPFRatioFilesService.h"
#include "Source/Entry/Common/KPFDorvaHookSet.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"
#include "Source/Import/Composition/KPFDorvaImportXMLDataHandler.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>

namespace {

constexpr char kFailure[] = "目前仅支持导入2018计价规范工程备案文件，请重新导入！";
constexpr char kSite[] = "GCSZD";
constexpr int kLawFeeWithBase = 802;

/// Takes the hooks out of the bid's lists however the file's reading ends, so that none outlives the object.
struct HookGuard
{
    ~HookGuard() { hooks.clear(); }
    KPFDorvaHookSet hooks;
};

/// Ends the progress form on every way out.
struct ProgressGuard
{
    explicit ProgressGuard(IKPFProgressForm* progress) : progress(progress)
    {
        if (progress) {
            progress->BeginProgressForm("正在新建");
            progress->UpdateProgressForm("正在新建", 1);
        }
    }
    ~ProgressGuard()
    {
        if (progress)
            progress->EndProgressForm();
    }
    IKPFProgressForm* progress;
};

/// The law fees and tax of the file: the ratios, and for the fee with a base of its own that amount.
void importLawFees(const WLXModel& source, const WLXModel& project)
{
    const WLXTable summary = project.findTable(ptnSummary);
    const WLXTable fees = source.findTable("LawfeeAndTaxItem");
    if (!summary || !fees || !fees.hasField(pfnGrossRateTypeID))
        return;
    for (const WLXRecord& fee : fees.records()) {
        if (fee.isNull(pfnGrossRateTypeID))
            continue;
        const WLXRecord line = summary.locate(pfnGrossRateTypeID, fee.value(pfnGrossRateTypeID));
        if (!line)
            continue;
        if (fee.asInteger(pfnGrossRateTypeID) != kLawFeeWithBase) {
            line.setAsFloat(pfnCostRatio, fee.asFloat(pfnCostRatio));
            continue;
        }
        if (fee.asFloat(pfnCostRatio) != 0)
            line.setAsFloat(pfnCostRatio, fee.asFloat(pfnCostRatio));
        if (fee.asFloat(pfnAmount) != 0)
            line.setExpression(pfnBaseAmount, floatToStr(fee.asFloat(pfnAmount)));
    }
}

/// The unit's location as the file's node gives it. Nothing when the unit or its node lacks one.
void importLocation(IKPFJobService& job, const WLXModel& bid, int nodeID)
{
    const WLXRecord condition = job.service<IKPFRatioFilesService>().condition(kSite);
    const WLXTable nodes = bid.findTable(ptnBidNode);
    const WLXRecord node = nodes ? nodes.findByID(nodeID) : WLXRecord();
    if (condition && node && node.hasField(kSite))
        condition.setAsInteger(pfnContent, node.asInteger(kSite));
}

} // namespace

bool KPFDorvaNewBidByBAXml::createBidFromFilingFile(const QString& path)
{
    m_incomplete.clear();
    if (buildFromFilingFile(path)) {
        if (!m_copyFailure.isEmpty())
            TXRBMessageBox::warn(m_copyFailure);
        if (!m_incomplete.isEmpty())
            TXRBMessageBox::warn("工程已导入，但以下子目的人材机未能导入，请核对：\n" + m_incomplete.join('\n'));
        return true;
    }
    // Told once the progress form is gone, so that nothing covers the message; the file that was refused stands
    // beside it, so that the user knows which one to choose again.
    TXRBMessageBox::tip(QString("%1\n文件：%2").arg(kFailure, QFileInfo(path).fileName()));
    return false;
}

bool KPFDorvaNewBidByBAXml::buildFromFilingFile(const QString& path)
{
    const ProgressGuard progress(m_progress);
    try {
        auto& lists = m_bid->plugin<IKPFBidBDSBuildServicePlugin>();
        // Armed before the first hook goes in: a failure on the way cannot leave one behind.
        HookGuard guard;
        guard.hooks.lend<IKPFBeforeBDS2KPFTransferPlugin>(lists, this);
        guard.hooks.lend<IKPFAfterBDS2KPFTransferPlugin>(lists, this);
        guard.hooks.lend<IKPFAfterExecuteBDSTransferPlugin>(lists, this);
        if (m_wizard) {
            auto& wizardLists = m_wizard->plugin<IKPFNewBidWizardServicePlugin>();
            guard.hooks.lend<IKPFQueryNewJobWizardNodePlugin>(wizardLists, this);
            guard.hooks.lend<IKPFspecialDealWithNewJobWizardInfoPlugin>(wizardLists, this);
        }
        guard.hooks.lend<IKPFAfterBuildBidStructurePlugin>(lists, this);
        KPFDorvaUtils::setIsBAEbidding(m_bid, true);
        // The filing mode is for this run only, however it ends.
        const auto leaveFilingMode = qScopeGuard([&] { KPFDorvaUtils::setIsBAEbidding(m_bid, false); });
        runFilingTransfer(path);
        return true;
    } catch (const KPFException& failure) {
        // What the file or the project could not take gets the one message of the caller; running out of memory or
        // a fault of the program goes on to whoever shows it, once everything above is undone.
        qWarning().noquote() << "filing import refused:" << failure.message();
    }
    return false;
}

void KPFDorvaNewBidByBAXml::runFilingTransfer(const QString& path)
{
    KPFDorvaBAXML2BidBDSTransfer transfer(*m_bid);
    transfer.setDefNormDBID(defaultNormDBID(*m_bid));
    transfer.setProcessFrom(m_progress);
    transfer.setWizard(m_wizard);
    transfer.getAfterAddNodePluginContainer().push_back(this);
    transfer.execute(path, *m_bid);
    saveTransferResult(path);
}

void KPFDorvaNewBidByBAXml::saveTransferResult(const QString& path)
{
    const QString target = m_wizard ? m_wizard->getNewBidWizardInfo()->getProjectPath() : QString();
    if (target.isEmpty())
        return;
    // The filing mode is this run's: the saved bid must not reopen in it.
    KPFDorvaUtils::setIsBAEbidding(m_bid, false);
    const auto backInFilingMode = qScopeGuard([&] { KPFDorvaUtils::setIsBAEbidding(m_bid, true); });
    m_bid->save(target);
    // The authority's file is kept with the bid it was made of; a copy already there stays.
    if (const QString copy = targetPath(path, extractFilePath(target));
        !fileExists(copy) && !QFile::copy(resolvePath(path), resolvePath(copy)))
        m_copyFailure = QString("项目已新建，但备案文件未能复制到“%1”，请自行保存一份。")
                            .arg(QDir::toNativeSeparators(resolvePath(copy)));
}

QString KPFDorvaNewBidByBAXml::targetPath(QString path, QString folder)
{
    path.replace('/', '\\');
    folder.replace('/', '\\');
    if (!folder.endsWith('\\'))
        folder += '\\';
    return folder + path.mid(path.lastIndexOf('\\') + 1);
}

void KPFDorvaNewBidByBAXml::beforeBDS2KPFTransfer(IKPFJobService* job, const WLXModel& unit)
{
    remapCostBase(unit, job->model());
}

void KPFDorvaNewBidByBAXml::remapCostBase(const WLXModel& source, const WLXModel& project)
{
    const WLXTable measures = source.findTable(ptnCSXMMeasureItem);
    if (!measures || !project.findTable(ptnCSXMFormulaEstiItem) || !measures.hasField("_BaseAmountValue") ||
        !measures.hasField(pfn_BaseAmount))
        return;
    QStringList bases;
    QStringList codes;
    for (const WLXRecord& row : source.findTable("CostBaseMapping").records()) {
        if (sameText(row.asString("TableKind"), "MeasureTable")) {
            bases << row.asString("CostBase");
            codes << row.asString("CostCode");
        }
    }
    static const QRegularExpression kChinese(QStringLiteral("[\\x{4e00}-\\x{9fa5}]+"));
    for (const WLXRecord& measure : measures.records()) {
        const QString written = measure.asString("_BaseAmountValue");
        QString expression = written;
        if (kChinese.match(expression).hasMatch())
            expression = KPFExprReplacer::replaceVar(expression, bases, codes);
        // A base that names anything but the project's cost codes keeps the measure's old base; the text goes to its
        // remark.
        const QStringList names = KPFExprVarsParser::parseExpression(expression);
        const bool isValid =
            std::all_of(names.begin(), names.end(), [&](const QString& name) { return project.hasMacro(name); });
        if (!isValid) {
            measure.setAsString(pfn_BaseAmountRemark, written);
            expression = measure.asString(pfn_BaseAmount);
        }
        measure.setAsString(pfn_BaseAmount, expression);
    }
}

void KPFDorvaNewBidByBAXml::afterBDS2KPFTransfer(IKPFJobService* job, const WLXModel& unit, const WLXModel& bid,
                                                 int nodeID, IKPFProgressForm* progress)
{
    const WLXTable options = bid.findTable(ptnOption);
    KPFDorvaImportOrigin origin;
    origin.madeByOwnSoftware = options && WLXPropTable(options).asBoolean("IsZKR");
    origin.fromEBidTransfer = false;
    KPFDorvaImportXMLDataHandler composition(progress, origin);
    composition.importPriceComposition(unit, job);
    m_incomplete << composition.incomplete();
    importLawFees(unit, job->model());
    importLocation(*job, bid, nodeID);
}

void KPFDorvaNewBidByBAXml::doAfterExecuteBDSTransfer(IKPFJobService* job)
{
    job->option().setAsBoolean(pfnBQLocked, false);
}

bool KPFDorvaNewBidByBAXml::afterAddNode(const WLXRecord& /*node*/)
{
    return true;
}

IKPFNewJobWizardInfo* KPFDorvaNewBidByBAXml::queryNewJobWizardNode(int /*bqDBID*/, const WLXRecord& unit,
                                                                   const std::vector<IKPFNewJobWizardInfo*>& nodes)
{
    const auto valueOf = [&](const char* field) { return unit.hasField(field) ? unit.asInteger(field) : 0; };
    for (IKPFNewJobWizardInfo* node : nodes) {
        if (node->getBQDBID() == valueOf(pfnBQDBID) && node->getNormDBID() == valueOf(pfnNormDBID))
            return node;
    }
    return nullptr;
}

void KPFDorvaNewBidByBAXml::specialDealWithNewJobWizardInfo(const WLXRecord& unit, IKPFNewJobWizardInfo& info)
{
    // A file that states no trade leaves the node's.
    if (unit.hasField(pfnNormTradeID) && !unit.isNull(pfnNormTradeID))
        info.normTradeID = unit.asInteger(pfnNormTradeID);
}

int KPFDorvaNewBidByBAXml::defaultNormDBID(IKPFBidService& bid)
{
    return defaultNormDBOfStandard(bid.context(), bid.interfaceStandard());
}

void KPFDorvaNewBidByBAXml::doAfterBuildBidStructure(const WLXModel& bid)
{
    WLXPropTable option(bid.findTable(ptnBidOption));
    option.setAsBoolean(pfnIsImportBidFile, false);
    if (option.hasField("IsImportBAFile"))
        option.setAsBoolean("IsImportBAFile", true);
}

KPFDorvaBAXML2BidBDSTransfer::KPFDorvaBAXML2BidBDSTransfer(IKPFBidService& bid)
    : KPFXML2BidBDSTransfer(KPFInterfaceStandard::of(bid.context(), bid.interfaceStandard()))
{
    // The filing files of every series share one configuration beside the ordinary one.
    QString config = KPFInterfaceStandard::of(bid.context(), bid.interfaceStandard()).transferFile;
    m_bidConfig = m_jobConfig =
        config.replace(extractFileName(extractFilePath(config).chopped(1)), "Dorva18清单计价规范_备案");
}

QString KPFDorvaBAXML2BidBDSTransfer::configName(int nodeType) const
{
    return nodeType == 0 || nodeType == 1 ? m_bidConfig : m_jobConfig;
}
