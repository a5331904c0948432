/*
 * Checks that bid files and filing data from other software turn into the project's own norm
 * items, measures, rates and totals, and that bad input is refused with a message naming the file.
 * The EBidImport tests send bytes through Importing::import(), which writes them to a temporary
 * file and opens that as a user's file would be. Most start from kOtherMakersFile, encoded by
 * otherMakersFile() and altered by text replacement, so its figures are the source of many
 * expected numbers. The PriceComposition tests mostly go below the file level, calling the norm
 * item importer or passing the model of filedComposition() to the data handler. Answers to
 * questions are queued on the prompt before an import, and its messages are taken afterwards.
 */
#include "Host/Features/EBid/KPFEBiddingImport.h"
#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Host/Features/Options/KPFOptionService.h"
#include "Source/Import/Composition/KPFDorvaImportXMLDataHandler.h"
#include "Source/Import/Composition/KPFDorvaNormItemImporter.h"
#include "Tests/Import/OtherMaker.h"
#include "Tests/Support/TestProject.h"

#include <QTextCodec>
#include <random>

namespace {

struct Importing : TestProject
{
    // The standard is the one that kOtherMakersFile names in its Jkbz attribute, so exports and
    // imports in these tests speak of the same interface.
    Importing() : TestProject(Options(NormDB::Building2018).underStandard(c_s18NewInterface2021)) {}

    // Each call overwrites the same file, so a test can import several contents in turn. The
    // result is null when the user declines, and a refused file throws.
    std::unique_ptr<IKPFBidService> import(const QByteArray& content)
    {
        writeFile(path, content);
        return importEBiddingFile(application, path);
    }

    // Must stay declared before path, whose initialiser asks it for the file name.
    QTemporaryDir folder;
    QString path = folder.filePath("bid.HF21ZB");
};

// The literal's bytes are UTF-8 while its XML declaration says GB18030, so it has to be encoded
// before it is a valid file. Text with Chinese characters that is to be replaced in the result
// must be encoded in the same way.
QByteArray otherMakersFile()
{
    return QTextCodec::codecForName("GB18030")->fromUnicode(kOtherMakersFile);
}

/// The price composition of a filing file, with one BQ item coded 1 and no norm items yet.
WLXModel filedComposition()
{
    const WLXModel source = WLXModel::create();
    // The empty row takes its code from the column default. Norm items added later belong to it
    // through the default BQItemID of 1.
    source.addTable(ptnFBFXBQItem, {"Code: text default '1'", "Description: text", "Spec: text"}).appendNew({});
    source.addTable(ptnFBFXLMMDetail, {"NormItemID: ref NormItem", "ResID: int"});
    source.addTable(ptnFBFXNormItem, {"BQItemID: int default 1", "Code: text", "Description: text", "Unit: text",
                                      "Quantity: float", "Rate: float", "LaborRate: float", "MachineRate: float",
                                      "OverheadRatio: float default 0.2", "ProfitRatio: float default 0.07"});
    return source;
}

} // namespace

