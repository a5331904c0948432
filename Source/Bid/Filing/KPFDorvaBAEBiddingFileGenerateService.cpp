/*
 * Produces the filing file of a bid from a temporary copy whose unit projects have been switched
 * to the filing templates, so that the user's project keeps its own. The export saves the bid,
 * copies and opens its file, changes the templates unit by unit, lets the base class generate from
 * the copy, and then closes and deletes it. When the copying fails or a unit cannot be switched,
 * the export still goes on and a warning follows. The template work for one unit lies in a class
 * of its own, which keeps the ratios that must survive the loading of a template.
 */
#include "Source/Bid/Filing/KPFDorvaBAEBiddingFileGenerateService.h"

#include "Host/Base/KPFFiles.h"
#include "Host/Features/Fees/KPFTemplateService.h"

#include <QDebug>
#include <QFile>
#include <QTemporaryDir>

namespace {

using Utils = KPFDorvaUtils;

constexpr char kFiledBefore[] = "BeiAn";
constexpr char kAllFeeTemplates[] = "IsNewAllFee";
constexpr char kTemplateKind[] = "JobTplType";
constexpr char kCopyName[] = "BAEbidng.KPF5";

/// The kind of templates that a unit project was set up with.
constexpr int kFilingTemplateTypes[] = {1, 2, 4, 5, 6, 7, 16, 17};
constexpr int kUnfiledTemplateType = 3;
constexpr int kFilingJobTemplateKind = 2;
/// The two kinds whose unit-price templates the authority publishes for Tongling and Wuhu.
constexpr int kTonglingWuhuTypes[] = {4, 7};

/// Overhead, profit and the risk share are the bidder's own figures; the filing template only brings their bases.
constexpr int kPreservedTemplateKinds[] = {600, 700, 1000};
/// Fees whose ratios the user set, and which the filing fee file must not reset.
constexpr int kPreservedSummaryKinds[] = {802, 805, 809, 804, 816, 814, 826, 801, 895, 900};

WLXPropTable firstOption(const WLXModel& model)
{
    return model.findTable(ptnOption);
}

// Gives 0 when the option table lacks the field. That passes isApplicable, which rules out only
// type 3, but not needsFilingTemplates, which wants a listed type.
int jobTemplateType(const WLXModel& model)
{
    const WLXPropTable option = firstOption(model);
    return option.hasField(pfnJobTplTypeID) ? option.asInteger(pfnJobTplTypeID) : 0;
}

/// Clears and sets the filing flag around a save, so that the user's file never holds it.
void saveWithoutFilingFlag(IKPFBidService& bid)
{
    // The earlier state is put back on both ways out, and a failed save is still reported to the
    // caller.
    const bool wasOn = Utils::isBAEbidding(&bid);
    Utils::setIsBAEbidding(&bid, false);
    try {
        bid.save(bid.filePath());
    } catch (...) {
        Utils::setIsBAEbidding(&bid, wasOn);
        throw;
    }
    Utils::setIsBAEbidding(&bid, wasOn);
}

} // namespace

KPFDorvaBAEBiddingFileGenerateService::KPFDorvaBAEBiddingFileGenerateService(IKPFBidService* bid)
    : KPFEBiddingFileGenerateService(*bid), m_bid(bid)
{
}

KPFDorvaBAEBiddingFileGenerateService::~KPFDorvaBAEBiddingFileGenerateService() = default;

QString KPFDorvaBAEBiddingFileGenerateService::execute(IZKRUIService* uiService, QWidget* parent,
                                                       const KPFEBidCompletion& complete)
{
    QString folder;
    try {
        // Preparation stands inside the try block too, so a copy that was made but could not be
        // opened is also cleared away.
        prepareTempProject();
        folder = KPFEBiddingFileGenerateService::execute(uiService, parent, complete);
    } catch (...) {
        finishTempProject();
        throw;
    }
    finishTempProject();
    // An empty folder gets no warning. The fallback mark is still there at this point, as
    // finishTempProject leaves it alone.
    if (!folder.isEmpty())
        warnIfFellBack();
    return folder;
}

// Wants business tax, a template type other than 3 and a root node not marked as filed. Otherwise
// the export runs on the bid itself, which does not count as a fallback.
bool KPFDorvaBAEBiddingFileGenerateService::isApplicable() const
{
    const IKPFBidService& bid = projectService();
    return bid.taxMethod() == TaxMethod::BusinessTax && jobTemplateType(bid.model()) != kUnfiledTemplateType &&
           !wasFiledBefore(bid.rootNode());
}

