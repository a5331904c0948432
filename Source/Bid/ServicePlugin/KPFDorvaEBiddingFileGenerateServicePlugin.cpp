/*
 * Hooks that steer the export of an e-bid file, from the choice of its folder to the tidying up
 * afterwards. doRegister puts them all on one host, and they answer mainly through reference
 * parameters, which they leave as they came where they have nothing to say. Several branch on
 * isNormalExport, because filing and cost-index exports follow other rules for folders, checks and
 * configuration than an ordinary bid. The hooks hold no state of their own beyond the bid; the
 * omissions told at the end are gathered elsewhere while the file is built.
 */
#include "Source/Bid/ServicePlugin/KPFDorvaEBiddingExportForm.h"
#include "Source/Bid/ServicePlugin/KPFDorvaEBiddingPlugins.h"
#include "Source/Bid/ServicePlugin/KPFDorvaErrMsgBox.h"
#include "Source/Bid/ServicePlugin/KPFDorvaExportOmissions.h"
#include "Source/Entry/Common/KPFDorvaTemplateTransUtils.h"

#include <QDirIterator>
#include <QStandardPaths>

namespace {

using Utils = KPFDorvaUtils;

class KPFDorvaCustomEBiddingExportFormPlugin : public KPFDorvaBidHook<IKPFCustomEBiddingExportFormPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void doCustomEBiddingExportForm(QString& folder, KPFExportFileList& files, bool& accepted, bool& handled,
                                    QWidget* parent, IZKRUIService* uiService, KPFBidType bidType) override
    {
        // Set before either path is taken, so that a cancelled choice counts as handled too;
        // cancelling is reported through accepted alone.
        handled = true;
        // The form with its file types and cities is for normal exports; a filing or cost-index
        // export asks for a folder and nothing else.
        if (!isNormalExport(m_bid)) {
            accepted = chooseFolder(folder, files, bidType);
            return;
        }
        KPFDorvaEBiddingExportForm form(m_bid, parent, uiService, bidType);
        form.initForm();
        form.createFileTypeBoxes(files);
        KPFCustomTitleDialog dialog(parent);
        dialog.addDialog(&form);
        dialog.setFixedSize(480, 370);
        accepted = dialog.dialogExec() == QDialog::Accepted;
        // The choices reach the caller on acceptance alone, so a cancelled form leaves folder and
        // files as they were.
        if (accepted)
            form.writeBack(folder, files);
    }

private:
    static bool chooseFolder(QString& folder, KPFExportFileList& files, KPFBidType bidType)
    {
        const QString chosen =
            IKPFPrompt::current().chooseFile({KPFFileRequest::Kind::Folder,
                                              "浏览文件夹",
                                              QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
                                              {}});
        // No folder chosen means cancelled, and the method returns before it touches either
        // output.
        if (chosen.isEmpty())
            return false;
        folder = chosen;
        // For a tender exactly the control price entry ends up ticked, since the loop also clears
        // the ticks of the others. For other bid types the ticks stay as they came.
        if (bidType == KPFBidType::Tender) {
            for (KPFExportFile& file : files)
                file.isChecked = file.name == kControlPriceFileEntry;
        }
        return true;
    }
};