TEST(EBidImport, TakesAnotherMakersFile)
{
    Importing p;
    const auto bid = p.import(otherMakersFile());
    const WLXModel model = bid->jobs().at(0)->model();
    EXPECT_EQ(bid->bidOption().asString(pfnCityName), "合肥市");

    const WLXTable items = model.table(ptnFBFXBQItem);
    // The prefix WB is split from the twelve digits of the code. The name holds a quote and %1 to
    // show that neither quoting nor placeholder substitution changes it.
    EXPECT_EQ(items[0].evaluate("Concat(AddiCode, '|', Code, Description, LimitingRate)").asString(),
              "WB|010401099001甲'%1墙500.126");
    // This item has no norm items, so its amount is quantity by given rate: 100 x 3.5.
    EXPECT_EQ(items[1].asFloat(pfnAmount), 350) << "priced directly";

    const WLXTable norms = model.table(ptnFBFXNormItem);
    // J2-1 comes from Bzbh, without its conversion mark, and not from Debh, which says 2-1x. The
    // other two have no Bzbh and keep their Debh.
    EXPECT_EQ(valuesOf(norms.records(), pfnCode), QStringList({"J2-1", "X-77", "BM1"}));
    EXPECT_EQ(valuesOf(norms.records(), pfnNormItemType), QStringList({"1", "1", "100"}));
    // The file lists a third resource, RcjId 99, which has no entry under Rcjhz and so gives no
    // detail row.
    EXPECT_EQ(valuesOf(IKPFNormItemService::details(norms[0]), pfnUsage), QStringList({"1.2", "0.3"}));
    EXPECT_EQ(norms[0].asInteger(pfnDBID), NormDB::Building2018);
    // Labour costs 1.2 x 150 = 180 at market price, but the ratios 15 + 11 apply to it at budget
    // price, 1.2 x 140 = 168. That gives 240 + 43.68.
    EXPECT_EQ(norms[0].asFloat(pfnRate), 283.68); // 180 + 60, and 26 % of 168
    // The unit is 100m2, so a quantity of 0.5 in the file is entered as 50 m2.
    EXPECT_EQ(norms[1].asFloat(pfnQuantityExpr), 50);
    EXPECT_EQ(norms[1].asFloat(pfnNormRate), 25432.08); // 2 x 12345.67, and 3 % of it
    // The price of a resource measured in % becomes its base quantity. All digits must survive:
    // six significant ones would give 12345.7.
    EXPECT_EQ(IKPFNormItemService::details(norms[2])[1].expression(pfnMarketBaseQuantity), "12345.67");
    EXPECT_EQ(norms[2].asFloat(pfnNormRate), 24691.34);
    // Two norm items use this resource, and they must share one record.
    EXPECT_EQ(model.table(ptnResource).locateAll(pfnCode, "SB").count(), 1);
    EXPECT_EQ(model.table(ptnMixResLMMDetail).locateEx("~MasterResID.Code = 'PB-1'").asFloat(pfnUsage), 400);

    EXPECT_EQ(norms[2].masterRecord(pfnGrossRateTempletID).asString(pfnDescription), "民用建筑_1");
    // The base is labour plus machinery at norm prices: 168 x 10 m3 = 1680 with no machinery, and
    // 2 % of it is 33.6.
    EXPECT_EQ(model.table(ptnCSXMMeasureItem)[0].asFloat(pfnAmount), 33.6);
    const WLXRecord tax = model.table(ptnSummary).locate(pfnGrossRateTypeID, GrossRateType::Tax);
    EXPECT_EQ(tax.asFloat(pfnCostRatio), 3.5);
    EXPECT_THAT(tax.expression(pfnBaseAmount), Mentions("-暂列金额"));
    // The long project name is shortened, and 66 is two of three norm items as a whole percentage.
    EXPECT_THAT(p.prompt.progressLog.join('\n'), Mentions("正在导入单位工程泵房建筑及装饰工...的第2/3条子目 66"));
}

TEST(EBidImport, SharesZeroProfitAndTheWayOfSummingComeBack)
{
    Importing p;
    p.job.option().setAsInteger(pfnAmountCalcStyle, 1);
    p.add.bqItem("010401001001", 777);
    const WLXRecord bricks = p.add.normItem("J2-1");
    const WLXRecord share = IKPFNormItemService::details(p.add.normItem("CG-1")).first();
    // Both bases are set, so that the share has the same base at market and at budget prices.
    for (const char* base : {pfnMarketBaseQuantity, pfnBudgetBaseQuantity})
        share.setExpression(base, "12.5");
    const WLXTable fees = bricks.masterRecord(pfnGrossRateTempletID).asTable(pfnTempletDetail);
    // A ratio of zero must come back as zero and not be taken for a missing one, which would
    // change the rates compared below.
    fees.locate(pfnGrossRateTypeID, GrossRateType::Profit).setAsFloat(pfnCostRatio, 0);

    const auto config = KPFTransferConfig::load(KPFInterfaceStandard::of(p.application, {}).transferFile);
    // The import builds a separate bid, so p keeps the original to compare with.
    const auto bid =
        p.import(writeEBiddingXml(KPFEBiddingGenerateExecutor(*p.bid).convert(), config, KPFBidType::Bidder));
    EXPECT_EQ(valuesOf(bid->jobs().at(0)->model().table(ptnFBFXNormItem).records(), pfnRate),
              valuesOf(p.table(ptnFBFXNormItem).records(), pfnRate));
    EXPECT_EQ(bid->total(), p.bid->total());
}

TEST(EBidImport, WarnsWhenTheTotalDiffers)
{
    Importing p;
    // The file now claims a total of 1 yuan while its contents come to tens of thousands. The
    // message quotes the claimed figure.
    p.import(otherMakersFile().replace("<JingJiBiao ", "<JingJiBiao Je=\"1\" "));
    EXPECT_THAT(p.prompt.takeMessages(), testing::ElementsAre(Mentions("1.00 元不同")));
}