void KPFDorvaBAEBiddingFileGenerateService::prepareTempProject()
{
    // Cleared first, so that a fallback in an earlier export does not cause a warning in this one.
    m_fellBack = false;
    if (!isApplicable())
        return;
    m_tempFolder = std::make_unique<QTemporaryDir>();
    const QString copyPath = m_tempFolder->filePath(kCopyName);
    // The copy is taken from the file on disk, so edits not yet saved would be missing from it.
    saveWithoutFilingFlag(*m_bid);
    if (!m_tempFolder->isValid() || !QFile::copy(m_bid->filePath(), copyPath)) {
        // The project service has not been switched yet, so the base class goes on to export the
        // user's own bid.
        m_fellBack = true;
        return;
    }
    if (IKPFBidService* copy = openTempProject(copyPath))
        replaceUnitTemplates(*copy);
    else
        m_fellBack = true;
}

IKPFBidService* KPFDorvaBAEBiddingFileGenerateService::openTempProject(const QString& path)
{
    // The copy is a project of its own, with the edition's plug-ins of its own; a failure passes on.
    m_tempProject = IKPFBidService::open(m_bid->context(), path);
    // Only the running export and its copy are in the filing mode, never a file that the user keeps.
    Utils::setIsBAEbidding(m_tempProject.get(), true);
    // The pointer is valid only until finishTempProject; m_tempProject keeps the ownership.
    return m_tempProject.get();
}

void KPFDorvaBAEBiddingFileGenerateService::replaceUnitTemplates(IKPFBidService& copy)
{
    // From here on the base class generates from the copy, until finishTempProject points it back
    // at the bid.
    setProjectService(copy);
    for (IKPFJobService* job : copy.jobs()) {
        if (!needsFilingTemplates(job))
            continue;
        try {
            // Each unit has its own transaction. If replacing fails, commit is not reached, the
            // fallback is noted and the next unit still gets its turn.
            WLXTransactionGuard transaction(job->model());
            KPFDorvaBAEbidingReplaceTempletSerive(job).replaceTemplet();
            transaction.commit();
        } catch (const std::exception& failure) {
            qDebug() << "filing templates not applied to unit" << job->bidNode().id() << failure.what();
            m_fellBack = true;
        }
    }
}

// Serves both the bid's root node and a unit's option record. A null row or a missing field counts
// as not filed, and the mark is a number compared with 1 within a tiny tolerance.
bool KPFDorvaBAEBiddingFileGenerateService::wasFiledBefore(const WLXRecord& row)
{
    return row && row.hasField(kFiledBefore) && sameValue(row.asFloat(kFiledBefore), 1, 1e-12);
}

// Type 6 qualifies, while 3, 8 and 0 do not. A listed type is still refused when the unit is
// marked as filed or has the kAllFeeTemplates option set.
bool KPFDorvaBAEBiddingFileGenerateService::needsFilingTemplates(const IKPFJobService* job)
{
    if (!job)
        return false;
    const WLXPropTable option = job->option();
    const int type = jobTemplateType(job->model());
    if (type == kUnfiledTemplateType || !isOneOf(type, kFilingTemplateTypes))
        return false;
    if (wasFiledBefore(option.record()))
        return false;
    return !(option.hasField(kAllFeeTemplates) && option.asBoolean(kAllFeeTemplates));
}

void KPFDorvaBAEBiddingFileGenerateService::finishTempProject()
{
    // The service must point back at the bid before the copy it refers to is destroyed, and the
    // copy is closed before its folder is removed. When nothing was prepared, these steps have
    // nothing to undo.
    setProjectService(*m_bid);
    m_tempProject.reset();
    if (m_tempFolder)
        m_tempFolder->remove();
    m_tempFolder.reset();
}

void KPFDorvaBAEBiddingFileGenerateService::warnIfFellBack() const
{
    if (m_fellBack)
        TXRBMessageBox::warn(
            "备案模板未能全部应用，部分单位工程的备案文件按工程自身的单价构成和费用文件生成，请核对。");
}

// The root ends with a backslash, so the relative paths below must not begin with one.
KPFDorvaBAEbidingReplaceTempletSerive::KPFDorvaBAEbidingReplaceTempletSerive(IKPFJobService* job)
    : m_job(job), m_option(job->option()),
      m_templateRoot(job->service<IKPFTemplateService>().configurationFolder() + '\\'),
      m_jobTemplateType(jobTemplateType(job->model()))
{
}

void KPFDorvaBAEbidingReplaceTempletSerive::replaceTemplet()
{
    // The state and the update guard span both replacements and the new template kind. An
    // exception in any of them leaves before the commit and reaches replaceUnitTemplates.
    const KPFOperationScope state(*m_job, OperationState::SwitchTemplates);
    WLXUpdateGuard update(m_job->model());
    replaceUnitPriceTemplates();
    replaceLabourAdjustFeeFiles();
    if (m_option.hasField(kTemplateKind))
        m_option.setAsInteger(kTemplateKind, kFilingJobTemplateKind);
    update.commit();
}

