/*
 * Copies named fields from one record to another by their data type, and evaluates expression text
 * into a number.
 */
#include "Host/Engine/WLXEngine.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

void KPFDorvaUtils::copyInfos(const QStringList& fieldNames, const WLXRecord& from, const WLXRecord& to)
{
    for (const QString& name : fieldNames) {
        const WLXField field = from.findField(name);
        // A name that the source lacks is skipped, so the target keeps what it already had under
        // that name.
        if (!field)
            continue;
        switch (field.dataType()) {
        case WLXDataType::Text:
            to.setAsString(name, field.asString());
            break;
        case WLXDataType::Boolean:
            to.setAsBoolean(name, field.asBoolean());
            break;
        case WLXDataType::Integer:
            to.setAsInteger(name, field.asInteger());
            break;
        case WLXDataType::Float:
            to.setAsFloat(name, field.asFloat());
            break;
        case WLXDataType::Table:
            break;
        }
    }
}

bool KPFDorvaUtils::tryParseExpression(const QString& text, double& value)
{
    // Blank text is refused before the engine is asked.
    if (trim(text).isEmpty())
        return false;
    try {
        const WLXValue result = wlx::evaluate(text);
        // The result is checked as text before it is converted, so an expression that yields words
        // is refused. On each failing path the caller's value stays as it was.
        if (!isNumeric(result.asString()))
            return false;
        value = result.asFloat();
        return true;
    } catch (const WLXException&) {
        return false;
    }
}