TEST(EBidImport, AsksBeforeAFileWithoutCompositionAndNeedNotWarnOfItsTotalAfterwards)
{
    Importing p;
    // The wrong total stays in the file, so that a warning about it would show up among the
    // messages checked below.
    const QByteArray withoutComposition =
        otherMakersFile()
            .replace("<JingJiBiao ", "<JingJiBiao Je=\"1\" ")
            .replace(QTextCodec::codecForName("GB18030")->fromUnicode(c_s18NewInterface2021),
                     QTextCodec::codecForName("GB18030")->fromUnicode("Dorva18清单计价规范"));
    p.prompt.willAnswer(kAnswerNo);
    // Answering no gives a null bid and no exception.
    EXPECT_FALSE(p.import(withoutComposition));
    EXPECT_THAT(p.prompt.takeMessages(), testing::ElementsAre(testing::AllOf(
                                             Mentions("bid.HF21ZB"), Mentions("“Dorva18清单计价规范”不带组价"))));

    p.prompt.willAnswer(kAnswerYes);
    const auto bid = p.import(withoutComposition);
    ASSERT_TRUE(bid);
    EXPECT_EQ(bid->jobs().at(0)->model().table(ptnFBFXNormItem).recordCount(), 0);
    // Just the question appears: with the norm items left out, the differing total is no longer
    // worth a warning.
    EXPECT_THAT(p.prompt.takeMessages(), testing::ElementsAre(Mentions("不带组价")));
}

TEST(EBidImport, BadFileIsNamedWithItsLine)
{
    Importing p;
    const std::pair<QByteArray, const char*> cases[] = {
        {"", "第 1 行"},
        {otherMakersFile().left(otherMakersFile().indexOf("<Qdxm>")), "第 7 行"},
        {otherMakersFile().replace("Sl=\"100\"", "Sl=\"many\""), "第 15 行"},
        {otherMakersFile().replace("2705", "1"), "定额库"},
        {"<html/>", "不是本地区的标书"},
        {"<JingJiBiao/>", "没有单位工程"},
        {R"(<!DOCTYPE a [<!ENTITY a "aa"><!ENTITY b "&a;&a;&a;">]><JingJiBiao Xmmc="&b;"/>)", "文档类型定义"},
    };
    // The init capture is needed because a lambda cannot capture a structured binding by name
    // before C++20.
    for (const auto& [content, reason] : cases)
        EXPECT_THAT(failureOf([&, content = content] { p.import(content); }),
                    testing::AllOf(Mentions(p.path), Mentions(reason)));
}

TEST(EBidImport, MutatedFilesAreImportedOrRefused)
{
    Importing p;
    // The fixed seed makes each execution try the same mutations, so a failure can be repeated.
    std::mt19937 random(12);
    // Splitting at the quotes leaves markup at even indexes and attribute values at odd ones.
    // GB18030 never uses the quote's byte inside a longer character, so no character is torn.
    const QByteArrayList pieces = otherMakersFile().split('"');
    const QByteArrayList values = {"", "0", "-1", "1", "2", "1e308", "2147483648", "%", "'", "true"};
    for (int run = 0; run < 60; ++run) {
        QByteArrayList mutated = pieces;
        // Index 5 is the first value after the XML version and encoding, which stay intact. With v
        // values there are 2v + 1 pieces, so the largest index is 5 + 2(v - 3) = 2v - 1, the last
        // value.
        for (int change = 0; change < 3; ++change)
            mutated[5 + 2 * int(random() % size_t(pieces.size() / 2 - 2))] =
                values[int(random() % size_t(values.size()))];
        EXPECT_THAT(failureOf([&] { p.import(mutated.join('"')); }),
                    testing::AnyOf(Mentions("(no failure)"), Mentions(p.path)));
    }
    // Whether a run warns depends on its mutations, so the messages are taken without a check.
    p.prompt.takeMessages();
    // A mutated interface carries no price composition, and closing that question declines the import.
    p.prompt.takeSurprises();
}

