/*
 * Copies the composite unit prices of an XML control-price file onto the matching BQ items of the
 * open bid. Choosing a file only remembers its path; accept does the rest. It parses the file into
 * m_tender (section names) and m_unitPrices (prices by unit number and item key), compares the
 * sections with those of the bid, then walks the bid's unit projects. Reading has to come before
 * importing, since unitControlPrices finds its prices only through those two members. Both sides
 * build their item keys with matchKey, so a change there reaches reading and writing alike.
 */
#include "Source/Import/ControlPrice/KPFDorvaImportKZJEBidingForm.h"

#include "Host/Base/KPFFiles.h"
#include "Host/Base/KPFNumbers.h"
#include "Host/Base/KPFUserActionLog.h"
#include "Host/Features/EBid/KPFEBiddingImport.h"
#include "Host/Project/KPFHistory.h"
#include "Host/UI/ZKRUIService.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTime>
#include <QVBoxLayout>

#include <optional>

namespace {

// Shown both when the XML cannot be loaded and when its root has no Dxgcxx child.
constexpr char kNotATenderFile[] = "您选择的不是有效的标书，数据无法导入，请重新选择！";
constexpr char kProgressText[] = "正在导入控制价...";

QString normalisedName(QString text)
{
    // Each pass trims the ends and then drops one pattern everywhere, inner blanks included: " 挖
    // 土方\r\n" becomes "挖土方". The escaped line break goes only as the whole pair.
    for (const char* removed : {"\r", "\n", " ", "&#xD;&#xA;"})
        text = text.trimmed().remove(removed);
    return text;
}

/// Blanks inside item features tell one item from another, so only line breaks go.
QString normalisedFeatures(QString text)
{
    // Trimming still takes blanks off the ends, while those inside stay: " 三类土 深2m\n" becomes "三类土
    // 深2m". The two escapes are listed singly, so either one goes without the other.
    for (const char* removed : {"\r", "\n", "&#xD;", "&#xA;"})
        text = text.trimmed().remove(removed);
    return text;
}

// Keeps order and duplicates, so that the size of the list can be compared with the number of
// sections in the file.
QStringList nodeNames(const WLXRecordList& nodes)
{
    QStringList names;
    for (const WLXRecord& node : nodes)
        names << node.asString(pfnNodeName);
    return names;
}

// Looks at direct children only. A null parent has no children and gives a null element too, so
// callers can pass the result on unchecked.
QDomElement firstChildNamed(const QDomElement& parent, const QString& name)
{
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == name)
            return child;
    }
    return {};
}

/// The file is looked over before it is parsed, so that a hostile one cannot keep the dialog busy or fill the memory:
/// the whole document is held as a tree, many times the size of the file.
QDomDocument loadTenderDocument(const QString& path)
{
    // 64 << 20 is 67108864 bytes; a file of exactly that size is still read.
    constexpr qint64 kLargestFile = qint64(64) << 20;
    if (QFileInfo(resolvePath(path)).size() > kLargestFile)
        return {};
    QDomDocument document;
    // A KPFException from reading or checking and XML that does not parse both end as a null
    // document, whose missing root readTenderXml then reports to the user.
    try {
        const QByteArray content = readFile(path);
        checkEBiddingXmlBytes(content);
        if (!document.setContent(content))
            return {};
    } catch (const KPFException&) {
        return {};
    }
    return document;
}

} // namespace

// m_bid is null when there is no UI service or its service is not a bid service. The dialog can
// still be built then, but checkSectionStructure refuses every file.
KPFDorvaImportKZJEBidingForm::KPFDorvaImportKZJEBidingForm(QWidget* parent, IZKRUIService* uiService)
    : ZKRDialog(parent, uiService), m_bid(uiService ? dynamic_cast<IKPFBidService*>(uiService->getService()) : nullptr)
{
    setFixedSize(500, 120);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle("导入控制价");

    m_layout = new QVBoxLayout;
    m_fileRow = new QHBoxLayout;
    m_pathField = new QLineEdit;
    m_pathField->setReadOnly(true);
    m_browseButton = new QPushButton("浏览...");
    m_browseButton->setFixedSize(50, 20);
    m_fileRow->addWidget(new QLabel("电子招标控制价: "));
    m_fileRow->addWidget(m_pathField);
    m_fileRow->addWidget(m_browseButton);
    m_layout->addStretch(10);
    m_layout->addLayout(m_fileRow);
    m_layout->addStretch(10);
    m_layout->addWidget(new QLabel("备注：导入招标控制价时，只导入了对应清单项的综合单价。"));
    // The layouts and widgets above are created without a parent and get their owner through the
    // dialog's main layout.
    mainLayout()->insertLayout(0, m_layout);
    connect(m_browseButton, &QPushButton::clicked, this, &KPFDorvaImportKZJEBidingForm::onBtnExportClicked);
}

