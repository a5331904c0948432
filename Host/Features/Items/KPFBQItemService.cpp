#include "Host/Features/Items/KPFBQItemService.h"

#include "Host/Features/Items/KPFBQLibrary.h"

KPFBQCode KPFBQCode::split(const QString& fullCode)
{
    const QString prefix = "WB";
    if (fullCode.size() > prefix.size() && fullCode.startsWith(prefix))
        return {prefix, fullCode.mid(prefix.size())};
    return {{}, fullCode};
}

WLXRecord KPFBQCode::findIn(const WLXTable& bqItems) const
{
    // An empty code is no code's beginning: it finds nothing.
    if (code.isEmpty())
        return {};
    return bqItems.locateEx(wlxFilter("(Pos('%1', Code) = 1) and (AddiCode = '%2')", code, addiCode));
}

void IKPFBQItemService::fillByCode(const WLXRecord& bqItem, const QString& code)
{
    WLXUpdateGuard update(m_job.model());
    const KPFBQCode parts = KPFBQCode::split(code.trimmed());
    bqItem.setAsString(pfnCode, parts.code);
    bqItem.setValue(pfnAddiCode, parts.addiCode.isEmpty() ? WLXValue() : WLXValue(parts.addiCode));
    if (const WLXRecord standard = m_job.service<KPFBQLibrary>().find(parts.code)) {
        for (const char* field : {pfnDescription, pfnUnit})
            bqItem.setValue(field, standard.value(field));
    } else if (bqItem.field(pfnQuantityExpr).dataIsNull()) {
        bqItem.setAsString(pfnUnit, "项");
        bqItem.setExpression(pfnQuantityExpr, "1");
    }
    update.commit();
}

void IKPFBQItemService::fillAsLumpSum(const WLXRecord& bqItem, const QString& code)
{
    fillByCode(bqItem, code);
    bqItem.setExpression(pfnQuantityExpr, "1");
}
