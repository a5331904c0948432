/*
 * Checks the helpers for numbers, text, name and value lists, and files that other code builds on.
 * The tests share no data, and those on files work in temporary folders of their own. Failures are
 * checked through the message the user would read. One test lowers a limit of the whole process
 * and has to restore it before anything else writes.
 */
#include "Host/Base/KPFFiles.h"
#include "Host/Base/KPFNumbers.h"
#include "Host/Base/KPFText.h"
#include "Host/Base/ZKRStringObjectList.h"
#include "Tests/Support/Checks.h"

#include <QDir>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

TEST(Numbers, RoundHalfAwayFromZeroAsOnPaper)
{
    // The double nearest to 1.005 lies slightly below it, so plain scaling and rounding would give
    // 1.00. Yet 1.0049999 must still round down. Negative digits round left of the point: 1250
    // becomes 1300.
    const struct
    {
        double value;
        int digits;
        double rounded;
    } cases[] = {
        {1.005, 2, 1.01},
        {-1.005, 2, -1.01},
        {2.675, 2, 2.68},
        {1.0049999, 2, 1.0},
        {0.5, 0, 1},
        {1234567.005, 2, 1234567.01},
        {98765432.105, 2, 98765432.11},
        {98765432.1049, 2, 98765432.10},
        {1.15 * 100, 0, 115},
        {0.0000005, 6, 0.000001},
        {1250, -2, 1300},
        {1e300, 2, 1e300},
    };
    for (const auto& [value, digits, rounded] : cases)
        EXPECT_EQ(fRound(value, digits), rounded) << value;
    // An equality check can't tell -0.0 from 0.0, so the sign bit is looked at.
    EXPECT_FALSE(std::signbit(fRound(-0.001, 2)));
}

TEST(Numbers, ConvertToAndFromText)
{
    EXPECT_EQ(floatToStr(0.1 + 0.2), "0.3");
    EXPECT_EQ(floatToStr(12345678.9), "12345678.9");
    EXPECT_EQ(floatToStr(0.00005), "0.00005");
    EXPECT_EQ(floatToStr(-0.0), "0");
    // Text that is no whole number, or one too large for an int, gives -1.
    for (const char* bad : {"", "x", "1.5", "99999999999"})
        EXPECT_EQ(strToInt(bad), -1) << bad;
    EXPECT_FALSE(isNumeric("inf"));
    EXPECT_EQ(KPFStrUtils::getEnglishString("（１２。５＋３）"), "(12.5+3)");
    EXPECT_EQ(KPFShareStrUtils::getUnitBasicFactor("100m2"), 100);
    EXPECT_EQ(KPFShareStrUtils::getUnitBasicFactor("m3"), 1);
}

TEST(StringObjectList, ChangesOneValueAndKeepsTheRest)
{
    ZKRStringObjectList list("Ratio600=15,,Ratio700=,Bad");
    // The name is found regardless of case but keeps its spelling, and the empty and malformed
    // entries keep their places.
    list.setValue("ratio700", "11");
    list.setValue("Ratio991", "0");
    EXPECT_EQ(list.delimitedText(), "Ratio600=15,,Ratio700=11,Bad,Ratio991=0");
    EXPECT_EQ(list.value("Missing"), "");
}

TEST(Files, StoredNamesResolveWhateverTheirSeparatorsAndCase)
{
    const QTemporaryDir folder;
    QDir(folder.path()).mkpath("Job/清单");
    writeFile(folder.filePath("Job/清单/Rates.WLX"), "x");
    EXPECT_EQ(readFile(folder.path() + "\\JOB\\absent\\..\\清单\\rates.wlx"), "x");
    // The file doesn't exist yet, so its name stays as given while the folder takes its stored
    // spelling.
    EXPECT_EQ(resolvePath(folder.path() + "\\job\\New.WLX"), folder.filePath("Job/New.WLX"));
}

TEST(Files, FailedWriteLeavesTheOldFileWhole)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("bid");
    writeFile(path, "old");

    // A limit on the size of files makes the system refuse the write, as a full disk would.
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit drops to 4 bytes; keeping the hard limit allows it to be raised again.
    const rlimit tiny{4, limit.rlim_max};
    // By default this signal would end the process; ignored, it lets the write fail with an error.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tiny);
    const QString small = failureOf([&] { writeFile(path, "a little too long"); });
    const QString large = failureOf([&] { writeFile(path, QByteArray(1 << 20, 'x')); });
    setrlimit(RLIMIT_FSIZE, &limit);

    for (const QString& message : {small, large})
        EXPECT_THAT(message, testing::AllOf(Mentions(path), Mentions("磁盘已满")));
    EXPECT_EQ(readFile(path), "old");
    // A single file means that the failed writes left no temporary file behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);
}

TEST(Files, AFailureSaysInChineseWhichFileAndWhy)
{
    const QTemporaryDir folder;
    const QString missing = folder.filePath("没有的文件夹");
    const QString taken = folder.filePath("同名");
    QDir(folder.path()).mkpath("同名");
    const QString notABid = folder.filePath("x.kpf");
    writeFile(notABid, R"({"format": "WLX"})");
    // The text breaks off on its second line, which is the line the message must name.
    const QString broken = folder.filePath("broken.kpf");
    writeFile(broken, "{\n\"format\": ");

    const struct
    {
        std::function<void()> work;
        QString says;
    } cases[] = {
        {[&] { writeFile(missing + "/a.kpf", "x"); },
         "无法写入文件“" + missing + "/a.kpf”：文件夹“" + missing + "”不存在。"},
        {[&] { writeFile(taken, "x"); }, "无法写入文件“" + taken + "”：这是一个文件夹，不是文件。"},
        {[&] { readFile(missing + "/a.kpf"); }, "找不到文件“" + missing + "/a.kpf”。"},
        {[&] { readJsonFile(notABid, "KPFBid"); }, "文件“" + notABid + "”不是工程文件。"},
        {[&] { readJsonFile(broken, "KPFBid"); }, "文件“" + broken + "”已损坏或不是工程文件（第 2 行）。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failureOf(c.work), c.says);
}