KPFDorvaImportKZJEBidingForm::~KPFDorvaImportKZJEBidingForm() = default;

void KPFDorvaImportKZJEBidingForm::execute(QWidget* parent, IZKRUIService* uiService)
{
    // The form lives on the stack and is gone when this method returns. The log entry is written
    // after run comes back, without asking whether the user accepted or cancelled.
    KPFDorvaImportKZJEBidingForm form(parent, uiService);
    const QTime begin = QTime::currentTime();
    KPFCustomTitleDialog::run(form, parent);
    KPFUserActionLogUtils::dologAction(begin, QTime::currentTime(), "DorvaImportKZJEBiding");
}

// For example code "010101001001", name "挖 土方", unit "m3", features "三类土\n" and quantity "120"
// give "010101001001;挖土方;m3;三类土;120". Only name and features are normalised here. The quantity is
// compared as text, so "120" and "120.0" are different keys.
QString KPFDorvaImportKZJEBidingForm::matchKey(const QString& code, const QString& name, const QString& unit,
                                               const QString& features, const QString& quantity)
{
    return QStringList{code, normalisedName(name), unit, normalisedFeatures(features), quantity}.join(';');
}

void KPFDorvaImportKZJEBidingForm::onBtnExportClicked()
{
    KPFFileRequest request;
    request.title = "选择控制价文件";
    request.suggestion = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    request.filter = KPFDorvaUtils::getZBPriceFileExt(m_bid);
    request.parent = this;
    // A cancelled choice keeps the file chosen before, which the field still shows.
    const QString path = IKPFPrompt::current().chooseFile(request);
    if (path.isEmpty())
        return;
    // Nothing is opened yet; the file is examined in accept.
    m_tender.filePath = path;
    m_pathField->setText(path);
}

void KPFDorvaImportKZJEBidingForm::accept()
{
    if (m_pathField->text().isEmpty()) {
        TXRBMessageBox::tip("请选择电子招标控制价文件！");
        return;
    }
    // A refused file stays in the field, so that the user sees which one was meant and can choose again.
    if (!validateTenderFile())
        return;
    // Runs before the base class closes the dialog, so the progress and the final message still
    // appear over it.
    importControlPrices();
    ZKRDialog::accept();
}

bool KPFDorvaImportKZJEBidingForm::validateTenderFile()
{
    const QString filter = KPFDorvaUtils::getZBPriceFileExt(m_bid);
    const QString name = QFileInfo(m_tender.filePath).fileName();
    if (!filter.contains(QFileInfo(m_tender.filePath).suffix())) {
        TXRBMessageBox::tip(QString("“%1”不是电子招标控制价文件，请选择%2。").arg(name, filter));
        return false;
    }
    return readTenderXml();
}

