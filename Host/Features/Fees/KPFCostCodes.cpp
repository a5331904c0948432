#include "Host/Features/Fees/KPFCostCodes.h"

#include "Host/Features/Fees/KPFTemplateService.h"

#include <algorithm>

namespace {

/// What the name comes to for the project as a whole, or null where it means something only to a single row.
WLXValue projectAmount(const WLXTable& scope, const QString& name)
{
    try {
        const WLXValue value = scope.evaluate(name);
        return value.isFloat() || value.isInteger() ? value : WLXValue();
    } catch (const WLXException&) {
        return {};
    }
}

bool isPlainLatin(const QString& name)
{
    return std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

WLXModel KPFCostCodes::list(const IKPFJobService& job, const WLXRecord& line)
{
    const WLXModel codes = WLXModel::create();
    const WLXTable rows = codes.addTable(ptnCostCode, {"Code: text", "Description: text", "Amount: float"});
    const WLXModel project = job.model();
    const WLXTable scope = project.table(ptnOption);
    for (const QString& name : project.macroNames()) {
        const WLXValue amount = projectAmount(scope, name);
        if (amount.isNull())
            continue;
        // A short code that stands for another name is described by that name; one that names nothing but itself
        // (the steel quantities and the like) is no cost to build a fee on.
        const QString text = project.macroText(name).trimmed();
        const QString description = project.hasMacro(text) ? text : name;
        if (description == name && isPlainLatin(name))
            continue;
        rows.appendNew({{pfnCode, name}, {pfnDescription, description}, {pfnAmount, amount}});
    }
    // A line may build on the lines above it only, so that the summary stays free of circles.
    for (const WLXRecord& earlier : project.table(ptnSummary).records()) {
        if (earlier.id() == line.id())
            break;
        if (!earlier.asString(pfnCode).trimmed().isEmpty())
            rows.appendNew({{pfnCode, earlier.asString(pfnCode)},
                            {pfnDescription, earlier.asString(pfnDescription)},
                            {pfnAmount, earlier.asFloat(pfnAmount)}});
    }
    return codes;
}

QString KPFCostCodes::baseWith(const WLXRecord& line, const QString& code)
{
    const QString base = line.expression(pfnBaseAmount).trimmed();
    return base.isEmpty() ? code : base + '+' + code;
}

QString KPFCostCodes::settingFile(IKPFJobService& job, const QString& hostFile)
{
    QString file = hostFile;
    job.plugin<IKPFCostCodeServicePlugin>().call(&IKPFGetJobCustomCostCodeWLFPlugin::doGetJobCustomCostCodeWLF, file);
    return file;
}