TEST(PriceComposition, CodesLoseTheMarksOfConversions)
{
    // The flag tells whether the code comes from an e-bid file. There, a range such as G1-2-G1-4
    // is cut to its first code, while G1-2-3-4 is a code in itself and stays whole.
    const std::tuple<const char*, bool, const char*> cases[] = {
        {" J2-1换 +J2-2*3", true, "J2-1"}, {"J2-1/2", false, "J2-1"},
        {"G1-2-G1-4", true, "G1-2"},       {"G1-2-3-4", true, "G1-2-3-4"},
        {"X-1-A", true, "X-1-A"},          {"A_1_B", false, "A_1"},
        {"A_1_2", false, "A_1_2"},         {"1-2-3-4_1_2_3", false, "1-2-3-4_1_2"},
    };
    for (const auto& [code, fromEBid, normalized] : cases)
        EXPECT_EQ(KPFDorvaNormItemImporter::normalizeNormCode(code, fromEBid), normalized);
}

TEST(PriceComposition, FilingFileGivesRatiosOnlyWhereThereIsLabour)
{
    TestProject p{Options(NormDB::Building2018)};
    p.add.bqItem("1", 1);
    const WLXModel source = filedComposition();
    // This norm has a rate but no labour, and comes in as type 300 instead of as an ordinary norm.
    source.table(ptnFBFXNormItem).appendNew({{pfnCode, "0401A13B52BT"}, {pfnRate, 0.6}});
    source.table(ptnFBFXNormItem).appendNew({{pfnCode, "Z1-1"}, {pfnLaborRate, 10}});

    KPFDorvaImportXMLDataHandler(nullptr, {}).importPriceComposition(source, &p.job);
    EXPECT_EQ(valuesOf(p.table(ptnFBFXNormItem).records(), pfnNormItemType), QStringList({"300", "1"}));
    // The norm is found in the decoration library although the project is set to the building one.
    EXPECT_EQ(p.table(ptnFBFXNormItem)[1].asInteger(pfnDBID), NormDB::Decoration2018);
    // The source holds ratios as fractions, 0.2 and 0.07, and the project holds them as
    // percentages.
    EXPECT_THAT(p.table(ptnTradeCostRatios)[0].asString(pfnCostRatios), Mentions("Ratio600=20,Ratio700=7,"));
}

TEST(PriceComposition, NormWithoutATypeComesInAsImported)
{
    // Stands for a library whose norms carry no type.
    struct Untyped : IKPFAfterNormItemInputPlugin
    {
        void doAfterNormItemInput(const WLXRecord& normItem) override
        {
            normItem.setValue(pfnNormItemType, NormItemType::Untyped);
        }
    } untyped;
    TestProject p{Options(NormDB::Building2018)};
    p.add.bqItem("1", 1);
    auto& hooks = p.job.plugin<IKPFNormItemSmartInputPlugin>().hooks<IKPFAfterNormItemInputPlugin>();
    // The list keeps a plain pointer to a local object, so the hook is taken out again once the
    // import is done.
    hooks.push_back(&untyped);
    const WLXModel source = filedComposition();
    source.table(ptnFBFXNormItem).appendNew({{pfnCode, "Z1-1"}});
    KPFDorvaImportXMLDataHandler(nullptr, {}).importPriceComposition(source, &p.job);
    hooks.erase(std::find(hooks.begin(), hooks.end(), &untyped));
    EXPECT_EQ(valuesOf(p.table(ptnFBFXNormItem).records(), pfnNormItemType), QStringList{"2"});
}

TEST(PriceComposition, SundriesAndBareRatesKeepTheirOwnRules)
{
    Importing p;
    // Without an XML declaration the content counts as UTF-8, so this literal needs no encoding.
    const auto bid = p.import(R"(<JingJiBiao><TouBiaoXx Jkbz="Dorva18清单计价规范-建标[2021]42号新接口"/>
      <Dxgcxx><Dwgcxx><Fywj Dek="2705" Jsfs="4"/><Qdxm><Qdmx Qdbm="1" Sl="1">
        <QdxdezjMx Id="1" Debh="J1-1" Sl="1" Dj="80"/>
        <QdxdezjMx Id="2" Debh="A" Sl="1"><QdxRcjhl RcjId="1" Hl="2"/><QdxRcjhl RcjId="2" Hl="1"/></QdxdezjMx>
        <QdxdezjMx Id="3" Debh="C" Sl="1"><QdxRcjhl RcjId="3" Hl="1"/></QdxdezjMx></Qdmx></Qdxm>
      <Rcjhz><Rcjmx RcjId="1" Bm="0000A33B01CM" Dw="%" Scj="512.345678"/><Rcjmx RcjId="2" Bm="0000A37B01CM~1" Dw="%" Scj="9"/>
        <Rcjmx RcjId="3" Bm="C" Dw="t" Scj="7"/></Rcjhz></Dwgcxx></Dxgcxx></JingJiBiao>)");
    const WLXTable norms = bid->jobs().at(0)->model().table(ptnFBFXNormItem);
    // J1-1 has a bare rate and no resources, and the code of C equals that of its one resource.
    // Both become type 300, while A, with resources of other codes, stays an ordinary norm.
    EXPECT_EQ(valuesOf(norms.records(), pfnNormItemType), QStringList({"300", "1", "300"}));
    EXPECT_EQ(norms[0].masterRecord(pfnResID).asFloat(pfnMarketRate), 80);

    const WLXRecordList sundries = IKPFNormItemService::details(norms[1]);
    ASSERT_EQ(sundries.count(), 1) << "sundry costs only add to a row that the norm has";
    // The sundry's price becomes the base quantity, with all its decimals, and the resource itself
    // is priced at 1, so the usage works as a percentage of that base.
    EXPECT_EQ(sundries[0].expression(pfnBudgetBaseQuantity), "512.345678");
    EXPECT_EQ(sundries[0].masterRecord(pfnResID).asFloat(pfnMarketRate), 1);
}

