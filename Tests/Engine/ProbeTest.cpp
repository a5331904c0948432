// Seeded and bounded versions of the probes that hostile files were put through: each must keep holding.

#include "Host/Base/KPFFiles.h"
#include "Tests/Engine/Shop.h"

#include <QTemporaryDir>
#include <random>

namespace {

/// A text of the characters that filters, patterns and JSON treat specially.
QString awkwardText(std::mt19937& random)
{
    const QString alphabet = "'\"%\\[](),=<>!?~.:; _-+*/0123456789aZ墙\t\n😀";
    QString text;
    for (unsigned length = 1 + random() % 8; length > 0; --length)
        text += alphabet.mid(int(random() % unsigned(alphabet.size())), 1);
    return text;
}

} // namespace

TEST_F(Shop, ProbeAwkwardValuesThroughTheFilterHelper)
{
    std::mt19937 random(16);
    QSet<QString> codes;
    while (codes.size() < 600)
        codes.insert(awkwardText(random));
    for (const QString& code : std::as_const(codes))
        resources.appendNew({{"Code", code}});
    for (const char* pattern : {"Code = '%1'", "Code like '%1'", "Code in [%1, '']"}) {
        for (const QString& code : std::as_const(codes))
            ASSERT_EQ(valuesOf(resources.createRecordList(wlxFilter(pattern, code)), "Code"), QStringList{code})
                << pattern << ' ' << code.toStdString();
    }
}

TEST_F(Shop, ProbeHostileModelFilesAreRefusedWhole)
{
    QTemporaryDir folder;
    const QString deep = folder.filePath("deep.WLX");
    writeFile(deep, "{\"format\": \"WLX\", \"tables\": " + QByteArray(100000, '[') + QByteArray(100000, ']') + "}");
    EXPECT_THAT(failureOf([&] { KPFShareWLXUtils::loadWLXModel(deep); }), Mentions(deep));

    // Tables that point at each other in a circle, and a row that is its own parent.
    const QString circle = folder.filePath("circle.WLX");
    writeFile(circle, R"({"format": "WLX", "tables": [
        {"name": "A", "fields": ["BID: ref B", "X: float = ~BID.Y"], "rows": [{"BID": 1}]},
        {"name": "B", "fields": ["AID: ref A", "Y: float = ~AID.X", "PID: ref B", "Z: float = ~PID.Z + 1"],
         "rows": [{"AID": 1, "PID": 1}]}]})");
    const WLXModel model = KPFShareWLXUtils::loadWLXModel(circle);
    EXPECT_THROW(model.table("A")[0].asFloat("X"), WLXGraphCircularRefException);
    EXPECT_THROW(model.table("B")[0].asFloat("Z"), WLXGraphCircularRefException);
}