// Narrows the rows of project information and terms that are checked before an owner's export;
// other roles keep both filters.
class KPFDorvaQueryCustomEBiddingBidCheckSqlPlugin : public KPFDorvaBidHook<IKPFQueryCustomEBiddingBidCheckSqlPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void queryBidCheckSql(QString& infoFilter, QString& termsFilter) override
    {
        if (m_bid->productRole() != ProductRole::Owner)
            return;
        // A normal export narrows the information alone and returns before termsFilter is
        // replaced.
        if (isNormalExport(m_bid)) {
            infoFilter = "code in ['Owner', 'Consultants', 'OwnerLegal', 'ConsultantsLegal', 'EstablishPerson', "
                         "'Reviewer', 'BidTime', 'ReviewDate', 'ProjectOwner']";
            return;
        }
        // What is not a filing goes by the rows' own flags. A filing under a standard of neither
        // series leaves through the last branch with both filters unchanged.
        if (!Utils::isBAEbidding(m_bid))
            infoFilter = "Visible and Required";
        else if (Utils::is2006SeriesID(m_bid))
            infoFilter = "code in ['Owner', 'OwnerDeputation', 'OwnerAgency', 'OwnerAgencyDeputation', "
                         "'ProjectOwner', 'EstablishPerson', 'Reviewer', 'BidTime']";
        else if (Utils::is2018SeriesID(m_bid))
            infoFilter = "code in ['Owner', 'ProjectOwner']";
        else
            return;
        // A condition that no row meets, so none of the terms is checked for these exports.
        termsFilter = "false";
    }
};

class KPFDorvaEBiddingQueryNeedCheckFramePlugin : public KPFDorvaBidHook<IKPFEBiddingQueryNeedCheckFramePlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void queryNeedCheckFrame(bool& checksBQ, bool& checksPrices, bool& checksNorms) override
    {
        // Prices and norms go unchecked for every role, the bill of quantities for a bidder alone;
        // an owner keeps the value that checksBQ came with.
        checksPrices = checksNorms = false;
        if (m_bid->productRole() == ProductRole::Bidder)
            checksBQ = false;
    }
};

class KPFDorvaReSetRegionTransCfgFilePlugin : public KPFDorvaBidHook<IKPFReSetRegionTransCfgFilePlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void reSetRegionTransCfgFile(QString& path) override
    {
        if (Utils::is2006SeriesID(m_bid)) {
            loadFilingDataTemplate(path);
        } else if (Utils::is2018SeriesIDOr2019BQEsti(m_bid)) {
            // A normal export takes the city's variant. Otherwise the folder that holds the file
            // is swapped: for "x/Old/a.WLX" the path is "x/Old/", chopping the slash makes "Old"
            // its last part, and that name gives way to the filing or index folder.
            if (isNormalExport(m_bid))
                path = cityVariant(m_bid, path);
            else
                path.replace(extractFileName(extractFilePath(path).chopped(1)),
                             Utils::isBAEbidding(m_bid) ? "Dorva18清单计价规范_备案" : "Dorva18清单计价规范_指标");
        }
    }

private:
    void loadFilingDataTemplate(QString& path) const
    {
        const QString region = KPFInstallPathUtils::getJOVRegionPath(m_bid->context());
        // The blank before the extension belongs to the name.
        const QString configFile = region + "EBidding\\Dorva06清单计价规范_备案\\06备案配置 .WLX";
        // Here and at each later miss the method returns without a word, and the path that came in
        // stays in force.
        if (!fileExists(configFile))
            return;
        const WLXModel config = KPFShareWLXUtils::loadWLXModel(configFile);
        const WLXTable templates = config.findTable("DataTplDict");
        const int templateType = WLXPropTable(m_bid->model().findTable(ptnOption)).asInteger(pfnJobTplTypeID);
        const int taxMethod = int(m_bid->taxMethod());
        // The exact pair of template type and tax method comes first. The fallback is the default
        // row of the same tax method, so a template of another tax method is not taken.
        WLXRecord row =
            templates.locateEx(wlxFilter("(JobTplTypeID = %1) and (TaxMethod = %2)", templateType, taxMethod));
        if (!row)
            row = templates.locateEx(wlxFilter("Default and (TaxMethod = %1)", taxMethod));
        if (!row)
            return;
        // The three parts are joined without separators, so the row's file name acts as a folder
        // and must end in a separator itself. The result counts only if such a file exists.
        if (const QString candidate = region + row.asString(pfnFileName) + extractFileName(path); fileExists(candidate))
            path = candidate;
    }
};

