#include "Tests/CostRatio/FeeProject.h"

namespace {

/// The folder that the fee summary's 载入模板 opens, relative to the installation's BQ-pricing templates.
QString chooserFolder(FeeProject& p)
{
    p.summary();
    p.prompt.willChooseFile({});
    p.press("载入模板");
    const QString root = resolvePath(p.templates().templatePath({}, {}));
    const QString shown = p.prompt.fileSuggestions.takeLast();
    return shown.startsWith(root) ? shown.mid(root.size() + 1) : shown;
}

} // namespace

// A tax method's summary templates may lie in a folder of its own: 载入模板 opens there, and where the installation
// has no such folder it opens on the templates of every method.
TEST(LoadSummaryTemplate, OpensInTheFolderOfTheProjectsTaxMethod)
{
    const TestInstallation installation;
    const QByteArray simple =
        R"({"format": "WLX", "extends": ["../民用建筑.FY"], "tables": [{"name": "Summary", "rows": [{"SummaryID": 6, "CostRatio": 3}]}]})";
    installation.write("Templates/清单计价/增值税(简易计税方法)/简易计税.FY", simple);
    struct Case
    {
        TaxMethod taxMethod;
        QString folder;
    };
    for (const Case& c : {Case{TaxMethod::SimpleVat, "增值税(简易计税方法)"}, Case{TaxMethod::GeneralVat, ""},
                          Case{TaxMethod::VatShownAsSimple, ""}}) {
        FeeProject p{Options(NormDB::Building2018).with(c.taxMethod), installation.path()};
        EXPECT_EQ(chooserFolder(p), c.folder) << int(c.taxMethod);
    }

    // The template chosen there is the one that prices the project.
    FeeProject p{Options(NormDB::Building2018).with(TaxMethod::SimpleVat), installation.path()};
    p.summary();
    p.prompt.willChooseFile(installation.path() + "Templates/清单计价/增值税(简易计税方法)/简易计税.FY");
    p.press("载入模板");
    EXPECT_EQ(p.job.model().table(ptnOptionEx).first().asString(pfnSummaryTplFileName), "简易计税");
    EXPECT_THAT(p.mainRatios(), Mentions("Ratio900=3"));
}