// Returns true only when the members are filled and agree with the bid. After a refusal they may
// hold data of the refused file, which the next attempt clears.
bool KPFDorvaImportKZJEBidingForm::readTenderXml()
{
    if (!fileExists(m_tender.filePath)) {
        TXRBMessageBox::tip(QString("找不到文件“%1”，请重新选择。").arg(m_tender.filePath));
        return false;
    }
    const QDomDocument document = loadTenderDocument(m_tender.filePath);
    const QDomElement root = document.documentElement();
    if (root.isNull()) {
        TXRBMessageBox::tip(kNotATenderFile);
        return false;
    }
    m_tender.projectName = root.attribute("Xmmc");
    // The results of an earlier attempt must go first: readBQItem keeps the first price of a key,
    // so an old price under the same unit number would win over the new one.
    m_tender.singleProjects.clear();
    m_tender.unitProjects.clear();
    m_unitPrices.clear();
    if (firstChildNamed(root, "Dxgcxx").isNull()) {
        TXRBMessageBox::tip(kNotATenderFile);
        return false;
    }

    // unitNumber runs on through the whole file, while position counts every child of the root,
    // skipped ones included. With children Header, Dxgcxx A (two units) and Dxgcxx B (one unit),
    // singleProjects has keys 1 and 2, A's units are 0 and 1, and B's unit is 2.
    int unitNumber = 0;
    int position = 0;
    for (QDomElement single = root.firstChildElement(); !single.isNull();
         single = single.nextSiblingElement(), ++position) {
        if (!sameText(single.tagName(), "Dxgcxx"))
            continue;
        m_tender.singleProjects[position] = single.attribute("Dxgcmc");
        QMap<int, QString> units;
        for (QDomElement unit = single.firstChildElement(); !unit.isNull(); unit = unit.nextSiblingElement()) {
            if (!sameText(unit.tagName(), "Dwgcxx"))
                continue;
            units[unitNumber] = unit.attribute("Dwgcmc");
            // A unit without Qdxm passes a null element, for which readBQNodes does nothing; the
            // unit still gets its number and name.
            readBQNodes(unitNumber, firstChildNamed(unit, "Qdxm"));
            ++unitNumber;
        }
        // Stored even when empty, so that the structure check compares a single project without
        // units as well.
        m_tender.unitProjects[position] = units;
    }

    if (!checkSectionStructure()) {
        TXRBMessageBox::tip("投标书和招标书标段结构不一致，请重新导入！");
        return false;
    }
    m_tender.filePath.clear();
    return true;
}

// Descends through QdBt elements to any depth and puts the Qdmx items of all levels into the one
// price map of the unit. Other elements are passed over together with their children.
void KPFDorvaImportKZJEBidingForm::readBQNodes(int unit, const QDomElement& element)
{
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (sameText(child.tagName(), "Qdmx"))
            readBQItem(unit, child);
        else if (sameText(child.tagName(), "QdBt"))
            readBQNodes(unit, child);
    }
}

void KPFDorvaImportKZJEBidingForm::readBQItem(int unit, const QDomElement& item)
{
    // A missing or non-numeric price reads as 0 and is skipped too. Because this happens before
    // the key is stored, a later item with the same key and a real price can still supply it.
    if (item.attribute("Qdbm").isEmpty() || sameFloat(item.attribute("Zhdj").toFloat(), 0))
        return;
    const QString key = matchKey(item.attribute("Qdbm"), item.attribute("Mc"), item.attribute("Dw"),
                                 item.attribute("Xmtz"), item.attribute("Sl"));
    QMap<QString, double>& prices = m_unitPrices[unit];
    // Within a unit project the first item of a key gives the price.
    if (!prices.contains(key))
        prices.insert(key, item.attribute("Zhdj").toDouble());
}

// Compares names and counts from the top down: the project, its single projects, then the units of
// each. A missing bid or model counts as a mismatch, so the import does not start without one.
bool KPFDorvaImportKZJEBidingForm::checkSectionStructure() const
{
    if (m_tender.projectName.isEmpty() || m_tender.singleProjects.isEmpty() || !m_bid || !m_bid->model())
        return false;
    const WLXTable nodes = m_bid->model().table(ptnBidNode);
    const WLXRecord root = nodes.locate(pfnNodeType, int(NodeType::Bid));
    if (!root || !sameText(root.asString(pfnNodeName), m_tender.projectName))
        return false;

    const QStringList singleNames = nodeNames(nodes.locateAll(pfnNodeType, int(NodeType::Building)));
    if (singleNames.size() != m_tender.singleProjects.size())
        return false;
    for (auto single = m_tender.singleProjects.begin(); single != m_tender.singleProjects.end(); ++single) {
        if (!singleNames.contains(single.value()))
            return false;
        // The filters here and below spell the node types as the numbers 1 and 2, so a renumbered
        // NodeType would not reach them.
        const WLXRecord building = nodes.locateEx(wlxFilter("(NodeType = 1) and (NodeName = '%1')", single.value()));
        if (!building)
            return false;
        const QStringList unitNames =
            nodeNames(nodes.createRecordList(wlxFilter("(NodeType = 2) and (PID = %1)", building.id())));
        const QMap<int, QString> units = m_tender.unitProjects.value(single.key());
        if (unitNames.size() != units.size())
            return false;
        for (const QString& unit : units) {
            if (!unitNames.contains(unit))
                return false;
        }
    }
    return true;
}

