#include "Host/Features/EBid/KPFEBiddingService.h"

#include "Host/Features/EBid/KPFAccordanceCheck.h"
#include "Host/Features/EBid/KPFBidInformation.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

/// Names come from the project, and must not lead out of the chosen folder.
QString asFileName(QString name)
{
    constexpr int kLongestName = 60;
    return name.replace(QRegularExpression(R"([\\/:*?"<>|\x00-\x1F])"), "_").left(kLongestName);
}

KPFExportFileList filesOf(KPFBidType bidType)
{
    switch (bidType) {
    case KPFBidType::Tender:
        return {{"招标文件-招标书", false, true, KPFBidType::Tender},
                {kControlPriceFileEntry, false, true, KPFBidType::ControlPrice}};
    case KPFBidType::ControlPrice:
        return {{kControlPriceFileEntry, true, true, KPFBidType::ControlPrice}};
    default:
        return {{"投标文件", true, true, KPFBidType::Bidder}};
    }
}

/// The file's sub-folder, and the bid option that holds its extension.
std::pair<const char*, const char*> placeOf(KPFBidType bidType)
{
    switch (bidType) {
    case KPFBidType::Tender:
        return {kTenderFolder, pfnOwnerDocumentDefaultExt};
    case KPFBidType::ControlPrice:
        return {kControlPriceFolder, pfnOwnerEstimateDocumentDefaultExt};
    default:
        return {kBidderFolder, pfnBidderDocumentDefaultExt};
    }
}

} // namespace

QString KPFEBiddingGenerateExecutor::exportEBiddingFile(IZKRUIService* uiService, QWidget* parent,
                                                        const Completion& complete)
{
    // Only this export's answer to its own check may open the check's results afterwards.
    m_bid.service<IKPFAccordanceCheckService>().setStoppedExport(false);
    if (!mayExport() || !hasRequiredInformation(complete))
        return {};

    const bool wasModified = m_bid.isModified();
    WLXTransactionGuard choices(m_bid.model());
    QString folder;
    KPFExportFileList files = filesOf(bidType());
    bool accepted = false;
    bool handled = false;
    hooks().call(&IKPFCustomEBiddingExportFormPlugin::doCustomEBiddingExportForm, folder, files, accepted, handled,
                 parent, uiService, bidType());
    if (!handled) {
        folder = IKPFPrompt::current().chooseFile({KPFFileRequest::Kind::Folder, "导出位置", {}, {}, parent});
        accepted = !folder.isEmpty();
    }
    if (!accepted)
        return {};

    const KPFBDSData data = [this] {
        const KPFProgressScope progress("正在生成标书数据");
        return convert();
    }();
    if (!passesAccordanceCheck(data))
        return {};
    std::map<KPFBidType, QByteArray> contents;
    for (const KPFExportFile& file : files) {
        if (!file.isChecked)
            continue;
        const std::optional<QByteArray> content = generate(data, file.type);
        if (!content)
            return {};
        contents[file.type] = *content;
    }
    if (contents.empty())
        throw KPFException("请至少选择一种标书类型。");
    folder = publish(folder, contents);
    if (folder.isEmpty())
        return folder;
    choices.commit();
    // The bid keeps the region it was exported for, but an export is no edit that asks to be saved.
    if (!wasModified)
        m_bid.markUnmodified();
    return folder;
}

std::optional<QByteArray> KPFEBiddingGenerateExecutor::generate(const KPFBDSData& data, KPFBidType bidType) const
{
    QString configFile = standard().transferFile;
    hooks().call(&IKPFReSetRegionTransCfgFilePlugin::reSetRegionTransCfgFile, configFile);
    const QByteArray content = writeEBiddingXml(data, KPFTransferConfig::load(configFile), bidType);

    const QTemporaryDir scratch;
    if (!scratch.isValid())
        throw KPFException("无法建立临时文件夹：请检查系统临时文件夹所在的磁盘是否已满或只读。");
    const QString draft = scratch.filePath("draft.xml");
    writeFile(draft, content);
    bool ok = true;
    hooks().call(&IKPFAfterGenerateEBiddingFilePlugin::afterGenerate, bidType, draft, ok);
    return ok ? std::optional(content) : std::nullopt;
}

KPFBidType KPFEBiddingGenerateExecutor::bidType() const
{
    return m_bid.productRole() == ProductRole::None ? KPFBidType::Bidder : KPFBidType(m_bid.productRole());
}

bool KPFEBiddingGenerateExecutor::mayExport() const
{
    for (auto* hook : m_bid.plugin<IKPFEBiddingServicePlugin>().hooks<IKPFQueryCanExportEbiddingFilePlugin>()) {
        if (QString message; !hook->queryCanExport(message)) {
            TXRBMessageBox::tip(message);
            return false;
        }
    }
    bool mayGenerate = true;
    hooks().call(&IKPFQueryCanGenerateEBiddingFilePlugin::queryCanGenerate, mayGenerate);
    if (mayGenerate)
        hooks().call(&IKPFQueryCanGenerateBDSPlugin::queryCanGenerateBDS, mayGenerate);
    return mayGenerate;
}

