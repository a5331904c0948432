/*
 * Looks up the norms proposed for a BQ code in a guidance table that is loaded once, when the
 * object is built.
 */
#include "Host/Features/NormLibrary/KPFBQGuidance.h"

namespace {

constexpr char ptnBQGuide[] = "BQGuide";
constexpr char pfnIndexDBID[] = "IndexDBID";
constexpr char pfnBQCode[] = "BQCode";
constexpr char pfnNormCode[] = "NormCode";
/// The national system code of a BQ item: its number within the code is not the guidance's concern.
constexpr int kSystemCodeLength = 9;

} // namespace

KPFBQGuidance::KPFBQGuidance(IKPFJobService& job) : m_job(job)
{
    // Without the file or its table m_guides stays empty, and normCodes then gives an empty list.
    if (const QString path = job.context().installationPath() + "BQLibrary/Guidance.WLX"; fileExists(path))
        m_guides = KPFShareWLXUtils::loadWLXModel(path).findTable(ptnBQGuide);
}

QStringList KPFBQGuidance::normCodes(int indexDBID, const QString& bqCode) const
{
    QStringList codes;
    if (!m_guides || bqCode.size() < kSystemCodeLength)
        return codes;
    // "010101001002" is looked up as "010101001"; a code shorter than nine characters has been
    // turned away above.
    for (const WLXRecord& guide : m_guides.locateAll(pfnBQCode, bqCode.left(kSystemCodeLength))) {
        if (guide.asInteger(pfnIndexDBID) == indexDBID && !codes.contains(guide.asString(pfnNormCode)))
            codes << guide.asString(pfnNormCode);
    }
    return codes;
}

int KPFBQGuidance::indexDBOf(const WLXRecord& /*bqItem*/) const
{
    const WLXPropTable option = m_job.option();
    // A job without the option field gets 0.
    return option.hasField(pfnBQDBID) ? option.asInteger(pfnBQDBID) : 0;
}
