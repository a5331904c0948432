#include "Host/Base/KPFFiles.h"
#include "Tests/Engine/Shop.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QTemporaryDir>

#include <random>

namespace {

struct ModelFiles : Shop
{
    QString write(const QString& name, const QByteArray& content)
    {
        writeFile(folder.filePath(name), content);
        return folder.filePath(name);
    }

    QTemporaryDir folder;
};

} // namespace

TEST_F(ModelFiles, SavingAndLoadingGivesTheSameModel)
{
    const QString awkward = "\"quoted\" \\ 换行\n\t\x01 😀";
    items[0].setAsString("名称", awkward);
    items[1].setIsNull("Quantity");
    details[0].setAsFloat("Usage", 1.0 / 3);
    resources[0].asTable("Parts").appendNew({{"Share", 1e-9}});
    details.tableSchema().addField("Added: float default -1.5");

    WLXModelPersistent::saveToFile(model, folder.filePath("a.WLX"));
    const WLXModel loaded = KPFShareWLXUtils::loadWLXModel(folder.filePath("a.WLX"));
    EXPECT_EQ(snapshot(loaded), snapshot(model));
    EXPECT_EQ(loaded.table("A:Item")[0].asString("Name"), awkward);
    EXPECT_TRUE(loaded.table("A:Item")[1].isNull("Quantity"));
    EXPECT_EQ(loaded.table("A:Detail")[0].asFloat("Usage"), 1.0 / 3);
    EXPECT_EQ(loaded.table("A:Detail")[0].asFloat("Added"), -1.5);
    EXPECT_EQ(loaded.table("Resource")[0].asTable("Parts")[0].asFloat("Share"), 1e-9);
}

TEST_F(ModelFiles, FileExtendsOthersByFieldsLayoutsAndRows)
{
    write("base1.WLX", R"({"format": "WLX", "layouts": {"Named": ["Code: text"]},
        "tables": [{"name": "T", "fields": ["Named", "Twice: int = 0"], "rows": [{"Code": "a"}, {"Code": "b"}]}]})");
    write("base2.WLX",
          R"({"format": "WLX", "extends": ["base1.WLX"], "layouts": {"Named": ["Unit: text default 'm'"]}})");
    const WLXTable table =
        KPFShareWLXUtils::loadWLXModel(write("top.WLX", R"({"format": "WLX", "extends": ["base*.WLX"],
        "tables": [{"name": "t", "fields": ["Twice: int = TID * 2"], "rows": [{"TID": 2, "Unit": "t"}, {"Code": "c"}]}]})"))
            .table("T");
    EXPECT_EQ(valuesOf(table.records(), "Code"), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(valuesOf(table.records(), "Unit"), (QStringList{"m", "t", "m"}));
    EXPECT_EQ(table[2].asInteger("Twice"), 6);
}

TEST_F(ModelFiles, BadFilesAreNamed)
{
    write("ping.WLX", R"({"format": "WLX", "extends": ["pong.WLX"]})");
    write("pong.WLX", R"({"format": "WLX", "extends": ["ping.WLX"]})");
    const QString paths[] = {
        folder.filePath("missing.WLX"),
        folder.filePath("ping.WLX"),
        write("empty.WLX", ""),
        write("truncated.WLX", QByteArray(kShopJson).left(300)),
        write("foreign.WLX", R"({"name": "other"})"),
        write("field.WLX", QByteArray(kShopJson).replace("\"Usage\": 4", "\"Usual\": 4")),
        write("value.WLX", QByteArray(kShopJson).replace("\"Usage\": 4", "\"Usage\": \"many\"")),
        write("twice.WLX", QByteArray(kShopJson).replace("{\"Code\": \"B2\"", "{\"ResID\": 1")),
    };
    for (const QString& path : paths)
        EXPECT_THAT(failureOf([&] { KPFShareWLXUtils::loadWLXModel(path); }), Mentions(path));
}