bool KPFEBiddingGenerateExecutor::passesAccordanceCheck(const KPFBDSData& data) const
{
    auto& check = m_bid.service<IKPFAccordanceCheckService>();
    check.run(&data);
    if (check.problems().isEmpty())
        return true;
    // Each item names the first places that it found, so that the user knows where to look.
    constexpr int kPlacesPerItem = 5;
    const QStringList problems = check.problemPlaces(kPlacesPerItem);
    // The check advises; the schema of the file is what refuses. The user decides, knowing what was found, with the
    // question that a bidder's file failing its schema asks as well.
    const bool goesOn =
        TXRBMessageBox::confirm(
            QString("标书不符合接口规范，是否继续导出？\r\n\r\n详细信息：%1").arg(problems.join("\r\n"))) == kAnswerYes;
    check.setStoppedExport(!goesOn);
    return goesOn;
}

WLXRecordList KPFEBiddingGenerateExecutor::requiredRows() const
{
    QString infoFilter = "Visible and Required";
    QString termsFilter = "false";
    if (bool handled = false; bidType() == KPFBidType::Bidder) {
        termsFilter = "Required";
        hooks().call(&IKPFEBiddingQueryBidderCheckSqlPlugin::queryBidderCheckSql, infoFilter, termsFilter, handled);
    } else {
        hooks().call(&IKPFQueryCustomEBiddingBidCheckSqlPlugin::queryBidCheckSql, infoFilter, termsFilter);
    }
    WLXRecordList rows = m_bid.model().findTable(ptnProjectInfo).createRecordList(infoFilter);
    for (const WLXRecord& term : m_bid.model().findTable(ptnBidderCostView).createRecordList(termsFilter))
        rows.add(term);
    return rows;
}

bool KPFEBiddingGenerateExecutor::hasRequiredInformation(const Completion& complete) const
{
    const WLXRecordList required = requiredRows();
    while (!std::all_of(required.begin(), required.end(), hasValidInfoContent)) {
        if (!complete(required))
            return false;
    }
    if (bidType() != KPFBidType::Bidder)
        return true;
    for (const WLXRecord& term : m_bid.model().findTable(ptnBidderCostView).records()) {
        bool stop = false;
        hooks().call(&IKPFQueryCustomCheckData::queryCustomCheckData, term, stop);
        if (stop)
            return false;
    }
    return true;
}

QString KPFEBiddingGenerateExecutor::publish(const QString& chosenFolder,
                                             const std::map<KPFBidType, QByteArray>& contents) const
{
    const QString name = asFileName(m_bid.rootNode().asString(pfnNodeName));
    QString subFolder = name + "_标书";
    hooks().call(&IKPFEBiddingBeforeModifyDirePlugin::beforeModifyDir, subFolder);
    const QString folder = resolvePath(chosenFolder + '/' + subFolder);

    std::map<QString, QByteArray> files;
    for (const auto& [type, content] : contents) {
        const auto [place, extensionField] = placeOf(type);
        const QString extension = asFileName(m_bid.bidOption().asString(extensionField));
        files[folder + '/' + place + '/' + name + '.' + (extension.isEmpty() ? "xml" : extension)] = content;
    }
    const bool replacesEarlierExport =
        std::any_of(files.begin(), files.end(), [](const auto& file) { return QFileInfo::exists(file.first); });
    if (replacesEarlierExport &&
        TXRBMessageBox::confirm(QString("“%1”中已有导出的标书，是否替换？").arg(QDir::toNativeSeparators(folder))) !=
            kAnswerYes)
        return {};
    try {
        for (const auto& file : files)
            makeFolder(QFileInfo(file.first).path());
    } catch (const KPFException& failure) {
        throw KPFException(failure.message() + "请选择其他导出位置。");
    }
    writeFiles(files);
    hooks().call(&IKPFAfterExportEBiddingFilePlugin::afterExportEBiddingFile, folder);
    return folder;
}

QString KPFEBiddingFileGenerateService::execute(IZKRUIService* uiService, QWidget* parent,
                                                const KPFEBidCompletion& complete)
{
    const auto keepFindings = qScopeGuard([this] {
        if (m_project != m_owner)
            m_owner->service<IKPFAccordanceCheckService>().takeResultsOf(
                m_project->service<IKPFAccordanceCheckService>());
    });
    return KPFEBiddingGenerateExecutor(*m_project).exportEBiddingFile(uiService, parent, complete);
}

QString KPFEBiddingService::exportEBiddingFile(IZKRUIService* uiService, QWidget* parent,
                                               const KPFEBidCompletion& complete)
{
    std::unique_ptr<KPFEBiddingFileGenerateService> generator = std::move(m_generator);
    if (!generator)
        generator = std::make_unique<KPFEBiddingFileGenerateService>(m_bid);
    return generator->execute(uiService, parent, complete);
}