void KPFDorvaImportKZJEBidingForm::importControlPrices()
{
    KPFProgressScope progress("导入控制价", progressForm());
    progress.update(kProgressText, 10);
    if (!m_bid || !m_bid->model())
        return;
    // Collected first because the progress needs the number of units before the loop starts.
    std::vector<WLXRecord> units;
    for (const WLXRecord& node : m_bid->model().table(ptnBidNode).locateAll(pfnNodeType, int(NodeType::UnitProject)))
        units.push_back(node);

    // One step of the bid's history, however many unit projects it reaches.
    const KPFHistory::Action action("导入控制价");
    const int count = int(units.size());
    for (int index = 0; index < count; ++index) {
        IKPFJobService* unit = m_bid->job(units[index].id());
        if (!unit)
            continue;
        applyUnitControlPrices(unitControlPrices(units[index]), unit);
        // The first 10 percent are already shown, and the units share the other 90: three units
        // give 40, 70 and 100.
        progress.update(kProgressText, int(double(index + 1) / count * 90 + 10));
    }
    TXRBMessageBox::tip("导入成功！");
}

// Goes from the unit to its parent node, from the parent's name to the position key in the file,
// and from there by unit name to the unit number that indexes m_unitPrices.
QMap<QString, double> KPFDorvaImportKZJEBidingForm::unitControlPrices(const WLXRecord& unit) const
{
    const WLXRecord single = unit.table().findByID(unit.asInteger(pfnPID));
    if (!single)
        return {};
    // A unit whose single project or name the file lacks gets nothing, rather than another unit's prices.
    std::optional<int> singleKey;
    for (auto entry = m_tender.singleProjects.begin(); entry != m_tender.singleProjects.end() && !singleKey; ++entry) {
        if (entry.value() == single.asString(pfnNodeName))
            singleKey = entry.key();
    }
    if (!singleKey)
        return {};
    const QMap<int, QString> units = m_tender.unitProjects.value(*singleKey);
    for (auto entry = units.begin(); entry != units.end(); ++entry) {
        // Only units of the one single project are searched, so equal unit names under different
        // single projects stay apart. A unit without priced items yields an empty map.
        if (entry.value() == unit.asString(pfnNodeName))
            return m_unitPrices.value(entry.key());
    }
    return {};
}

void KPFDorvaImportKZJEBidingForm::applyUnitControlPrices(const QMap<QString, double>& prices,
                                                          IKPFJobService* unit) const
{
    // Without the table or without prices the method leaves before an update is opened.
    const WLXTable items = unit->model().findTable(ptnFBFXBQItem);
    if (!items || prices.isEmpty())
        return;
    WLXUpdateGuard update(unit->model());
    for (const WLXRecord& item : items.records()) {
        // The bid holds the code in two fields, which are joined without a separator to meet the
        // file's single Qdbm: "0101" and "001" become "0101001".
        const QString key = matchKey(item.asString(pfnAddiCode).trimmed() + item.asString(pfnCode).trimmed(),
                                     item.asString(pfnDescription), item.asString(pfnUnit).trimmed(),
                                     item.asString(pfnSpec), item.asString(pfnQuantity));
        // An item without a match keeps the limiting rate it had. Several items with the same key
        // all receive the same price.
        if (const auto price = prices.find(key); price != prices.end())
            item.setAsFloat(pfnLimitingRate, fRound(price.value(), 2, 1e-12));
    }
    update.commit();
}

IKPFProgressForm& KPFDorvaImportKZJEBidingForm::progressForm()
{
    return IKPFPrompt::current();
}
