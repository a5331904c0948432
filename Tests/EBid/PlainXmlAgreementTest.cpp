// The quick parser of plain e-bid XML may decline any file, but a file that it reads must come out exactly as the full
// parser reads it, and the full parser must find no fault in it. These documents try to make the two disagree.

#include "Host/Features/EBid/KPFEBiddingImport.h"

#include <gtest/gtest.h>

namespace {

// Feeds the same bytes to the quick parser and then to the full one through listXmlElements, and
// compares the two lists. Both tests go through disagreement(), which passes a document as soon as
// isPlainUtf8() rejects it or the quick parser declines it. So a pass means that nothing was
// misread, not that anything was read. One test crosses chosen bodies with chosen declarations;
// the other damages a small document byte by byte.
const QByteArray kDeclaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";

/// Only such bytes are given to the quick parser: UTF-8 that comes back unchanged from its text, with no noncharacter
/// or byte-order mark.
bool isPlainUtf8(const QByteArray& content)
{
    // fromUtf8() puts U+FFFD in place of malformed bytes, so content that does not encode back to
    // itself was not valid UTF-8. A U+FFFD that was properly written in the content does survive
    // the round trip.
    const QString text = QString::fromUtf8(content);
    if (text.toUtf8() != content)
        return false;
    for (int i = 0; i < text.size(); ++i) {
        // A surrogate pair is joined first, since there are noncharacters past U+FFFF too. Its low
        // half is then looked at again by itself, which matches none of the tests below.
        const uint code = text.at(i).isHighSurrogate() && i + 1 < text.size()
                              ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                              : text.at(i).unicode();
        // The mask catches the last two code points of every plane: 0x1FFFE & 0xFFFE gives 0xFFFE,
        // as U+FFFF does.
        if ((code & 0xFFFE) == 0xFFFE || (code >= 0xFDD0 && code <= 0xFDEF) || code == 0xFEFF)
            return false;
    }
    return true;
}

/// Empty when the two parsers agree, else what each gave.
std::string disagreement(const QByteArray& content)
{
    // Bytes outside the precondition count as agreement, so an encoded surrogate or a leading
    // byte-order mark reaches neither parser.
    if (!isPlainUtf8(content))
        return {};
    const QStringList plain = listXmlElements(content, KPFXmlParser::Plain);
    if (plain == QStringList{"declined"})
        return {};
    const QStringList full = listXmlElements(content, KPFXmlParser::Full);
    // Equal lists are not enough: if both held "error", the quick parser would have taken a faulty
    // file instead of declining it.
    if (plain == full && !full.contains("error"))
        return {};
    return "plain: " + plain.join(' ').toStdString() + "\nfull: " + full.join(' ').toStdString();
}

} // namespace