void KPFDorvaBAEbidingReplaceTempletSerive::replaceUnitPriceTemplates()
{
    // Types 4 and 7 use the folder for Tongling and Wuhu, the others the general one.
    const QString folder = isOneOf(m_jobTemplateType, kTonglingWuhuTypes) ? "清单计价\\单价构成\\备案\\铜陵、芜湖地区\\"
                                                                          : "清单计价\\单价构成\\备案\\通用地区\\";
    const WLXTable templates = m_job->model().findTable(ptnGrossRateTempletDict);
    if (!templates.hasField(pfnIsProtected) || !templates.hasField(pfnTplFileName))
        return;
    // A project that cannot hide its templates shows them all.
    const bool canHide = templates.hasField(pfnVisible);
    for (const WLXRecord& feeTemplate : templates.records()) {
        // Only protected templates are replaced, and hidden ones are skipped where the project can
        // hide them.
        if ((canHide && !feeTemplate.asBoolean(pfnVisible)) || !feeTemplate.asBoolean(pfnIsProtected))
            continue;
        const QStringList pieces = feeTemplate.asString(pfnTplFileName).split('\\');
        // A name without its folder cannot be found among the filing templates.
        if (pieces.size() < 2)
            continue;
        // Keeps the last folder and the file name and moves them under the filing folder: "A\B\C"
        // contributes "B\C". A template without a counterpart there stays as it is.
        const QString path = translated(m_templateRoot + folder + pieces.mid(pieces.size() - 2).join('\\'));
        if (!fileExists(path))
            continue;
        const WLXTable details = feeTemplate.asTable(pfnTempletDetail);
        // Emptied for each template, so that one template's ratios cannot slip into the next. The
        // ratios have to be read before the load below, which brings new rows.
        m_templateRatios.clear();
        for (const WLXRecord& row : details.records()) {
            if (isOneOf(row.asInteger(pfnGrossRateTypeID), kPreservedTemplateKinds))
                m_templateRatios[row.asInteger(pfnGrossRateTypeID)] = row.asFloat(pfnCostRatio);
        }
        m_job->service<IKPFTemplateService>().loadGrossRateTemplate(path, feeTemplate);
        feeTemplate.setAsString(pfnTplFileName, path);
        for (const WLXRecord& row : details.records()) {
            // If kind 600 stood at 12.5 and the filing template brings 10, it returns to 12.5. A
            // kept kind that the old template did not have is set to 0. With several rows of one
            // kind, the last ratio read goes to them all.
            if (const int type = row.asInteger(pfnGrossRateTypeID); isOneOf(type, kPreservedTemplateKinds))
                row.setAsFloat(pfnCostRatio, m_templateRatios.value(type, 0));
        }
    }
}

void KPFDorvaBAEbidingReplaceTempletSerive::replaceLabourAdjustFeeFiles()
{
    const WLXTable optionEx = m_job->model().findTable(ptnOptionEx);
    if (!optionEx.first())
        return;
    QString name = extractFileName(optionEx.first().asString(pfnSummaryTplFileName));
    // The ending is taken off here and added again for the path, so a stored name with or without
    // it leads to the same file.
    if (name.endsWith(FY))
        name.chop(int(qstrlen(FY)));
    const QString path = translated(m_templateRoot + "清单计价\\费用文件\\2013人工费调整-备案\\" + name + FY);
    m_summaryRatios.clear();
    // Without a matching filing file the unit keeps its present fee file and ratios.
    if (!fileExists(path))
        return;
    const WLXTable summary = m_job->model().table(ptnSummary);
    for (const WLXRecord& row : summary.records()) {
        // Collected before loadSummaryTemplate, since afterwards the table holds the ratios of the
        // filing file.
        if (isOneOf(row.asInteger(pfnGrossRateTypeID), kPreservedSummaryKinds))
            m_summaryRatios[row.asInteger(pfnGrossRateTypeID)] = row.asFloat(pfnCostRatio);
    }
    m_job->service<IKPFTemplateService>().loadSummaryTemplate(path);
    for (const WLXRecord& row : summary.records()) {
        // Restores by kind and not by row, so the filing file may order its rows differently. A
        // listed kind that was absent before becomes 0, and kinds not listed keep what the file
        // brought.
        if (const int type = row.asInteger(pfnGrossRateTypeID); isOneOf(type, kPreservedSummaryKinds))
            row.setAsFloat(pfnCostRatio, m_summaryRatios.value(type, 0));
    }
}

QString KPFDorvaBAEbidingReplaceTempletSerive::translated(const QString& path) const
{
    return resolvePath(path);
}
