// Before an e-bid file is parsed its bytes are looked over once: a file that declares UTF-8 must be UTF-8 that comes
// back unchanged from its text, and no element may hold a flood of attributes or nest without end.

#include "Host/Features/EBid/KPFEBiddingImport.h"
#include "Tests/Support/TestProject.h"

#include <QTextCodec>

namespace {

QByteArray fileWith(const QByteArray& value)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?><JingJiBiao Xmmc=")" + value + R"("/>)";
}

bool isRefused(const QByteArray& content)
{
    try {
        checkEBiddingXmlBytes(content);
        return false;
    } catch (const KPFException&) {
        return true;
    }
}

} // namespace

TEST(EBidBytes, AFileDeclaredUtf8IsRefusedExactlyWhenItsBytesDoNotComeBackFromItsText)
{
    QTextCodec* utf8 = QTextCodec::codecForName("UTF-8");
    const std::vector<QByteArray> values{
        "测试项目 Ab-1",
        QByteArray(40, 'a') + "工程" + QByteArray(9, 'b'), // a long plain run, then characters beyond it
        "\xF0\x9F\x8F\x97",                                // four bytes: a character past the basic plane
        "\xE6\xB5",                                        // a character cut short
        "\xE6\xB5"
        "abc",              // and followed by plain bytes
        "\xB5\xE6\xB5\x8B", // a continuation byte first
        "\xC0\xAF",         // written longer than it needs
        "\xE0\x80\xAF",
        "\xF0\x80\x80\xAF",
        "\xED\xA0\x80",     // a surrogate
        "\xF4\x90\x80\x80", // past the last character
        "\xF8\x88\x80\x80\x80",
        "\xEF\xBB\xBF", // a byte-order mark inside the text
        "\xEF\xBF\xBE", // noncharacters
        "\xEF\xB7\x90",
        "\xB2\xE2\xCA\xD4", // another encoding's bytes
        QByteArray("a\0b", 3),
    };
    for (const QByteArray& value : values) {
        const QByteArray content = fileWith(value);
        EXPECT_EQ(isRefused(content), utf8->fromUnicode(utf8->toUnicode(content)) != content) << value.toHex().data();
    }
    EXPECT_FALSE(isRefused(fileWith("测试项目")));
    EXPECT_TRUE(isRefused(fileWith("\xC0\xAF")));
    EXPECT_TRUE(isRefused("\xEF\xBB\xBF" + fileWith("测试项目"))); // the mark is not written back
}

TEST(EBidBytes, QuotedValuesNeitherCountAsAttributesNorEndAnElement)
{
    const QByteArray equals(300, '=');
    QByteArray attributes;
    for (int i = 0; i < 257; ++i)
        attributes += " A" + QByteArray::number(i) + "=''";
    QByteArray nested;
    for (int i = 0; i < 257; ++i)
        nested += "<A B='>'>";
    const std::vector<std::pair<QByteArray, bool>> cases{
        {"<JingJiBiao Xmmc=\"" + equals + "\" Je='" + equals + "'/>", false},
        {"<JingJiBiao Xmmc=\"a>b\" Je='c\"d'><A/></JingJiBiao>", false},
        {"<JingJiBiao" + attributes + "/>", true},
        {"<JingJiBiao>" + nested, true},
        {"<JingJiBiao Xmmc=\"" + equals, false}, // cut short inside a value: the parser tells
    };
    for (const auto& [content, refused] : cases)
        EXPECT_EQ(isRefused(content), refused) << content.left(60).data();
}
