/*
 * Converts the mortar of one norm item and adjusts its labour and machines to match. convertItem
 * first undoes an earlier conversion, then drops rows that change nothing, and only then converts
 * the rest row by row. The marks put on conversion records let a later undo tell the mortar's
 * records from others; where they are lacking, the user is asked before everything is cancelled.
 * Dictionary records and root codes are cached in the handler. The derived handlers replace the
 * remark and the extra adjustments but keep this sequence.
 */
#include "Source/Conversion/Mortar/KPFDorva18MortarConvHandler.h"

namespace {

// Made into texts once, as the steps of every item take them so.
const QString kMixerCode = QStringLiteral("990610010");
/// What an item without a mortar mixer gives up instead.
constexpr char kOtherMachineCode[] = "991218050";
const QString kSiloMixerCode = QStringLiteral("990611010");
constexpr char kRepairSiloMixerCode[] = "9905A18B010";

// For each m3 of mortar.
constexpr double kLaborPerM3 = 0.17;
constexpr double kWetLaborPerM3 = 0.55;
constexpr double kRepairWetLaborPerM3 = 0.1;
constexpr double kMixerPerM3 = 0.167;
constexpr double kOtherMachinePerM3 = 35.95;
/// For each m3 of the member.
constexpr double kGroutLaborPerM3 = 0.07;

// The numbers are those stored in pfnConvType, so they must not be reassigned.
enum class TargetKind { SiteMixed = 1, WetMixed = 2 };

// Null means that nothing was chosen for the row, while a stored 0 is the choice to cancel. The
// null test keeps the two apart.
bool asksForCancel(const WLXRecord& row)
{
    return !row.isNull(kMortarDictID) && row.asInteger(kMortarDictID) == 0;
}

} // namespace

void KPFDorva18MortarConvHandler::convertItem(WLXRecordList rows)
{
    // One cancelling row is enough for the whole item: the earlier conversion is undone and no row
    // is converted afterwards.
    const bool isCancelled = std::any_of(rows.begin(), rows.end(), asksForCancel);
    KPFDorvaReplacements origin;
    // A refusal by the user ends the work here, before any row is dropped or converted.
    if (!undoEarlier(undoAskedBy(rows, isCancelled), origin))
        return;
    dropUnchangedRows(rows);
    restartUpdate();

    for (int i = 0; !isCancelled && i < rows.count(); ++i) {
        const WLXRecord row = rows[i];
        // Only a row that already holds a dictionary mortar needs its sources, which are worked
        // out with the original codes read before the undo.
        if (getMortarDictRec(row.asString(pfnCode)))
            dealTempLMMDetailList(row, sourcesOf(row, origin), rows);
        convertRow(row);
    }
}

QString KPFDorva18MortarConvHandler::replacementMark() const
{
    static const QString mortar(ConvMark::Mortar);
    static const QString legacy(ConvMark::Legacy);
    return marksRecords() ? mortar : legacy;
}

QString KPFDorva18MortarConvHandler::deductionMark() const
{
    static const QString mortar(ConvMark::Mortar);
    static const QString none("");
    return marksRecords() ? mortar : none;
}

// Worked out once and then kept, so the job's book and the dictionary's kind flags must not change
// during the life of the handler.
bool KPFDorva18MortarConvHandler::marksRecords() const
{
    if (!m_marksRecords)
        m_marksRecords = KPFDorvaUtils::isOnly2018SeriesID(&m_job) && hasKindFlags();
    return *m_marksRecords;
}

bool KPFDorva18MortarConvHandler::is2018Series() const
{
    if (!m_is2018Series)
        m_is2018Series = KPFDorvaUtils::is2018SeriesID(&m_job);
    return *m_is2018Series;
}

// Remembers the last few questions by their full code, which spares the root code and the map
// lookup for repeats. When the slots are full, the oldest is overwritten. An empty record is
// remembered as well.
WLXRecord KPFDorva18MortarConvHandler::getMortarDictRec(const QString& code) const
{
    const int dbID = normDBID();
    for (const std::optional<AskedMortar>& asked : m_lastAsked) {
        if (asked && asked->dbID == dbID && asked->code == code)
            return asked->mortar;
    }
    // The database is part of each remembered question, since the same code may mean another
    // mortar there.
    const WLXRecord mortar = findMortarDictRec(code, dbID);
    m_lastAsked[m_lastAskedNext++ % m_lastAsked.size()] = AskedMortar{code, dbID, mortar};
    return mortar;
}

