// A large e-bid file is read by a quick parser of the plain XML that e-bid files are written in; whatever lies outside
// it goes to the full parser. Both must give the same elements, the same bid, or the same message.

#include "Host/Engine/WLXPersistent.h"
#include "Host/Features/EBid/KPFEBiddingImport.h"
#include "Tests/Import/OtherMaker.h"
#include "Tests/Support/TestProject.h"

namespace {

// Checks the quick parser at two levels. The first two tests compare the raw element lists from
// listXmlElements, where the quick parser can answer "declined", and fix which documents it must
// read and which it must refuse. The last test goes through readEBiddingXml with a real interface
// standard, where a refusal may not show: readingOf() turns either outcome, the data or the
// exception's message, into a list of texts, so that one comparison covers both.
const QByteArray kDeclaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";

// Nothing is put between the two, so a body that needs a line break after the declaration brings
// its own.
QByteArray document(const QByteArray& body)
{
    return kDeclaration + body;
}

/// The bid and every unit project, as text.
QByteArrayList dataText(const KPFBDSData& data)
{
    // The bid always takes the first entry, so a reading with data has one entry more than it has
    // units.
    QByteArrayList text{WLXModelPersistent::toJson(data.bid)};
    // The key is written before each unit, so the same unit filed under another id shows up as a
    // difference.
    for (const auto& [id, unit] : data.units)
        text << QByteArray::number(id) + ":" + WLXModelPersistent::toJson(unit);
    return text;
}

/// What a reading gives: its data, or its message.
QByteArrayList readingOf(const QByteArray& content, const KPFInterfaceStandard& standard, KPFXmlParser parser)
{
    // Only KPFException counts as an outcome to compare; an exception of another type leaves the
    // function and fails the test.
    try {
        return dataText(readEBiddingXml(content, standard, parser));
    } catch (const KPFException& failure) {
        return {"failure: " + failure.message().toUtf8()};
    }
}

} // namespace

