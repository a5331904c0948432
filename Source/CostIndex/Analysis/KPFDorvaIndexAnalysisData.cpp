/*
 * Loads, prefills and saves the lines of one index analysis, identified by a bid node and a kind.
 * The region's template model supplies the dictionary of lines, the section titles and the
 * choices, and its own IndexAnalysis table serves as the working copy. openTables() has to come
 * first, then loadRows(), which fills the working copy and finds out whether the node has saved
 * lines; saveRows() relies on both. Lines are matched between dictionary, working copy and bid by
 * their description, since copying does not carry the ids over.
 */
#include "Source/CostIndex/Analysis/KPFDorvaIndexAnalysisData.h"

#include "Host/Base/KPFFiles.h"
#include "Host/Engine/KPFShareWLXUtils.h"
#include "Host/Engine/WLXFilter.h"

namespace {

constexpr char tnIndexAnalysis[] = "IndexAnalysis";
constexpr char tnIndexAnalysisTitle[] = "IndexAnalysisTitle";
constexpr char fnTitleID[] = "IndexAnalysisTitleID";
constexpr char fnDictID[] = "IndexAnalysisDictID";
constexpr char fnNeedShow[] = "isNeedShow";
constexpr char fnShort[] = "Short";
constexpr char kBuildingArea[] = "建筑面积(m2)";

// Only the kinds with a treatment of their own are named. Other numbers take the common path and
// are stored in the Trade field just the same.
enum Kind { Housing = 1, Landscape = 4 };

} // namespace

// The node is fixed here, so a later change of the current node does not redirect the save. The
// bid is dereferenced at once and must not be null.
KPFDorvaIndexAnalysisData::KPFDorvaIndexAnalysisData(IKPFBidService* bid, int kind)
    : m_bid(bid), m_kind(kind), m_nodeID(bid->currentNode() ? bid->currentNode().id() : bid->rootNode().id())
{
}

QString KPFDorvaIndexAnalysisData::templateModelPath() const
{
    return KPFInstallPathUtils::getRegionWLXPath(m_bid->context()) + "Bid/IndexAnalysisModel.WLX";
}

void KPFDorvaIndexAnalysisData::openTables()
{
    m_projectRows = m_bid->model().findTable(tnIndexAnalysis);
    m_projectTitles = m_bid->model().findTable(tnIndexAnalysisTitle);
    // Without the file the template tables stay empty, and loadRows() and saveRows() return before
    // they touch a line.
    if (!fileExists(templateModelPath()))
        return;
    m_template = KPFShareWLXUtils::loadWLXModel(templateModelPath());
    m_dictionary = m_template.findTable("IndexAnalysisDict");
    m_templateTitles = m_template.findTable(tnIndexAnalysisTitle);
    m_workingRows = m_template.findTable(tnIndexAnalysis);
    m_dropDown = m_template.findTable("IndexDropDown");
}

void KPFDorvaIndexAnalysisData::initTitles()
{
    // The titles are copied into a bid that has none. A bid that already holds titles keeps them,
    // even if the template has changed since.
    if (!m_projectTitles || !m_templateTitles || m_projectTitles.recordCount() > 0)
        return;
    for (const WLXRecord& title : m_templateTitles.records())
        m_projectTitles.appendNew(
            {{pfnDescription, title.asString(pfnDescription)}, {fnNeedShow, title.asBoolean(fnNeedShow)}});
}

// The node and the kind come from this object, not from the source line, so the same copy serves
// for filling the working rows and for saving them.
void KPFDorvaIndexAnalysisData::appendRows(const WLXRecordList& source, const WLXTable& target) const
{
    for (const WLXRecord& line : source)
        target.appendNew({{pfnBidNodeID, m_nodeID},
                          {pfnDescription, line.asString(pfnDescription)},
                          {fnTitleID, line.value(fnTitleID)},
                          {pfnType, line.value(pfnType)},
                          {pfnContent, line.asString(pfnContent)},
                          {pfnTrade, m_kind},
                          {fnShort, line.asString(fnShort)}});
}

void KPFDorvaIndexAnalysisData::copyTemplateRows(const WLXTable& source, const WLXTable& target,
                                                 const QString& filter) const
{
    appendRows(source.createRecordList(filter), target);
}

