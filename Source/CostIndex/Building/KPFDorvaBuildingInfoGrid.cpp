#include "Source/CostIndex/Building/KPFDorvaBuildingInfoGrid.h"

#include "Host/Base/KPFFiles.h"
#include "Host/Engine/KPFShareWLXUtils.h"
#include "Host/Engine/WLXFilter.h"
#include "Source/CostIndex/Building/KPFDorvaBuildingNames.h"

#include <QDate>

namespace {

using namespace KPFDorvaBuilding;

/// Where a row of the profile stands: its name, after the name of its parent when it has one. A value typed for an
/// item comes back after a rebuild when an item of the same key is there again.
QString profileKey(const WLXRecord& row)
{
    if (row.isNull(pfnPID))
        return row.asString(pfnDescription);
    const WLXRecord parent = row.table().findByID(row.asInteger(pfnPID));
    return (parent ? parent.asString(pfnDescription) : QString()) + kPathSeparator + row.asString(pfnDescription);
}

} // namespace

void KPFDorvaBuildingInfoGridFrame::initialize()
{
    m_bid = getBidService();
    m_model = m_bid->model();
    loadTemplate();
    m_node = m_bid->currentNode();
    const WLXTable info = m_model.findTable(tnBuildingProjectInfo);
    if (m_node && info && m_templateInfo && !info.locate(pfnBidNodeID, m_node.id())) {
        for (const WLXRecord& item : m_templateInfo.records())
            info.appendNew({{pfnBidNodeID, m_node.id()},
                            {pfnDescription, item.asString(pfnDescription)},
                            {pfnContent, item.asString(pfnContent)}});
    }
    KPFGridFrame::initialize();
}

void KPFDorvaBuildingInfoGridFrame::loadTemplate()
{
    const QString path = templatePath(m_bid->context());
    if (!fileExists(path))
        return;
    m_templateModel = KPFShareWLXUtils::loadWLXModel(path);
    m_templateInfo = m_templateModel.findTable(tnBuildingProjectInfo);
}

std::vector<WLXView> KPFDorvaBuildingInfoGridFrame::createViews()
{
    const WLXTable info = m_model.findTable(tnBuildingProjectInfo);
    if (!info || !m_node)
        return {};
    return {info.createView(wlxFilter("BidNodeID=%1", m_node.id()))};
}

QString KPFDorvaBuildingInfoGridFrame::getGridSettingFileName()
{
    return KPFInstallPathUtils::getRegionWLFPath(m_bid->context()) + "Building/BuildingInfo.WLF";
}

std::unique_ptr<ZKRGridEventHandler> KPFDorvaBuildingInfoGridFrame::createGridEventHandler()
{
    return std::make_unique<KPFDorvaBuildingInfoGridEventHandler>(this, m_templateModel);
}

KPFDorvaBuildingInfoGridEventHandler::KPFDorvaBuildingInfoGridEventHandler(KPFDorvaBuildingInfoGridFrame* frame,
                                                                           const WLXModel& templateModel)
    : m_frame(frame), m_catalog(frame->bidModel().findTable(tnBuildingProjectCatalog)), m_templateModel(templateModel)
{
    m_path = getClassificationPath();
}

void KPFDorvaBuildingInfoGridEventHandler::onQueryEditStyle(const WLXGridCell& cell, ZKREditStyle& style, bool& handled)
{
    if (!cell.record || !cell.isField(pfnContent))
        return;
    // Only the classification is picked from the catalogue; the other items are typed, dates as dates.
    const QString description = cell.record.asString(pfnDescription);
    style = levelOf(description) >= 0 ? ZKREditStyle::DropDownList
            : isDateItem(description) ? ZKREditStyle::Date
                                      : ZKREditStyle::Text;
    handled = true;
}

void KPFDorvaBuildingInfoGridEventHandler::onGetDropDownList(const WLXGridCell& cell, QStringList& items,
                                                             QStringList& /*values*/, bool& handled)
{
    if (!cell.record || !cell.isField(pfnContent))
        return;
    const int level = levelOf(cell.record.asString(pfnDescription));
    if (level == 0) {
        for (const WLXRecord& top : m_catalog ? m_catalog.createRecordList("CatalogType=1") : WLXRecordList())
            items << top.asString(pfnDescription);
    } else if (level > 0) {
        getLevelOptions(items, cell.record, kLevels[level - 1]);
    }
    handled = true;
}

void KPFDorvaBuildingInfoGridEventHandler::onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& /*accept*/,
                                                           bool& handled)
{
    if (!cell.field || !cell.record)
        return;
    // The handler writes the value itself, so the grid must not write it again.
    handled = true;
    const QString text = value.toString();
    if (cell.isField(pfnContent) && isDateItem(cell.record.asString(pfnDescription)) && !text.trimmed().isEmpty() &&
        !QDate::fromString(text.trimmed(), Qt::ISODate).isValid()) {
        TXRBMessageBox::tip(
            QString("“%1”不是日期，请按 2024-03-01 的样式输入%2。").arg(text, cell.record.asString(pfnDescription)));
        return;
    }
    cell.field.setAsString(text);
    resetLowerLevels(cell.record);
    const bool firstLevel = cell.record.asString(pfnDescription) == kLevels[0];
    const QString path = getClassificationPath();
    if (path != m_path) {
        applyClassification(path, firstLevel);
        m_path = path;
    }
}

int KPFDorvaBuildingInfoGridEventHandler::levelOf(const QString& description)
{
    for (int level = 0; level < kLevelCount; ++level) {
        if (description == kLevels[level])
            return level;
    }
    return -1;
}