TEST(PlainXml, GivesWhatItReadsExactlyAsTheFullParserAndDeclinesTheRest)
{
    // Some declined documents are well-formed XML, such as those with a comment, character data or
    // a namespace; others are faulty. A literal tab or line break in a value is declined because
    // XML turns it into a space, while &#9; keeps the tab and is read. &#xD7FF; and &#xE000; are
    // the neighbours of the surrogate range, from which &#xD800; is refused.
    const struct
    {
        const char* name;
        QByteArray content;
        // Fixes the border in both directions: a parser that declines more than it should fails
        // here as surely as one that reads too much.
        bool isRead;
    } cases[] = {
        {"nested and empty elements, blanks in tags",
         document("\n<a x=\"1\" y='2'>\n <b/>\n <c\tz = \"3\" ></c >\n</a>\n"), true},
        {"named entities", document(R"(<a v="&lt;&gt;&amp;&quot;&apos;" w='"' q="'"/>)"), true},
        {"character references",
         document(R"(<a v="1&#9;2&#10;3&#13;4&#x41;&#0065;&#x1F600;&#xfdd0;&#xD7FF;&#xE000;"/>)"), true},
        {"characters past ASCII", document("<a v=\"工程\xF0\x9F\x8F\x97\x7F\xC2\x85 >]]>\"/>"), true},
        {"name characters", document(R"(<_a.b-c x.y_-z="" A9="0"/>)"), true},
        {"single quotes, small letters, standalone", "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<a/>",
         true},
        {"end tag with blanks", document("<a><b></b\n></a>"), true},
        {"no declaration", "<a/>", false},
        {"blank before the declaration", " " + document("<a/>"), false},
        {"declaration without encoding", R"(<?xml version="1.0"?><a/>)", false},
        {"another encoding", R"(<?xml version="1.0" encoding="GB18030"?><a/>)", false},
        {"another version", R"(<?xml version="1.1" encoding="UTF-8"?><a/>)", false},
        {"unknown standalone", R"(<?xml version="1.0" encoding="UTF-8" standalone="maybe"?><a/>)", false},
        {"document type", document(R"(<!DOCTYPE a [<!ENTITY e "x">]><a v="&e;"/>)"), false},
        {"unknown entity", document(R"(<a v="&e;"/>)"), false},
        {"entity without end", document(R"(<a v="&amp"/>)"), false},
        {"reference to a control character", document(R"(<a v="&#1;"/>)"), false},
        {"reference without digits", document(R"(<a v="&#x;"/>)"), false},
        {"reference past the last character", document(R"(<a v="&#x110000;"/>)"), false},
        {"reference to a surrogate", document(R"(<a v="&#xD800;"/>)"), false},
        {"reference with a capital X", document(R"(<a v="&#X41;"/>)"), false},
        {"tab in a value", document("<a v=\"1\t2\"/>"), false},
        {"line feed in a value", document("<a v=\"1\n2\"/>"), false},
        {"carriage return in a value", document("<a v=\"1\r2\"/>"), false},
        {"control character in a value", document("<a v=\"1\x01\"/>"), false},
        {"less-than in a value", document(R"(<a v="<"/>)"), false},
        {"value without end", document(R"(<a v="1/>)"), false},
        {"value without quotes", document(R"(<a v=1/>)"), false},
        {"attribute without value", document(R"(<a v/>)"), false},
        {"repeated attribute", document(R"(<a b="1" c="2" b="3"/>)"), false},
        {"attributes without a blank between", document(R"(<a b="1"c="2"/>)"), false},
        {"namespace declaration", document(R"(<a xmlns="urn:x" c="1"/>)"), false},
        {"prefixed name", document(R"(<p:a xmlns:p="urn:x"/>)"), false},
        {"prefixed attribute", document(R"(<a xml:lang="zh"/>)"), false},
        {"name past ASCII", document("<工程/>"), false},
        {"name starting with a digit", document("<a><1b/></a>"), false},
        {"other end tag", document("<a><b></c></a>"), false},
        {"end tag of a longer name", document("<a><b></bc></a>"), false},
        {"end tag of a shorter name", document("<a><bc></b></a>"), false},
        {"no end tag", document("<a><b/>"), false},
        {"text", document("<a>x</a>"), false},
        {"text character reference", document("<a>&#65;</a>"), false},
        {"character data", document("<a><![CDATA[x]]></a>"), false},
        {"comment", document("<a><!-- x --></a>"), false},
        {"processing instruction", document("<a><?x y?></a>"), false},
        {"second root", document("<a/><b/>"), false},
        {"text after the root", document("<a/>x"), false},
        {"comment after the root", document("<a/><!-- x -->"), false},
        {"null byte", document(QByteArray("<a/>\0", 5)), false},
        {"empty", "", false},
        {"declaration only", kDeclaration, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const QStringList plain = listXmlElements(test.content, KPFXmlParser::Plain);
        const QStringList full = listXmlElements(test.content, KPFXmlParser::Full);
        if (test.isRead) {
            EXPECT_EQ(plain, full);
            // Without this, a document on which both lists hold the same error would pass as read.
            EXPECT_FALSE(full.contains("error"));
        } else {
            // The full parser's list serves only as the message here; what it makes of a declined
            // document is not checked.
            EXPECT_EQ(plain, QStringList{"declined"}) << full.join(" ").toStdString();
        }
    }
}

TEST(PlainXml, TellsManyAttributesApartByTheirWholeNames)
{
    // More names than classes of names, so that some share one; and names that differ only inside.
    QByteArray tag = "<a";
    // The names run from n0x to n99x, all beginning and ending alike.
    for (int i = 0; i < 100; ++i)
        tag += " n" + QByteArray::number(i) + "x=\"" + QByteArray::number(i) + "\"";
    // Same length, same first and last letter: only a comparison of the whole name tells these two
    // apart.
    tag += " aXb=\"1\" aYb=\"2\"/>";
    const QStringList plain = listXmlElements(document(tag), KPFXmlParser::Plain);
    EXPECT_EQ(plain, listXmlElements(document(tag), KPFXmlParser::Full));
    // One element gives two entries however many attributes it has, 102 here; a refusal would give
    // the single entry "declined".
    EXPECT_EQ(plain.size(), 2);
    // The last attribute becomes a second n42x, far behind the first, and must still be found as a
    // repeat. replace() changes tag itself, so this check has to stay last.
    EXPECT_EQ(listXmlElements(document(tag.replace("aYb", "n42x")), KPFXmlParser::Plain), QStringList{"declined"});
}

TEST(PlainXml, AnEBidFileReadsAsTheFullParserReadsItOrFailsWithItsMessageAndLine)
{
    TestProject p{Options(NormDB::Building2018).underStandard(c_s18NewInterface2021)};
    const KPFInterfaceStandard standard = KPFInterfaceStandard::of(p.application, {});
    // The encoding named in the text has to match the bytes that toUtf8() makes, and a file that
    // names GB18030 is one the quick parser declines.
    const QByteArray others = QString(kOtherMakersFile).replace("GB18030", "UTF-8").toUtf8();
    const KPFTransferConfig config = KPFTransferConfig::load(standard.transferFile);
    // Read with the full parser, so that this input does not depend on the parser under test.
    const QByteArray ours =
        writeEBiddingXml(readEBiddingXml(others, standard, KPFXmlParser::Full), config, KPFBidType::Bidder);
    // Balanced and well below the 256 levels at which parsing stops, so the expected failure comes
    // from reading the titles, not from the XML.
    const QByteArray titles = QByteArray("<QdBt>").repeated(70) + QByteArray("</QdBt>").repeated(70);
    QByteArray crowded = "<JingJiBiao";
    // The names a0 to a256 make 257 attributes, one more than the message allows.
    for (int i = 0; i < 257; ++i)
        crowded += " a" + QByteArray::number(i) + "=\"\"";
    crowded += "/>";
    const struct
    {
        const char* name;
        QByteArray content;
        // Null means that the file must give a bid; otherwise this is a part of the expected
        // message, often the line number alone.
        const char* failure = nullptr;
    } cases[] = {
        {"another maker's file", others},
        {"our own file", ours},
        {"elements passed over", QByteArray(others).replace("<Rcjhz>", "<Rcjhz><X a=\"1\"><Y/><Rcjmx/></X>")},
        {"a number that is none", QByteArray(others).replace("Sl=\"100\"", "Sl=\"many\""), "第 15 行"},
        {"a blank that the full parser turns", QByteArray(others).replace("平整场地", "平整\t场地")},
        {"truncated", others.left(others.indexOf("<Qdxm>")), "第 7 行"},
        {"another root", document("<html/>"), "不是本地区的标书"},
        {"titles nested too deep", QByteArray(others).replace("<Qdxm>", "<Qdxm>" + titles), "第 7 行：元素嵌套过深"},
        {"second root", others + "<JingJiBiao/>", "第 26 行"},
        {"too many attributes", document(crowded), "一个元素的属性超过 256 个"},
        {"nested too deep for any parser",
         QByteArray(others).replace("<Rcjhz>",
                                    "<Rcjhz>" + QByteArray("<X>").repeated(257) + QByteArray("</X>").repeated(257)),
         "元素嵌套超过 256 层"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Plain here means a reading that begins with the quick parser. A file that it declines,
        // such as the one with a tab in a value, must still end in the full parser's bid or
        // message.
        const QByteArrayList plain = readingOf(test.content, standard, KPFXmlParser::Plain);
        EXPECT_EQ(plain, readingOf(test.content, standard, KPFXmlParser::Full));
        // Agreement alone would let both readings fail in the same way. A failure is a single
        // entry, so more than one entry means a bid with at least one unit.
        if (test.failure)
            EXPECT_THAT(plain.join().toStdString(), testing::HasSubstr(test.failure));
        else
            EXPECT_GT(plain.size(), 1) << plain.join().toStdString();
    }
}