// Misses are stored like hits, so an unknown code costs one table search per database. Changes
// made to the dictionary afterwards are not noticed.
WLXRecord KPFDorva18MortarConvHandler::findMortarDictRec(const QString& code, int dbID) const
{
    const QString rootCode = KPFResourceUtils::getRootCode(code);
    const auto known = m_mortars.constFind({rootCode, dbID});
    if (known != m_mortars.cend())
        return *known;
    const WLXTable dictionary = workTable(kMortarDict);
    WLXFieldValues key{{pfnCode, rootCode}};
    // A dictionary without a database field is searched by code alone.
    if (dictionary.hasField(pfnDBID))
        key.emplace_back(pfnDBID, dbID);
    return *m_mortars.insert({rootCode, dbID}, dictionary.locate(key));
}

/// Only a row that holds a dictionary mortar can have been converted before. A switch includes what a cancel does.
KPFDorva18MortarConvHandler::Undo KPFDorva18MortarConvHandler::undoAskedBy(const WLXRecordList& rows,
                                                                           bool isCancelled) const
{
    Undo undo = Undo::None;
    for (const WLXRecord& row : rows) {
        const QString code = row.asString(pfnCode);
        if (!getMortarDictRec(code))
            continue;
        if (isCancelled || row.asInteger(kMortarDictID) == 0)
            undo = std::max(undo, Undo::Cancel);
        else if (is2018Series() && hasKindFlags() && !sameText(targetCode(row), code))
            undo = Undo::Switch;
    }
    return undo;
}

/// False when the user would rather leave the item alone.
bool KPFDorva18MortarConvHandler::undoEarlier(Undo undo, KPFDorvaReplacements& origin)
{
    if (undo == Undo::None)
        return true;
    // Before the 2018 series all conversions of the item are cancelled together, without a
    // question.
    if (!is2018Series()) {
        m_conversions.cancelAll(m_item);
        return true;
    }

    const WLXRecordList earlier =
        history().marked(ConvMark::Mortar, [this](const QString& code) { return bool(getMortarDictRec(code)); });
    if (undo == Undo::Switch || !earlier.isEmpty())
        origin = KPFDorvaConvHistory::getOriginMortarCode(
            m_item, [](const WLXRecord& record) { return sameText(record.asString(pfnExtData), ConvMark::Mortar); });
    if (!earlier.isEmpty()) {
        cancelConv(earlier);
        dealNormDes();
        return true;
    }

    // Without marks, the mortar's records cannot be told from the others.
    const char* question =
        undo == Undo::Cancel
            ? "【当前取消换算中】 将取消全部换算（含非砂浆换算），请确认是否执行！"
            : "【当前换算中】 将取消原全部换算（含非砂浆换算），再执行此换算（仅修编后），请确认是否执行！";
    // Any answer but yes leaves the item's conversions in place.
    if (TXRBMessageBox::confirm(question) != kAnswerYes)
        return false;
    m_conversions.cancelAll(m_item);
    return true;
}

// All suffixes are stripped first, ready concrete included. That one is put back if a remaining
// record still stands for it, because undoing the mortar does not undo the concrete.
void KPFDorva18MortarConvHandler::dealNormDes() const
{
    removeSuffixes({ConvSuffix::ReadyMortar, ConvSuffix::DryMortar, ConvSuffix::WetMortar, ConvSuffix::ReadyConcrete});
    const std::vector<KPFNormConvInfo> remaining = IKPFNormConvService::getConvInfos(m_item);
    const auto isReadyConcrete = [](const KPFNormConvInfo& info) {
        return info.extData.contains(ConvMark::Legacy) ||
               (info.extData == ConvMark::Concrete && info.shortRemark == ConvSuffix::ReadyConcrete);
    };
    if (std::any_of(remaining.begin(), remaining.end(), isReadyConcrete))
        m_item.setAsString(pfnDescription, m_item.asString(pfnDescription) + ConvSuffix::ReadyConcrete);
}

