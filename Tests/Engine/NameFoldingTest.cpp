#include "Host/Engine/KPFShareWLXUtils.h"
#include "Tests/Engine/Shop.h"

#include <cstring>

// Field names ignore the case of ASCII letters wherever in the name it differs, whichever way the name arrives; a text
// written into a number field reads as QString::toDouble reads it; a copy between records of different tables matches
// their fields by name.

namespace {

[[gnu::noinline]] WLXValue readByStackName(const WLXRecord& record, const QString& text)
{
    char name[40] = {};
    std::strncpy(name, text.toUtf8().constData(), sizeof name - 1);
    return record.value(name);
}

QString flippedCase(const QString& name, int from)
{
    QString flipped = name;
    for (int i = from; i < flipped.size(); ++i) {
        const QChar c = flipped[i];
        if (c.unicode() < 0x80)
            flipped[i] = c.isUpper() ? c.toLower() : c.toUpper();
    }
    return flipped;
}

} // namespace

TEST_F(Shop, NamesDifferingInCaseOnlyInTheirLastLettersMatch)
{
    QStringList names;
    for (int length = 1; length <= 9; ++length)
        names << QString("ZxCvBnMlK").left(length);
    // Letters beyond ASCII keep their case; the ASCII letters around them still ignore it.
    names << QString::fromUtf8("größeAb") << QString::fromUtf8("砂浆Mix");
    const WLXRecord resource = resources[0];
    for (int i = 0; i < names.size(); ++i) {
        resources.tableSchema().addField(names[i] + ": int");
        resource.setValue(names[i], i);
    }
    for (int i = 0; i < names.size(); ++i) {
        for (int from = std::max(0, int(names[i].size()) - 3); from < names[i].size(); ++from) {
            const QString other = flippedCase(names[i], from);
            EXPECT_EQ(resource.value(other), WLXValue(qint64(i))) << other.toStdString();
            EXPECT_EQ(readByStackName(resource, other), WLXValue(qint64(i))) << other.toStdString();
        }
    }
}

TEST_F(Shop, NumberTextsReadAsQtReadsThem)
{
    const WLXRecord resource = resources[0];
    const QString texts[] = {"5.",
                             "-.5",
                             "-0",
                             "00012",
                             "9007199254740993",
                             "0.30000000000000001665",
                             "4.9406564584124654e-324",
                             "1234567890123456789012345678901234567890",
                             "12345678901234567890123456789012345678901",
                             "1,000",
                             "0x10",
                             QString::fromUtf8("１２"),
                             "1.5e400",
                             "1e-400",
                             ".",
                             "--1",
                             "1-",
                             " -2.25\t"};
    for (const QString& text : texts) {
        bool ok = false;
        const double expected = text.toDouble(&ok);
        if (ok && std::isfinite(expected)) {
            resource.setValue("_Rate", text);
            const double stored = resource.asFloat("_Rate");
            EXPECT_EQ(std::memcmp(&stored, &expected, sizeof stored), 0) << text.toStdString() << " " << stored;
            const double read = WLXValue(text).asFloat();
            EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << text.toStdString();
        } else {
            EXPECT_THAT(failureOf([&] { resource.setValue("_Rate", text); }), Mentions("不是数字"))
                << text.toStdString();
            EXPECT_EQ(WLXValue(text).asFloat(), 0) << text.toStdString();
        }
    }
}

TEST_F(Shop, CopyBetweenTablesMatchesFieldsByName)
{
    resources.tableSchema().addField("Band: int");
    items.tableSchema().addField("code: text");
    items.tableSchema().addField("_RATE: float");
    const WLXRecord source = resources[0];
    const WLXRecord target = items[1];
    target.setAsInteger("Band", 7);
    target.setAsString("code", "Z9");

    KPFShareWLXUtils::assignRecordOnlyValue(source, target);
    EXPECT_EQ(target.id(), 2);
    EXPECT_EQ(target.asString("Code"), "A1");
    EXPECT_EQ(target.asFloat("_Rate"), 10);
    // The source's empty band releases the target's own, which comes from its parent again.
    EXPECT_EQ(target.asInteger("Band"), 4);
    // Fields of the target that the source lacks, or that only calculate, keep what they read as.
    EXPECT_EQ(target.asString("名称"), "柱");
    EXPECT_EQ(target.asFloat("Rate"), 10);
    EXPECT_EQ(target.asInteger("PID"), 1);
}
