#include "Source/Bid/Transfer/KPFDorvaTransferOwnerBidderExcutor.h"

#include "Host/Engine/WLXGuards.h"
#include "Host/UI/KPFMainForm.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

constexpr char kPreparing[] = "正在准备工程 ……";
constexpr char kConvertingUnit[] = "正在转换工程[%1] ……";
constexpr char kBidExtension[] = ".kpf";
constexpr char kBidFilter[] = "工程文件 (*.kpf)";
// The e-bid folders, beside the copy's working folder.
constexpr char kBidderOutput[] = "..\\电子投标书\\";
constexpr char kTenderOutput[] = "..\\电子招标书\\";
constexpr char kControlPriceOutput[] = "..\\电子招标控制价\\";

// Fields that a bid or a unit project may lack; where it lacks one, nothing is set.
constexpr char kBidType[] = "BidType";
constexpr char kOwnerLocked[] = "OwnerLocked";
constexpr char kBidStruLocked[] = "BidStruLocked";
constexpr char kIsExistsKPFFile[] = "IsExistsKPFFile";
constexpr char kIsAutoSetCBRMainMaterial[] = "IsAutoSetCBRMainMaterial";
constexpr char kIsAutoSetMainMaterial[] = "IsAutoSetMainMaterial";
constexpr char kProjectInfoTitleID[] = "ProjectInfoTitleID";
constexpr char kOwnerAmount[] = "OwnerAmount";
/// The project information of this title holds the bidder's figures.
constexpr int kBidderFiguresTitle = 3;

/// The share of the progress bar that the unit projects fill, after the bid's own 20 %.
constexpr int kUnitsShare = 80;
constexpr int kBidShare = 20;

void setWhereItExists(const WLXTable& table, const char* field, const WLXValue& value)
{
    if (const WLXRecord first = table.first(); first && table.hasField(field))
        first.setValue(field, value);
}

/// The copy is also the other party's in the host's own terms.
void setProductRole(const WLXModel& model, ProductRole role)
{
    setWhereItExists(model.findTable(ptnProjectValues), pfnProductRole, int(role));
}

void removeFolder(const QString& folder)
{
    QDir(resolvePath(folder)).removeRecursively();
}

} // namespace

KPFDorvaBaseTransferOwnerBidderExcutor::KPFDorvaBaseTransferOwnerBidderExcutor(QWidget* parent,
                                                                               IZKRUIService* uiService,
                                                                               IKPFBidService* bidService)
    : m_uiService(uiService), m_bidService(bidService), m_parent(parent)
{
}

KPFDorvaBaseTransferOwnerBidderExcutor::~KPFDorvaBaseTransferOwnerBidderExcutor()
{
    m_uiService = nullptr;
    m_bidService = nullptr;
    m_copyService = nullptr;
    m_unitService = nullptr;
}

void KPFDorvaBaseTransferOwnerBidderExcutor::execute()
{
    if (!canTransfer())
        return;
    m_targetPath = targetFilePath();
    if (m_targetPath.isEmpty())
        return;
    if (fileExists(m_targetPath) && isFileOpened(m_uiService, m_targetPath)) {
        TXRBMessageBox::tip(QString("文件%1已经打开，不能覆盖！").arg(m_targetPath));
        return;
    }
    if (!transfer(m_targetPath))
        return;
    TXRBMessageBox::tip("转换成功：" + m_targetPath);
    if (IKPFMainForm* form = IKPFMainForm::current())
        form->openFile(m_targetPath);
}

bool KPFDorvaBaseTransferOwnerBidderExcutor::isFileOpened(IZKRUIService* /*uiService*/, const QString& path)
{
    return IKPFMainForm::isFileOpened(path, 0);
}

QString KPFDorvaBaseTransferOwnerBidderExcutor::chooseTarget(const QString& suffix) const
{
    const QFileInfo bid(m_bidService->filePath());
    const QString proposed = bid.path() + "/" + bid.completeBaseName() + suffix + kBidExtension;
    return IKPFPrompt::current().chooseFile({KPFFileRequest::Kind::Save, "另存为", proposed, kBidFilter, m_parent});
}

