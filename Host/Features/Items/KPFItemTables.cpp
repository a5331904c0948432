#include "Host/Features/Items/KPFItemTables.h"

WLXTable directTitleTable(const WLXModel& model)
{
    const WLXTable titles = model.findTable(ptnFBFXBQItemTitle);
    return titles ? titles : model.findTable(ptnFBFXNormItemTitle);
}

WLXTable directItemTable(const WLXModel& model)
{
    const WLXTable items = model.findTable(ptnFBFXBQItem);
    return items ? items : model.findTable(ptnFBFXNormItem);
}

QString primaryKeyName(const WLXTable& table)
{
    return table.tableSchema().primaryKey().fieldName();
}

bool isTitle(const WLXRecord& record)
{
    return record.isSelfName(ptnBQItemTitle) || record.isSelfName(ptnNormItemTitle);
}

bool isVerticalTransItem(const WLXRecord& record)
{
    return record.hasField(pfnIsCZYSNormItem) && record.asInteger(pfnIsCZYSNormItem) == 1;
}
