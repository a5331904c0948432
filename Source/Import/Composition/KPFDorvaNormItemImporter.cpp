/*
 * Makes the file's norm items anew under the project's BQ items, filled from the norm databases
 * where their codes are found. The constructor does all the searching: it normalises each code
 * once and asks the main database, then the related ones, then other series, until code and
 * description fit; weaker finds stay in m_entries as fallbacks. importNormItem then only reads
 * m_entries and either fills from the entry or writes a plain item. Without a main norm database
 * nothing is searched and items come out plain.
 */
#include "Source/Import/Composition/KPFDorvaNormItemImporter.h"

#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

namespace {

/// Cuts the code before the nth occurrence of the mark; with `unlessDigitFollows`, a number there belongs to the code.
void cutAt(QString& code, QChar mark, int nth, bool unlessDigitFollows = false)
{
    int position = -1;
    for (int found = 0; found < nth; ++found) {
        // With fewer marks than asked, the code stays whole.
        if ((position = code.indexOf(mark, position + 1)) < 0)
            return;
    }
    // For the second '_', "A_1_x" becomes "A_1" while "A_1_2" stays when digits are spared. A mark
    // at the very end is cut either way.
    if (!unlessDigitFollows || position + 1 == code.size() || !code.at(position + 1).isDigit())
        code.truncate(position);
}

/// Keeps what stands before the first mark.
void cutAtFirst(QString& code, QChar mark)
{
    if (const int position = code.indexOf(mark); position >= 0)
        code.truncate(position);
}

bool describesAlike(const WLXRecord& a, const WLXRecord& b)
{
    // Either text may hold the other, so a shortened description still fits. An empty one is held
    // by any text.
    const QString first = a.asString(pfnDescription);
    const QString second = b.asString(pfnDescription);
    return first.contains(second, Qt::CaseInsensitive) || second.contains(first, Qt::CaseInsensitive);
}

/// The file counts in the norm's unit, such as 100 m2; a quantity expression counts in m2.
void setNormQuantityExpression(const WLXRecord& source, const WLXRecord& norm)
{
    norm.setAsString(pfnDescription, source.asString(pfnDescription).trimmed());
    // The unit must be in place before the factor is evaluated, which reads it from the norm. A
    // quantity of 2.5 with a factor of 100 gives 250; a factor of 0 counts as 1.
    norm.setValue(pfnUnit, source.value(pfnUnit));
    static const QString kUnitFactor = QStringLiteral("ExtractNumeric(Unit)");
    const double factor = norm.evalExpr(kUnitFactor);
    norm.setExpression(pfnQuantityExpr,
                       floatToStr(source.asFloat(pfnQuantity) * (sameValue(factor, 0, 1e-6) ? 1 : factor)));
}

} // namespace

KPFDorvaNormItemImporter::KPFDorvaNormItemImporter(IKPFJobService& job, const WLXModel& source,
                                                   KPFDorvaImportOrigin origin)
    : m_job(job), m_library(job.service<KPFNormLibrary>()), m_origin(origin)
{
    const INormDB* main = job.mainNormDB();
    if (!main)
        return;
    for (const WLXRecord& norm : source.findTable(ptnFBFXNormItem).records()) {
        const QString code = normalizeNormCode(norm.asString(pfnCode), m_origin.fromEBidTransfer);
        // This copy of the code stays for fillPlainNormItem, while the list of unresolved items
        // shrinks with each database.
        m_normalized.insert(norm, code);
        m_unresolved.push_back({norm, code});
    }
    for (const KPFNormLibrary::Databases& group : {{main}, m_library.relatedTo(*main), m_library.otherSeries(*main)}) {
        for (const INormDB* normDB : group)
            collectNormItems(*normDB);
    }
}

QString KPFDorvaNormItemImporter::normalizeNormCode(QString code, bool fromEBidTransfer)
{
    // Every norm item of a file passes here: cut in place rather than split into sections.
    for (QChar separator : {' ', '+', '*', '/'}) {
        // Trimming comes before each cut, or a leading blank would leave nothing. " 5-12*1.2 + 3"
        // loses its tail at the blank, then at '*', and ends as "5-12".
        code = code.trimmed();
        cutAtFirst(code, separator);
    }
    code = code.trimmed();

    // In the example below there are five dashes, so the cut falls on number 5 / 2 + 1 = 3 and
    // leaves "G1-2-3". Were a digit to follow that dash, the code would stay whole.
    const int dashes = code.count('-');
    if (!fromEBidTransfer) {
        if (dashes > 2)
            cutAt(code, '_', 3);
        cutAt(code, '_', 2, true);
    } else if (dashes > 2 && dashes % 2 == 1) {
        // One norm less another, as in "G1-2-3-G1-2-4".
        cutAt(code, '-', dashes / 2 + 1, true);
    }
    return code.remove(QChar(u'换'));
}