bool KPFDorvaBaseTransferOwnerBidderExcutor::transfer(const QString& target)
{
    // The copy's folders are those of the file that it becomes.
    m_targetPath = target;
    KPFProgressScope progress(progressTitle());
    m_progress = &progress;
    const auto finish = qScopeGuard([this] {
        m_progress = nullptr;
        m_copyService = nullptr;
        m_unitService = nullptr;
    });
    progress.update(kPreparing, 1);

    // The copy is made and adjusted aside, and takes the target's place in one step when it is whole.
    const QTemporaryDir scratch;
    const QString draft = scratch.filePath("copy.kpf");
    try {
        if (!scratch.isValid())
            throw KPFException("无法建立临时文件夹：请检查系统临时文件夹所在的磁盘是否已满或只读。");
        writeLocalFile(draft, readFile(m_bidService->filePath()));
    } catch (const KPFException& failure) {
        TXRBMessageBox::tip(failure.message());
        return false;
    }

    try {
        const std::unique_ptr<IKPFBidService> copy = IKPFBidService::open(m_bidService->context(), draft);
        progress.update(kPreparing, 5);
        m_copyService = copy.get();
        clearOutputFolders();
        const WLXModel model = copy->model();
        progress.update(progressTitle(), 10);
        dealBidOption(model);
        dealOption(model);
        progress.update(progressTitle(), 15);
        dealProjectInfo(model);
        progress.update(progressTitle(), 20);
        dealUnitProjects(model);
        copy->save(target);
        progress.update(progressTitle(), 100);
        return true;
    } catch (const KPFException& failure) {
        // The draft is ours alone: the user knows the file that it was made from.
        TXRBMessageBox::tip(failure.message().replace(draft, m_bidService->filePath()));
        return false;
    }
}

QList<int> KPFDorvaBaseTransferOwnerBidderExcutor::unitsWithFile(const WLXModel& model) const
{
    QList<int> ids;
    const WLXTable nodes = model.table(ptnBidNode);
    for (const WLXRecord& node : nodes.locateAll(pfnNodeType, int(NodeType::UnitProject))) {
        const bool hasFile = !nodes.hasField(kIsExistsKPFFile) || node.asBoolean(kIsExistsKPFFile);
        if (hasFile && m_copyService && m_copyService->job(node.id()))
            ids << node.id();
    }
    return ids;
}

void KPFDorvaBaseTransferOwnerBidderExcutor::forEachUnit(const WLXModel& model,
                                                         const std::function<void(IKPFJobService&)>& change)
{
    if (!m_copyService)
        return;
    const QList<int> ids = unitsWithFile(model);
    for (int k = 0; k < ids.size(); ++k) {
        m_unitService = m_copyService->job(ids[k]);
        if (!m_unitService)
            continue;
        change(*m_unitService);
        if (m_progress)
            m_progress->update(QString(kConvertingUnit).arg(m_unitService->bidNode().asString(pfnNodeName)),
                               (k + 1) * kUnitsShare / int(ids.size()) + kBidShare);
    }
}

QString KPFDorvaBaseTransferOwnerBidderExcutor::workingFolder() const
{
    return IKPFFileObject(m_targetPath).workingFolder();
}

QString KPFDorvaBaseTransferOwnerBidderExcutor::bdsFolder() const
{
    return IKPFFileObject(m_targetPath).bdsFolder();
}

void KPFDorvaBaseTransferOwnerBidderExcutor::removeUnitInterfaceFiles() const
{
    for (const WLXRecord& node :
         m_copyService->model().table(ptnBidNode).locateAll(pfnNodeType, int(NodeType::UnitProject))) {
        const QString file = bdsFolder() + QString(CBDSFileName).arg(node.id());
        if (fileExists(file))
            QFile::remove(resolvePath(file));
    }
}