TEST(PlainXmlAgreement, DocumentsAtTheEdgeOfWhatThePlainParserReads)
{
    // One element with 256 attributes, b0 to b255. The last case below adds c as the 257th, just
    // as the nested elements are tried at 256 and 257 levels.
    const QByteArray tag31 = [] {
        QByteArray tag = "<a";
        for (int i = 0; i < 256; ++i)
            tag += " b" + QByteArray::number(i) + "='" + QByteArray::number(i) + "'";
        return tag + "/>";
    }();
    // Several cases sit on either side of a limit: &#1114111; is U+10FFFF and &#1114112; is one
    // past it. &#4294967361; and &#x100000041; are both 2^32 + 65, so a 32-bit number that wrapped
    // would pass for the letter A.
    const QByteArray cases[] = {
        // References that stand for blanks are kept as they stand; literal ones would become spaces.
        R"(<a v="&#13;&#10;" w="&#xD;&#xA;&#x9;" x="a&#32;b"/>)",
        R"(<a v="&#60;&#62;&#38;&#34;&#39;" w="&amp;#65;" x="&amp;amp;"/>)",
        R"(<a v="&#0;"/>)",
        R"(<a v="&#x0;"/>)",
        R"(<a v="&#xFFFE;"/>)",
        R"(<a v="&#xFFFF;"/>)",
        R"(<a v="&#xFFFD;&#65533;"/>)",
        R"(<a v="&#xD800;&#xDC00;"/>)",
        R"(<a v="&#xDFFF;"/>)",
        R"(<a v="&#1114111;&#x10FFFF;"/>)",
        R"(<a v="&#1114112;"/>)",
        R"(<a v="&#x00000041;&#00000065;"/>)",
        R"(<a v="&#x000000041;"/>)",
        R"(<a v="&#4294967361;"/>)",
        R"(<a v="&#x100000041;"/>)",
        R"(<a v="&#65"/>)",
        R"(<a v="&#;"/>)",
        R"(<a v="&#-1;"/>)",
        R"(<a v="&#x-1;"/>)",
        R"(<a v="&#xg;"/>)",
        R"(<a v="&AMP;"/>)",
        R"(<a v="&lt"/>)",
        R"(<a v="&"/>)",
        R"(<a v="&;"/>)",
        R"(<a v='"&quot;' w="'&apos;" x=">" y="a>b"/>)",
        "<a v = \"1\"\n\tw\r\n=\r\n'2'\n/>",
        "<a\n/>",
        "<a\r\n></a\r\n>",
        R"(<a v="1" v='1'/>)",
        R"(<a v="1" V="1"/>)",
        R"(<a v="1" v ="2"/>)",
        R"(<a:b/>)",
        R"(<a b:c="1"/>)",
        R"(<_:a/>)",
        R"(<a xmlns:p="urn:x" p:b="1"/>)",
        R"(<a xmlnsx="1"/>)",
        R"(<xmlns/>)",
        R"(<a XMLNS="1" xml="2" xmlns-a="3" xmlns.b="4" xmlns_="5"/>)",
        R"(<xml v="1"/>)",
        R"(<a xml:space="preserve"/>)",
        R"(<a1.-_/>)",
        "<-a/>",
        "<.a/>",
        "<a></A>",
        "<a></a ><b/>",
        "<a><b></a></b>",
        "<a><b/></a></a>",
        "<a></a></a>",
        "<a/></a>",
        "<a><b></b></a",
        "<a",
        "<a v=\"1\"",
        "<a v=\"1",
        "<a v=",
        "<a> x </a>",
        "<a>&#32;</a>",
        "<a>&#9;</a>",
        "<a> \t\r\n</a>",
        "<a><![CDATA[ ]]></a>",
        "<a><!-- a -- b --></a>",
        "<a><!----></a>",
        "<a><?pi x?></a>",
        "<?pi x?><a/>",
        "<!-- x --><a/>",
        "<a/><?pi x?>",
        "<a/> \r\n\t",
        "<a/><a/>",
        "<a/>\0",
        "<a v=\"\xC2\x85\xE2\x80\xA8\x7F\"/>",
        "<a v=\"\xEF\xBF\xBD\xF4\x8F\xBF\xBD\"/>",
        "<a v=\"\xEF\xBF\xBE\"/>",
        "<a v=\"\xED\xA0\x80\"/>",
        "<a v=\"\xC0\xBC\"/>",
        "<a v=\"\x0B\x0C\"/>",
        "<a>\x0B</a>",
        "<a\x0Bv=\"1\"/>",
        "<a v=\"" + QByteArray(1 << 20, 'x') + "&amp;\xE5\xB7\xA5\"/>",
        QByteArray("<a>").repeated(256) + QByteArray("</a>").repeated(256),
        QByteArray("<a>").repeated(257) + QByteArray("</a>").repeated(257),
        tag31,
        QByteArray(tag31).replace("<a", "<a c='1'"),
    };
    // The empty entry leaves each body to open the file by itself, so "<?pi x?><a/>" is also tried
    // with the instruction as its very first bytes.
    const QByteArray declarations[] = {
        kDeclaration,
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)",
        R"(<?xml version="1.0" encoding="UTF-8" standalone="no" ?>)",
        R"(<?xml version = "1.0" encoding = 'UTF-8'?>)",
        "<?xml\tversion=\"1.0\"\r\nencoding=\"UTF-8\"\n?>",
        R"(<?xml version="1.0" encoding="UTF-8"standalone="yes"?>)",
        R"(<?xml version="1.0" standalone="yes"?>)",
        R"(<?xml version="1.0" encoding="utf-8"?>)",
        R"(<?xml version="1.0" encoding="Utf-8"?>)",
        R"(<?xml version="1.0" encoding="UTF8"?>)",
        R"(<?xml version="1.0" encoding="UTF-8 "?>)",
        R"(<?xml version="1.0" encoding="UTF-8" encoding="UTF-8"?>)",
        R"(<?xml version="1.0" encoding="UTF-8" standalone="YES"?>)",
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes" standalone="yes"?>)",
        R"(<?xml version="1.0" encoding="UTF-8" foo="bar"?>)",
        R"(<?xml version="1.00" encoding="UTF-8"?>)",
        R"(<?xml version="1.0' encoding="UTF-8"?>)",
        R"(<?XML version="1.0" encoding="UTF-8"?>)",
        R"(<?xml encoding="UTF-8" version="1.0"?>)",
        R"(<?xml version="1.0" encoding="UTF-8"?>)"
        "\n"
        R"(<?xml version="1.0" encoding="UTF-8"?>)",
        R"(<?xml version="1.0" encoding="UTF-8"?><!DOCTYPE a>)",
        "\xEF\xBB\xBF" + kDeclaration,
        " " + kDeclaration,
        "",
    };
    for (const QByteArray& declaration : declarations) {
        for (const QByteArray& body : cases) {
            const QByteArray content = declaration + body;
            // The message is cut to 300 bytes because one body holds a value of more than a
            // million.
            EXPECT_EQ(disagreement(content), "") << content.left(300).toStdString();
        }
    }
}

TEST(PlainXmlAgreement, EveryCutAndEveryChangedByteOfASmallDocument)
{
    const QByteArray sample = kDeclaration + "\n<Root Name=\"工程&amp;A\" Je='1.5'>\n"
                                             "  <Row Id=\"1\" Code=\"&#x41;&#13;&#10;\"/>\n"
                                             "  <Row Id=\"2\"><Sub A=\"&lt;&gt;\" B=''></Sub></Row>\n"
                                             "</Root>\n";
    // The length is given because the null byte inside would end a C string early. Most uses of
    // the bytes past 0x7F break the UTF-8 and are skipped, but 0x80 in place of the second byte of
    // 工 makes another valid character.
    const QByteArray bytes("<>&\"'/=: \t\r\n!?x#;-.1\0\xC3\x80\xFF", 25);
    // Runs from the empty file to the whole sample; a cut at 38 leaves the declaration with no
    // root.
    for (int cut = 0; cut <= sample.size(); ++cut)
        EXPECT_EQ(disagreement(sample.left(cut)), "") << "cut at " << cut;
    for (int place = 0; place < sample.size(); ++place) {
        for (const char byte : bytes) {
            // A fresh copy for each change keeps the damage to one byte at a time.
            QByteArray changed = sample;
            changed[place] = byte;
            EXPECT_EQ(disagreement(changed), "") << changed.toStdString();
            EXPECT_EQ(disagreement(QByteArray(sample).insert(place, byte)), "") << place << " " << int(byte);
            EXPECT_EQ(disagreement(QByteArray(sample).remove(place, 1)), "") << place;
        }
    }
}
