/*
 * Reads the tax adjustment table from the installation's files and builds the status bar texts of
 * a unit project. The texts come from the region's hook, followed by the description of the
 * adjustment row whose keys match the job; loaded models are shared by all callers through one
 * cache.
 */
#include "Host/Features/Job/KPFJobProjectService.h"

#include "Host/Engine/KPFShareWLXUtils.h"

WLXTable installationTable(const IKPFContextService& context, const QString& file, const QString& table)
{
    // The cache lives as long as the process and is keyed by full path. A missing file is
    // remembered as an empty model, so a file added or changed later is not read until a restart.
    static QHash<QString, WLXModel> loaded;
    const QString path = context.installationPath() + file;
    if (!loaded.contains(path))
        loaded.insert(path, fileExists(path) ? KPFShareWLXUtils::loadWLXModel(path) : WLXModel());
    const WLXModel model = loaded.value(path);
    return model ? model.findTable(table) : WLXTable();
}

WLXTable KPFTaxAdjustments::of(const IKPFContextService& context)
{
    return installationTable(context, "Templates\\NewWizard.WLX", ptnTaxAdjustDict);
}

QString KPFTaxAdjustments::matching(const IKPFContextService& context, const QString& fields, const QList<int>& values)
{
    const QStringList keys = fields.split(';', Qt::SkipEmptyParts);
    const WLXTable adjustments = of(context);
    if (keys.size() < 2 || keys.size() != values.size() || !adjustments)
        return {};
    // Each key must be a field of the table before any row is read by it.
    for (const QString& key : keys) {
        if (!adjustments.hasField(key))
            return {};
    }
    // The first row that agrees on every key wins: keys "A;B" with values 1 and 3 need a row with
    // A = 1 and B = 3.
    for (const WLXRecord& row : adjustments.records()) {
        bool matches = true;
        for (int i = 0; i < keys.size() && matches; ++i)
            matches = row.asInteger(keys[i]) == values[i];
        if (matches)
            return row.asString(pfnDescription);
    }
    return {};
}

namespace {

/// The tax adjustment that the job follows: the one whose keys, the tax method and what the region adds, match.
QString taxAdjustment(IKPFJobService& job)
{
    // The hook must extend both lists in step, names parted by ";" and one value for each. If it
    // adds nothing, the single key left makes matching return an empty text and the status bar
    // shows no adjustment.
    QString fields = pfnTaxMethod;
    QList<int> values{int(job.taxMethod())};
    job.plugin<IKPFJobProjectServicePlugin>().call(&IKPFCustomTaxAdjustStatusBarPlugin::doCustomTaxAdjustStatusBar,
                                                   fields, values);
    return KPFTaxAdjustments::matching(job.context(), fields, values);
}

} // namespace

QStringList KPFStatusBarUtils::jobInfo(IKPFJobService& job)
{
    QStringList texts;
    job.plugin<IKPFJobProjectServicePlugin>().call(&IKPFCustomizeStatusBarInfoPlugin::doCustomizeStatusBarInfo, texts);
    if (const QString adjustment = taxAdjustment(job); !adjustment.isEmpty())
        texts << "调价文件：" + adjustment;
    return texts;
}