void KPFDorvaNormItemImporter::collectNormItems(const INormDB& normDB)
{
    // Resolving also records fallbacks for items that stay in the list, so each item is to be
    // tried once per database.
    const auto isResolved = [&](const Unresolved& each) { return resolve(each.source, each.code, normDB); };
    m_unresolved.erase(std::remove_if(m_unresolved.begin(), m_unresolved.end(), isResolved), m_unresolved.end());
}

/// Code and description must both fit. The first entry of the code alone is the fallback, a norm before a resource.
bool KPFDorvaNormItemImporter::resolve(const WLXRecord& source, const QString& code, const INormDB& normDB)
{
    WLXRecordList candidates = normDB.findNorms(code);
    if (const WLXRecord resource = candidates.isEmpty() ? normDB.findResource(code) : WLXRecord())
        candidates.add(resource);
    if (candidates.isEmpty())
        return false;

    // The entry is made only once there is a candidate, and may already hold a fallback from an
    // earlier database.
    Entry& entry = m_entries[source];
    for (const WLXRecord& candidate : candidates) {
        if (describesAlike(source, candidate)) {
            entry = {&normDB, candidate};
            return true;
        }
    }
    // An earlier fallback stays unless it is a resource and this one is a norm. The answer is
    // still false, so later databases can offer a better fit.
    if (const Entry fallback{&normDB, candidates.first()}; !entry.record || (fallback.isNorm() && !entry.isNorm()))
        entry = fallback;
    return false;
}

WLXRecord KPFDorvaNormItemImporter::importNormItem(const WLXRecord& source, const WLXRecord& bqItem)
{
    // Its field written by the name as spelled out, which the table finds without making a text of it.
    const WLXTable norms = bqItem.table().sibling(ptnNormItem);
    const WLXRecord norm = norms.newRecord();
    norm.setValue(pfnBQItemID, bqItem.id());
    norms.append(norm);
    const Entry entry = m_entries.value(source);
    // A database resource can stand for an item with at most one detail; with more, the item is
    // filled plainly.
    if (!entry.record || (!entry.isNorm() && IKPFNormItemService::details(source).count() > 1)) {
        fillPlainNormItem(norm, source);
    } else {
        if (entry.isNorm())
            m_job.service<IKPFNormItemSmartInput>().fill(norm, *entry.normDB, entry.record);
        else
            m_library.fillFromResource(norm, *entry.normDB, entry.record);
        if (m_origin.fromEBidTransfer)
            KPFDorvaUtils::changeRecordTradeSummaryID(norm, m_job.model());
    }
    // This comes last, so that the file's description, unit and quantity replace what the database
    // filled in.
    setNormQuantityExpression(source, norm);
    return norm;
}

void KPFDorvaNormItemImporter::fillPlainNormItem(const WLXRecord& norm, const WLXRecord& source)
{
    // Nothing of the import changes the source's codes, so each is normalised once.
    const QString code = source.asString(pfnCode);
    // Items that the constructor did not read, as without a main norm database, are normalised
    // here.
    const auto known = m_normalized.constFind(source);
    const QString normalized =
        known != m_normalized.cend() ? *known : normalizeNormCode(code, m_origin.fromEBidTransfer);
    const WLXRecord rule = findAdditionalCostRule(normalized);
    // Without a rule the code stays as the file spells it, with its additions.
    norm.setAsString(pfnCode, rule ? normalized : code);
    norm.setValue(pfnNormItemType, rule ? NormItemType::AdditionalCost : NormItemType::Ordinary);
    if (rule)
        norm.setAsInteger(pfnAddiCostRuleID, rule.id());
}

WLXRecord KPFDorvaNormItemImporter::findAdditionalCostRule(const QString& code)
{
    // "BM12" qualifies, "BMA1" does not. Other codes return before any template is loaded.
    if (!code.startsWith(QLatin1String("BM"), Qt::CaseInsensitive) || !isNumeric(code.mid(2)))
        return {};
    loadAdditionalCostTemplates();
    return m_job.model().findTable(ptnAddiCostRuleDict).locate(pfnCostCode, code);
}

void KPFDorvaNormItemImporter::loadAdditionalCostTemplates()
{
    const INormDB* installation = m_job.context().normDBList().findNormDB(NormDB::Installation2018);
    if (m_templatesLoaded || !installation)
        return;
    const QString name = installation->location() + '\\' + c_EstiAddiCostTpls[1];
    // The template for the project's tax method is preferred, the general one is the substitute.
    QString path = name + '_' + intToStr(int(m_job.taxMethod())) + ".WLX";
    if (!fileExists(path) && !fileExists(path = name + ".WLX"))
        return;
    // The table is cleared only once a template file is found; without one it stays, and the next
    // such code tries again.
    m_job.model().table(ptnAddiCostDict).clear();
    m_library.applyAddiCostTemplate(KPFShareWLXUtils::loadWLXModel(path));
    m_templatesLoaded = true;
}