TEST(EBidImport, BaseThatWouldRunWithoutBoundIsNotPriced)
{
    // Each level names the norm item of the level around it, so no total can be worked out once: 3^15 rows to look at.
    QString base = "1";
    for (int level = 0; level < 14; ++level)
        base = QString("FBFX:NormItem.Quantity[?Quantity <= Quantity + %1].Count").arg(base);
    // The formula contains < and > and goes into an XML attribute, so it has to be escaped.
    base = QString("Sum(FBFX:NormItem.Quantity[Quantity + %1 > 0])").arg(base).toHtmlEscaped();
    Importing p;
    QElapsedTimer timer;
    timer.start();
    // The replacement is done on the text before encoding, so both sides are plain strings.
    const auto bid = p.import(QTextCodec::codecForName("GB18030")->fromUnicode(
        QString(kOtherMakersFile).replace("定额人工费+定额机械费", base)));
    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_THAT(p.prompt.takeMessages(),
                testing::ElementsAre(testing::AllOf(Mentions("JC-01"), Mentions("计算量过大"))));
    const WLXRecord measure = bid->jobs().at(0)->model().table(ptnCSXMMeasureItem)[0];
    // The measure stays in the project with an amount of zero; only its pricing is given up.
    EXPECT_EQ(measure.asFloat(pfnAmount), 0);
    timer.restart();
    // Recalculating must not start on the refused base again, hence the much tighter limit below.
    bid->model().recalculate();
    // The norm items come to 2836.80 + 12716.04 + 24691.34 = 40244.18, which over 10 m3 is a rate
    // of 4024.42 and an amount of 40244.20. The directly priced 350 makes it 40594.20.
    bid->jobs().at(0)->model().recalculate();
    // The works' 40594.20 and 3.5 % tax on them; the measure that could not be priced adds nothing.
    EXPECT_NEAR(bid->total(), 42015, 0.005);
    EXPECT_LT(timer.elapsed(), 1000);
}

TEST(EBidImport, FilesThatWouldKeepTheParserBusyAreRefusedUnread)
{
    Importing p;
    QByteArray attributes;
    // The names differ because a repeated attribute would already make the file malformed, and the
    // refusal would then not be about their number.
    for (int i = 0; i < 200000; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"\"";
    const QByteArray flood = "<?xml version=\"1.0\"?><JingJiBiao" + attributes + "/>";
    // The elements are never closed, yet the message must be about depth: the file is refused
    // before its end is reached.
    const QByteArray deep = QByteArray("<?xml version=\"1.0\"?><JingJiBiao>") + QByteArray("<a>").repeated(100000);
    const QByteArray misread = QByteArray(kOtherMakersFile); // UTF-8, though it says GB18030
    const std::pair<QByteArray, const char*> cases[] = {
        {flood, "属性超过 256 个"},
        {deep, "嵌套超过 256 层"},
        {misread, "不符合它声明的编码“GB18030”"},
    };
    for (const auto& [content, reason] : cases) {
        QElapsedTimer timer;
        timer.start();
        EXPECT_THAT(failureOf([&, content = content] { p.import(content); }),
                    testing::AllOf(Mentions(p.path), Mentions(reason)));
        // The time limit holds for each case by itself, and shows that the refusal comes early and
        // not after a full parse.
        EXPECT_LT(timer.elapsed(), 2000) << reason;
    }
}