class KPFDorvaQueryCanGenerateEBiddingFilePlugin : public KPFDorvaBidHook<IKPFQueryCanGenerateEBiddingFilePlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void queryCanGenerate(bool& mayGenerate) override
    {
        if (!isNormalExport(m_bid))
            return;
        // Both checks have run before the loop starts, so a bid that fails both shows two
        // messages. mayGenerate is only ever lowered here, which keeps a refusal made before this
        // hook.
        for (const QString& refusal : {checkNoFullCostUnit(), checkNameAndCodeLength()}) {
            if (!refusal.isEmpty()) {
                TXRBMessageBox::tip(refusal);
                mayGenerate = false;
            }
        }
    }

private:
    // An empty result means no objection; queryCanGenerate shows any other text and refuses the
    // export.
    QString checkNoFullCostUnit() const
    {
        if (Utils::isFullCostRatioWay(m_bid) || KPFDorvaTemplateTransUtils::hasAllFeeNode(m_bid->rootNode()))
            return "当前项目工程存在全费用取费方式单位工程，暂不支持导出，请修改后重新生成。";
        return {};
    }

    QString checkNameAndCodeLength() const
    {
        // A missing row passes. The limit is inclusive and counts UTF-16 units: 255 pass, 256 do
        // not.
        const auto isTooLong = [this](const char* code) {
            const WLXRecord row = m_bid->model().findTable(ptnProjectInfo).locate(pfnCode, code);
            return row && row.asString(pfnContent).size() > 255;
        };
        // The name is tested first, so when both are too long the user hears of the code only
        // after shortening the name.
        if (isTooLong(CBidNameID))
            return "项目名称不能超过255字符，请输入后重新生成！";
        if (isTooLong(CBidCodeID))
            return "项目编码不能超过255字符，请输入后重新生成！";
        return {};
    }
};

class KPFDorvaEbiddingBidderCheckSqlPlugin : public KPFDorvaBidHook<IKPFEBiddingQueryBidderCheckSqlPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void queryBidderCheckSql(QString& infoFilter, QString& termsFilter, bool& handled) override
    {
        // handled stays as it came for other roles, and also for a bidder's export that neither
        // branch below covers, such as a normal one.
        if (m_bid->productRole() != ProductRole::Bidder)
            return;
        const bool isFiling = Utils::isBAEbidding(m_bid);
        if (isFiling && Utils::is2006SeriesID(m_bid)) {
            infoFilter = "code in ['Owner', 'Bidder', 'BidderDeputation']";
            termsFilter = "code in ['BidderDuration', 'BidderDeposit', 'BidderQualityPromise', 'BidderSuretyKind', "
                          "'BidderProjectManager', 'BidderRegistration', 'BidderEngineer']";
            handled = true;
        } else if ((isFiling && Utils::is2018SeriesID(m_bid)) || Utils::isIndexEbidding(m_bid)) {
            // The index test stands outside the bracket of the filing test, so a cost-index export
            // gets these filters under any standard, a filing only under the 2018 series.
            infoFilter = "code in ['Bidder', 'BidderProjectManager']";
            termsFilter = "code in ['BidderDuration', 'BidderQualityPromise']";
            handled = true;
        }
    }
};

/// Filing and cost-index files go into a folder of their own, without the host's sub-folders.
class KPFDorvaCustomExportDirPlugin : public KPFDorvaBidHook<IKPFEBiddingBeforeModifyDirePlugin>,
                                      public IKPFAfterExportEBiddingFilePlugin
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void beforeModifyDir(QString& subFolder) override
    {
        // A slash in the project's name would add a folder level, so both kinds become
        // underscores: a filing of "A/B" goes into "A_B_备案接口".
        if (!isNormalExport(m_bid))
            subFolder = m_bid->rootNode().asString(pfnNodeName).replace('/', '_').replace('\\', '_') +
                        (Utils::isBAEbidding(m_bid) ? "_备案接口" : "_指标接口");
    }

    void afterExportEBiddingFile(const QString& folder) override
    {
        if (isNormalExport(m_bid))
            return;
        // Lifts the files out of the host's sub-folder into the folder itself. The loop stops at
        // the first sub-folder that exists, so at most one is emptied per export.
        for (const char* name : {kControlPriceFolder, kBidderFolder}) {
            if (QDir subFolder(resolvePath(folder + '/' + name)); subFolder.exists()) {
                copyContent(subFolder, QDir(resolvePath(folder)));
                subFolder.removeRecursively();
                break;
            }
        }
        // Told last, when the files already lie where the user will look for them.
        KPFDorvaExportOmissions::tell();
    }