/// When some row keeps its mortar all rows stay, because an undo may have to be made good for that one.
void KPFDorva18MortarConvHandler::dropUnchangedRows(WLXRecordList& rows) const
{
    struct Choice
    {
        bool isCancel;
        bool keepsMix;
        bool keepsSameText;
        WLXRecord target;
    };
    // Each row is judged before any is deleted, since a single row that keeps its mortar decides
    // for all of them.
    std::vector<Choice> choices;
    choices.reserve(rows.count());
    for (const WLXRecord& row : rows) {
        const WLXRecord target = row.masterRecord(kMortarDictID);
        const QString targetCode = target ? target.asString(pfnCode) : QString();
        const QString mix = rootCodeOf(row);
        choices.push_back(
            {row.asInteger(kMortarDictID) == 0, target && targetCode == mix, sameText(targetCode, mix), target});
    }
    const bool keepsAll =
        std::any_of(choices.begin(), choices.end(), [](const Choice& choice) { return choice.keepsMix; });
    // Runs backwards so that a deletion does not shift the rows still to come, and choices[i] goes
    // on describing rows[i].
    for (int i = rows.count() - 1; i >= 0; --i) {
        if (!keepsAll && (choices[i].isCancel || choices[i].keepsSameText))
            rows.Delete(i);
        else
            noteTargetKind(choices[i].target);
    }
}

// Collects the kinds of all targets in the work item: "1" followed by kind 2 becomes "1;2", and a
// further 1 changes nothing. A null field means that no kinds are collected. The test looks for
// the digits in the text, so kinds have to stay single digits.
void KPFDorva18MortarConvHandler::noteTargetKind(const WLXRecord& target) const
{
    if (!target.hasField(pfnConvType) || !m_workItem.hasField(pfnConvType) || m_workItem.isNull(pfnConvType))
        return;
    const QString kind = intToStr(target.asInteger(pfnConvType));
    const QString kinds = m_workItem.asString(pfnConvType);
    if (!kinds.contains(kind))
        m_workItem.setAsString(pfnConvType, kinds.isEmpty() ? kind : kinds + ';' + kind);
}

QString KPFDorva18MortarConvHandler::convShortRemark(const WLXRecord& destRes) const
{
    // Every item of a run says it again.
    static const QString ready(ConvSuffix::ReadyMortar);
    static const QString dry(ConvSuffix::DryMortar);
    static const QString wet(ConvSuffix::WetMortar);
    // Unless dry and wet are told apart, every target is called ready-mixed.
    if (!tellsDryFromWet())
        return ready;
    return hasFlag(getMortarDictRec(destRes.asString(pfnCode)), MortarKind::DryMixed) ? dry : wet;
}

void KPFDorva18MortarConvHandler::dealDeductionCLConv(double usage, const QString& destCode)
{
    if (usage <= 0)
        return;
    const WLXRecord target = getMortarDictRec(destCode);
    const bool isWet = hasFlag(target, MortarKind::WetMixed);
    if (tellsDryFromWet() && (isWet || hasFlag(target, MortarKind::DryMixed)))
        deductLaborAndWholeMixer((isWet ? kWetLaborPerM3 : kLaborPerM3) * usage, kMixerCode);
    else if (findDetail(kMixerCode))
        deductLaborAndMachine(uses(kLabor2018Code), {kLaborPerM3 * usage}, uses(kMixerCode), {kMixerPerM3 * usage});
    else
        deductLaborAndMachine(uses(kLabor2018Code), {kLaborPerM3 * usage}, uses(kOtherMachineCode),
                              {kOtherMachinePerM3 * usage});
}

/// Dry-mixed mortar is wetted in a silo mixer.
void KPFDorva18MortarConvHandler::dealwithOtherConv(const WLXRecord& row, const QString& destCode)
{
    // For a row with 3 m3 the usage is set to 3 * 0.167 = 0.501.
    if (tellsDryFromWet() && hasFlag(getMortarDictRec(destCode), MortarKind::DryMixed))
        m_conversions.execute(m_item, KPFNormConvStrBuilder()
                                          .addSetResUsgConv(kSiloMixerCode, row.asFloat(pfnUsage) * kMixerPerM3)
                                          .toInfo(deductionMark()));
}

// Cached by resource ID, so a resource must keep its code while the handler is in use. An ID
// without a resource is not cached and is looked up again next time.
QString KPFDorva18MortarConvHandler::rootCodeOfResource(const WLXRecord& detail) const
{
    const int resID = detail.asInteger(pfnResID);
    if (const auto known = m_rootCodes.constFind(resID); known != m_rootCodes.cend())
        return *known;
    const WLXRecord resource = detail.masterRecord(pfnResID);
    const QString code = rootCodeOf(resource);
    if (resource)
        m_rootCodes.insert(resID, code);
    return code;
}