void KPFDorvaIndexAnalysisData::loadRows()
{
    // Without the region's lines there is nothing to show, and nothing saved is touched.
    if (!m_workingRows || !m_dictionary)
        return;
    const WLXRecordList saved =
        m_projectRows ? m_projectRows.createRecordList(wlxFilter("(BidNodeID = %1) and (Trade = %2)", m_nodeID, m_kind))
                      : WLXRecordList();
    // The dictionary's lines with their default contents go in first, and saved contents are laid
    // over them below. A dictionary line without a saved counterpart thus keeps its default.
    copyTemplateRows(m_dictionary, m_workingRows, wlxFilter("Trade = %1", m_kind));
    if (!saved.isEmpty()) {
        m_firstAnalysis = false;
        for (const WLXRecord& line : m_workingRows.records()) {
            // Descriptions must be unique within a kind: two lines with the same one would both
            // receive the same saved value.
            const WLXRecord value =
                m_projectRows.locateEx(wlxFilter("(BidNodeID = %1) and (Trade = %2) and (Description = '%3')", m_nodeID,
                                                 m_kind, line.asString(pfnDescription)));
            if (value)
                line.setAsString(pfnContent, value.asString(pfnContent));
        }
    } else if (m_kind == Housing) {
        prefillBuildingArea();
    }
    if (m_kind == Landscape)
        pointChoicesAtWorkingRows();
}

void KPFDorvaIndexAnalysisData::prefillBuildingArea() const
{
    // The building area of a first analysis is that of the first building unit project below the node.
    const WLXRecord unit =
        m_bid->model().table(ptnBidNode).locateEx(wlxFilter("(PID = %1) and (TradeTypeID = 1)", m_nodeID));
    const IKPFJobService* job = unit ? m_bid->job(unit.id()) : nullptr;
    const WLXTable attributes = job ? job->model().findTable(ptnProjectAttr) : WLXTable();
    const WLXRecord line = m_workingRows.locate(pfnDescription, kBuildingArea);
    const WLXRecord area = attributes.locate(pfnDescription, kBuildingArea);
    // The dictionary's default stays in place unless both the working line and the project
    // attribute are found.
    if (line && area)
        line.setAsString(pfnContent, area.asString(pfnContent));
}

void KPFDorvaIndexAnalysisData::pointChoicesAtWorkingRows() const
{
    if (!m_dropDown)
        return;
    for (const WLXRecord& choice : m_dropDown.records()) {
        const WLXRecord entry = m_dictionary.findByID(choice.asInteger(fnDictID));
        const WLXRecord line =
            entry ? m_workingRows.locate(pfnDescription, entry.asString(pfnDescription)) : WLXRecord();
        if (line)
            choice.setAsInteger(fnDictID, line.id());
    }
}

QStringList KPFDorvaIndexAnalysisData::choices(const WLXRecord& line) const
{
    if (!m_dropDown)
        return {};
    // Only the landscape analysis points its choices at the working lines; the others keep the dictionary's ids.
    int id = line.id();
    if (m_kind != Landscape) {
        const WLXRecord entry = m_dictionary.locateEx(
            wlxFilter("(Trade = %1) and (Description = '%2')", m_kind, line.asString(pfnDescription)));
        // A line that the dictionary does not know is looked up under -1, which yields no texts as
        // long as no choice carries that id.
        id = entry ? entry.id() : -1;
    }
    QStringList texts;
    for (const WLXRecord& choice : m_dropDown.locateAll(fnDictID, id))
        texts << choice.asString(pfnDescription);
    return texts;
}

void KPFDorvaIndexAnalysisData::saveRows()
{
    if (!m_projectRows || !m_workingRows || !m_dictionary)
        return;
    // Saved lines are removed only if loadRows() found some. A saved line whose description has
    // left the dictionary is not in the working copy, so it disappears with this save.
    if (!m_firstAnalysis) {
        const WLXRecordList saved =
            m_projectRows.createRecordList(wlxFilter("(BidNodeID = %1) and (Trade = %2)", m_nodeID, m_kind));
        // Going from the end, a removal cannot shift the entries that are still to come.
        for (int i = saved.count() - 1; i >= 0; --i)
            m_projectRows.remove(saved[i]);
    }
    copyTemplateRows(m_workingRows, m_projectRows, {});
}