private:
    /// A failure throws, so the source is not deleted afterwards.
    static void copyContent(const QDir& source, const QDir& target)
    {
        for (QDirIterator files(source.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
             files.hasNext();) {
            // The path below the source is kept, so "source/a/b.xml" becomes "target/a/b.xml";
            // mkpath must come before the write, as "a" may not exist yet. Folders without files
            // are not carried over.
            const QString file = files.next();
            const QString copy = target.filePath(source.relativeFilePath(file));
            target.mkpath(extractFilePath(copy));
            writeFile(copy, readFile(file));
        }
    }
};

class KPFDorvaReSetImportEbiddingRegionTransCfgFilePlugin
    : public KPFDorvaBidHook<IKPFReSetImoprtEBdiddingRegionTransCfgFilePlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void reSetImportCfgFile(QString& path) override
    {
        if (extractFileExt(path).toUpper() == ".XKW")
            path = cityVariant(m_bid, path);
    }
};

class KPFDorvaQueryCustomCheckDataPlugin : public KPFDorvaBidHook<IKPFQueryCustomCheckData>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void queryCustomCheckData(const WLXRecord& row, bool& stop) override
    {
        // Text that is empty or not a number converts to 0, so a deposit left blank raises the
        // question as well. Any answer but yes stops the export.
        if (isNormalExport(m_bid) && row.isSelfName(ptnBidderCostView) && row.asString(pfnCode) == "BidderDeposit" &&
            row.asString(pfnContent).toDouble() <= 1e-12)
            stop = TXRBMessageBox::confirm("当前投标保证金为0，请确认是否继续导出！") != kAnswerYes;
    }
};

class KPFDorvaQueryCanGenerateBDSPlugin : public KPFDorvaBidHook<IKPFQueryCanGenerateBDSPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void queryCanGenerateBDS(bool& mayGenerate) override
    {
        if (m_bid->productRole() != ProductRole::Owner ||
            !QStringList{BidStandard::Province2018, BidStandard::Rail2020, BidStandard::Repair2021}.contains(
                m_bid->interfaceStandard()))
            return;
        // The node without a parent stands for the whole bid. Its cost of borrowed bill items is
        // worked out first, and the user is asked only if that is not 0; without such a node
        // nothing is asked.
        const WLXRecord root = m_bid->model().findTable(ptnBidNode).locateEx("PID = NULL");
        if (root && !sameFloat(root.evalExpr(wlxFilter("KPF4BidCostByID(%1, CostDetail)", kBorrowedBQCostID)), 0) &&
            !KPFDorvaErrMsgBox::ask(
                "标书借用了其他清单，不符合电子标上传规范，是否强制导出？（可去项目自检中定位调整）"))
            mayGenerate = false;
    }
};

} // namespace

void KPFDorvaEBiddingFileGenerateServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaCustomEBiddingExportFormPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaQueryCustomEBiddingBidCheckSqlPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaEBiddingQueryNeedCheckFramePlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaReSetRegionTransCfgFilePlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaQueryCanGenerateEBiddingFilePlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaEbiddingBidderCheckSqlPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaCustomExportDirPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaReSetImportEbiddingRegionTransCfgFilePlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaQueryCustomCheckDataPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaQueryCanGenerateBDSPlugin>(*m_host, m_bid);
}