void KPFDorva18MortarConvHandler::deductLaborAndWholeMixer(double labor, const QString& mixerCode)
{
    static const QString laborCode(kLabor2018Code);
    Deduction deduction{labor};
    for (const WLXRecord& detail : details()) {
        const QString code = rootCodeOfResource(detail);
        // The detail's own usage is the amount, so each detail of this mixer is taken off
        // completely, whatever the mortar usage.
        if (sameResourceCode(code, mixerCode))
            deduct(detail, detail.asFloat(pfnUsage));
        // Labour is dealt with only while the deduction is pending, so that it is not taken off
        // again from a further labour detail.
        if (deduction.isPending && sameResourceCode(code, laborCode))
            dealDeductionOneLMM(detail, deduction);
    }
}

// Goes by the item's unit and not by the mortar. A unit of "10m3" gives 10 and a deduction of
// -0.7, which means more labour; "m3" gives 1; a unit without "m3" gives 0, and then only the silo
// mixer goes.
void KPFDorva18ZPSConvertConvHandler::dealwithOtherConv(const WLXRecord&, const QString&)
{
    const QString unit = m_item.asString(pfnUnit);
    const double cubicMetres = !unit.contains("m3")   ? 0
                               : sameText(unit, "m3") ? 1
                                                      : strToFloat(unit.section("m3", 0, 0));
    if (m_item.asFloat(pfnQuantity) > 0)
        deductLaborAndWholeMixer(-kGroutLaborPerM3 * cubicMetres, kSiloMixerCode);
}

// Builds on the kinds that noteTargetKind collected, so it must run after the rows were sifted.
// "1;2" yields the site-mixed suffix followed directly by the wet-mixed one.
QString KPFDorva21ConvertConvHandler::convShortRemark(const WLXRecord&) const
{
    QString suffixes;
    for (const QString& kind : m_workItem.asString(pfnConvType).split(';'))
        suffixes += TargetKind(kind.toInt()) == TargetKind::SiteMixed ? ConvSuffix::SiteMortar : ConvSuffix::WetMortar;
    return suffixes;
}

void KPFDorva21ConvertConvHandler::dealwithOtherConv(const WLXRecord& row, const QString&)
{
    const auto kind = row.masterRecord(kMortarDictID).as<TargetKind>(pfnConvType);
    const double usage = row.asFloat(pfnUsage);
    // The amount is a saving, hence negative for site-mixed mortar, which needs more labour. For 2
    // m3 it is -0.34 for site-mixed and 0.2 for wet-mixed mortar; another kind leaves labour at 0.
    const double laborSaved = kind == TargetKind::SiteMixed  ? -kLaborPerM3
                              : kind == TargetKind::WetMixed ? kRepairWetLaborPerM3
                                                             : 0;
    Deduction labor{laborSaved * usage};
    for (const WLXRecord& detail : details()) {
        if (uses(kRepairSiloMixerCode)(detail))
            deduct(detail, detail.asFloat(pfnUsage));
        if (uses(kLabor2018Code)(detail))
            dealDeductionOneLMM(detail, labor);
    }
    // Mixing on site needs the mixer again: 2 m3 add 0.334. The item may then hold the same mixer
    // twice, which mergeMixers puts right.
    if (kind == TargetKind::SiteMixed)
        addMachine(kMixerCode, usage * kMixerPerM3);
    mergeMixers();
}

/// The first detail is the one kept: it may be the norm's own, which a later cancel has to find.
void KPFDorva21ConvertConvHandler::mergeMixers()
{
    WLXRecordList mixers;
    double usage = 0;
    for (const WLXRecord& detail : details()) {
        // The full code must be equal, so a mixer under a derived code is neither summed nor
        // removed.
        if (detail.masterRecord(pfnResID).asString(pfnCode) == kMixerCode) {
            mixers.add(detail);
            usage += detail.asFloat(pfnUsage);
        }
    }
    if (mixers.count() < 2)
        return;
    // Usages of 0.2 and 0.334 leave one detail with 0.534. This has to come before the first entry
    // is dropped from the list, or the sum would go to a detail about to be removed.
    setUsage(mixers.first(), usage);
    // Takes the kept detail off the list, so that the batch removal spares it.
    mixers.Delete(0);
    m_job.model().batchRemoveRecord(mixers);
    IKPFNormConvService::mergeInsertions(m_item, kMixerCode);
}