TEST_F(ModelFiles, MutatedFilesLoadOrThrow)
{
    const QByteArray alphabet = "{}[]\",:.019-=?~ ADPIt";
    std::mt19937 random(3);
    int loaded = 0;
    for (int round = 0; round < 1500; ++round) {
        QByteArray content = kShopJson;
        content[int(random() % unsigned(content.size()))] = alphabet[int(random() % unsigned(alphabet.size()))];
        failureOf([&] {
            const WLXModel mutant = WLXModelPersistent::fromJson(QJsonDocument::fromJson(content).object(), "mutant");
            ++loaded;
            WLXModelPersistent::clone(mutant).table("Fee")[1].asFloat("Base");
            mutant.table("A:Item").clear();
        });
    }
    EXPECT_GT(loaded, 100);
}

TEST_F(ModelFiles, FormulasAreCompiledWhenTheFileOpens)
{
    QJsonObject doubling;
    doubling["M0"] = "Rate";
    for (int i = 1; i <= 30; ++i)
        doubling[QString("M%1").arg(i)] = QString("M%1+M%1").arg(i - 1);
    const QByteArray macros = QJsonDocument(doubling).toJson(QJsonDocument::Compact);
    const std::pair<QString, const char*> cases[] = {
        {write("formula.WLX", QByteArray(kShopJson).replace("Usage * ~ResID.Rate", "Usage * ~ResID.Rat")),
         "A:Detail.Cost"},
        {write("syntax.WLX", QByteArray(kShopJson).replace("Usage * ~ResID.Rate", "Usage * (~ResID.Rate")),
         "A:Detail.Cost"},
        {write("macros.WLX", QByteArray(kShopJson).replace(R"x({"合计": "Sum(A:Item.Amount)"})x", macros)), "宏“M"},
    };
    for (const auto& [path, reason] : cases) {
        QElapsedTimer timer;
        timer.start();
        EXPECT_THAT(failureOf([&, &path = path] { KPFShareWLXUtils::loadWLXModel(path); }),
                    testing::AllOf(Mentions(path), Mentions(reason)));
        EXPECT_LT(timer.elapsed(), 1000);
    }

    // A function or variable that the host registers after opening is no damage.
    const QString later = write("later.WLX", QByteArray(kShopJson).replace("Usage * ~ResID.Rate", "Usage * Later(1)"));
    const WLXModel model = KPFShareWLXUtils::loadWLXModel(later);
    model.registerFunction("Later", [](const WLXRecord&, const std::vector<WLXValue>& a) { return a[0]; });
    EXPECT_EQ(model.table("A:Detail")[2].asFloat("Cost"), 4);
}

TEST_F(ModelFiles, ABaseIsAFileOfTheSameInstallationAndItsHolderIsNamed)
{
    QDir(folder.path()).mkpath("Installation/Schema");
    addInstallationFolder(folder.filePath("Installation"));
    write("outside.WLX", R"({"format": "WLX"})");
    write("Installation/Base.WLX", R"({"format": "WLX"})");
    const std::pair<QString, const char*> cases[] = {
        {write("Installation/Schema/a.WLX", R"({"format": "WLX", "extends": ["../../outside.WLX"]})"),
         "不在安装目录之内"},
        {write("Installation/Schema/b.WLX", R"({"format": "WLX", "extends": ["..\\Schema"]})"), "是一个文件夹"},
        {write("Installation/Schema/c.WLX", R"({"format": "WLX", "extends": ["Missing.WLX"]})"), "“Missing.WLX”不存在"},
        {write("d.WLX", R"({"format": "WLX", "extends": ["Installation/Missing.WLX"]})"), "不存在"},
    };
    for (const auto& [path, reason] : cases)
        EXPECT_THAT(failureOf([&, &path = path] { KPFShareWLXUtils::loadWLXModel(path); }),
                    testing::AllOf(Mentions(path), Mentions(reason)));
    const QString fine[] = {
        write("Installation/Schema/e.WLX", R"({"format": "WLX", "extends": ["..\\BASE.wlx"]})"),
        write("e.WLX", R"({"format": "WLX", "extends": ["outside.WLX"]})"),
    };
    for (const QString& path : fine)
        EXPECT_EQ(failureOf([&] { KPFShareWLXUtils::loadWLXModel(path); }), "(no failure)");
}