bool KPFDorvaBuildingInfoGridEventHandler::isDateItem(const QString& description)
{
    return description.endsWith("日期");
}

WLXRecord KPFDorvaBuildingInfoGridEventHandler::levelRow(int nodeID, const QString& level) const
{
    const WLXTable info = m_frame->bidModel().findTable(tnBuildingProjectInfo);
    return info.locateEx(wlxFilter("(BidNodeID = %1) and (Description = '%2')", nodeID, level));
}

void KPFDorvaBuildingInfoGridEventHandler::getLevelOptions(QStringList& options, const WLXRecord& row,
                                                           const QString& upperLevel) const
{
    if (!row)
        return;
    const WLXRecord upper = levelRow(row.asInteger(pfnBidNodeID), upperLevel);
    const WLXRecord upperClass = upper ? m_catalog.locate(pfnDescription, upper.asString(pfnContent)) : WLXRecord();
    const WLXRecordList children =
        upperClass ? m_catalog.createRecordList(wlxFilter("PID=%1", upperClass.id())) : WLXRecordList();
    if (children.isEmpty()) {
        options << kNoClass;
        return;
    }
    for (const WLXRecord& child : children)
        options << child.asString(pfnDescription);
}

void KPFDorvaBuildingInfoGridEventHandler::resetLowerLevels(const WLXRecord& row) const
{
    if (!row)
        return;
    const QString description = row.asString(pfnDescription);
    for (int level = 0; level + 1 < kLevelCount; ++level) {
        if (description != kLevels[level])
            continue;
        const WLXRecord lower = levelRow(row.asInteger(pfnBidNodeID), kLevels[level + 1]);
        QStringList options;
        getLevelOptions(options, lower, kLevels[level]);
        if (!options.isEmpty())
            lower.setAsString(pfnContent, options.first());
        resetLowerLevels(lower);
        return;
    }
}

QString KPFDorvaBuildingInfoGridEventHandler::getClassificationPath() const
{
    if (!node())
        return {};
    QString path;
    for (const char* level : kLevels) {
        if (const WLXRecord row = levelRow(node().id(), level))
            path += row.asString(pfnContent) + kPathSeparator;
    }
    if (path.length() > 1)
        path.chop(1);
    return path;
}

void KPFDorvaBuildingInfoGridEventHandler::applyClassification(const QString& path, bool firstLevelChanged) const
{
    const WLXTable templates = m_templateModel ? m_templateModel.findTable(tnBuildingProfile) : WLXTable();
    const WLXTable profile = m_frame->bidModel().findTable(tnBuildingProfile);
    // Without the region's templates the profile could not be built again, so it is kept as it is.
    if (!templates || !profile || !node())
        return;
    const WLXRecordList current = profile.createRecordList(wlxFilter("(BidNodeID=%1)", node().id()));
    QMap<QString, QString> contents;
    if (!firstLevelChanged) {
        for (const WLXRecord& row : current)
            contents.insert(profileKey(row), row.asString(pfnContent));
    }
    QStringList parts = path.split(kPathSeparator);
    contents.insert(kItemBuildingName, node().asString(pfnNodeName));
    contents.insert(kItemClassification, parts.last());
    if (!current.isEmpty())
        profile.model().batchRemoveRecord(current);

    parts.removeLast();
    WLXRecordList chosen = templates.createRecordList(wlxFilter("(Filter='%1')", parts.join(kPathSeparator)));
    // The first level alone is the fallback; a path of one level has none.
    if (chosen.isEmpty() && !parts.isEmpty())
        chosen = templates.createRecordList(wlxFilter("(Filter='%1')", parts.first()));
    regenerateProfile(contents, chosen, templates);
}

void KPFDorvaBuildingInfoGridEventHandler::regenerateProfile(const QMap<QString, QString>& contents,
                                                             const WLXRecordList& chosen,
                                                             const WLXTable& templateTable) const
{
    const WLXTable profile = m_frame->bidModel().findTable(tnBuildingProfile);
    const WLXTable info = m_frame->bidModel().findTable(tnBuildingProjectInfo);
    const int nodeID = node().id();
    QMap<int, int> copies;
    for (const WLXRecord& item : chosen) {
        const WLXRecord row = profile.newRecord();
        row.assign(item);
        row.setAsInteger(pfnBidNodeID, nodeID);
        row.setValue(pfnPID, WLXValue());
        row.setAsInteger(fnBuildingProfileID, profile.primaryKeyNewVal());
        profile.append(row);

        if (templateTable.locate(pfnPID, item.id()) && !copies.contains(item.id()))
            copies.insert(item.id(), row.id());
        // A child listed before its parent stays a top item: its parent has no copy yet.
        if (!item.isNull(pfnPID) && copies.contains(item.asInteger(pfnPID)))
            row.setAsInteger(pfnPID, copies.value(item.asInteger(pfnPID)));
        if (const auto typed = contents.find(profileKey(row)); typed != contents.end())
            row.setAsString(pfnContent, typed.value());

        // The condition's values are held against the building's third-level class, whatever it names.
        const QStringList condition = item.asString(fnRequiredFilter).split('=');
        if (condition.size() < 2)
            continue;
        const QStringList allowed = condition.at(1).split(kPathSeparator);
        const WLXRecord thirdLevel = info.locateEx(wlxFilter("(%1 = %2) and (%3 = '%4')", WLXName{pfnBidNodeID}, nodeID,
                                                             WLXName{pfnDescription}, QString(kLevels[2])));
        if (thirdLevel && !thirdLevel.asString(pfnContent).isEmpty() &&
            !allowed.contains(thirdLevel.asString(pfnContent)))
            row.setAsBoolean(pfnRequired, false);
    }
}