bool KPFDorvaTransferBidderToOwnerExcutor::canTransfer()
{
    if (!m_bidService || !m_bidService->model())
        return false;
    const WLXTable nodes = m_bidService->model().table(ptnBidNode);
    for (const WLXRecord& node : nodes.locateAll(pfnNodeType, int(NodeType::UnitProject))) {
        const bool lacksFile =
            (nodes.hasField(kIsExistsKPFFile) && !node.asBoolean(kIsExistsKPFFile)) || !m_bidService->job(node.id());
        if (lacksFile) {
            TXRBMessageBox::tip("存在单位工程未新建，请新建后转换！");
            return false;
        }
    }
    return true;
}

void KPFDorvaTransferBidderToOwnerExcutor::dealProjectInfo(const WLXModel& model)
{
    const WLXTable info = model.findTable(ptnProjectInfo);
    if (!info)
        return;
    // The owner's documents carry none of the bidder's figures.
    const WLXRecordList rows = info.records();
    for (int i = rows.count() - 1; i >= 0; --i) {
        const WLXRecord& row = rows[i];
        if (info.hasField(kProjectInfoTitleID) && row.asInteger(kProjectInfoTitleID) == kBidderFiguresTitle)
            row.setIsNull(pfnContent);
        if (row.asString(pfnCode).compare(kOwnerAmount, Qt::CaseInsensitive) == 0)
            info.remove(row);
    }
}

void KPFDorvaTransferBidderToOwnerExcutor::dealBidOption(const WLXModel& model)
{
    const WLXTable option = model.findTable(ptnBidOption);
    setWhereItExists(option, kBidType, int(ProductRole::Owner));
    for (const char* field : {kOwnerLocked, kBidStruLocked, pfnIsImportBidFile})
        setWhereItExists(option, field, false);
    setProductRole(model, ProductRole::Owner);
}

void KPFDorvaTransferBidderToOwnerExcutor::dealOption(const WLXModel& model)
{
    setWhereItExists(model.findTable(ptnOption), kIsAutoSetCBRMainMaterial, true);
}

void KPFDorvaTransferBidderToOwnerExcutor::dealUnitProjects(const WLXModel& model)
{
    forEachUnit(model, [](IKPFJobService& unit) {
        WLXUpdateGuard update(unit.model());
        const WLXTable option = unit.model().findTable(ptnOption);
        setWhereItExists(option, pfnBQLocked, false);
        setWhereItExists(option, kIsAutoSetMainMaterial, true);
        update.commit();
    });
}

void KPFDorvaTransferBidderToOwnerExcutor::clearOutputFolders()
{
    if (!m_copyService)
        return;
    const QString working = workingFolder();
    for (const QString& folder : {working, working + kBidderOutput, working + kTenderOutput})
        removeFolder(folder);
    const WLXTable option = m_copyService->model().findTable(ptnBidOption);
    if (option.hasField(pfnIsImportBidFile) && option.first() && option.first().asBoolean(pfnIsImportBidFile))
        removeUnitInterfaceFiles();
}

void KPFDorvaTransferOwnerToBidderExcutor::dealBidOption(const WLXModel& model)
{
    setWhereItExists(model.findTable(ptnBidOption), kBidType, int(ProductRole::Bidder));
    setProductRole(model, ProductRole::Bidder);
}

void KPFDorvaTransferOwnerToBidderExcutor::dealUnitProjects(const WLXModel& model)
{
    forEachUnit(model,
                [](IKPFJobService& unit) { setWhereItExists(unit.model().findTable(ptnOption), pfnBQLocked, false); });
}

void KPFDorvaTransferOwnerToBidderExcutor::clearOutputFolders()
{
    if (!m_copyService)
        return;
    const QString working = workingFolder();
    for (const QString& folder : {working, working + kControlPriceOutput, working + kTenderOutput})
        removeFolder(folder);
    const QString bidInterface = bdsFolder() + CBidBDSFileName;
    if (fileExists(bidInterface))
        QFile::remove(resolvePath(bidInterface));
    removeUnitInterfaceFiles();
}
