/*
 * Checks normalizeNormCode against byReading, a second and plainer statement of the same rules, on
 * 20000 random codes, each taken both as an e-bid's and as another source's. The seed is fixed, so
 * a failing code comes up again in the next run.
 */
#include "Source/Import/Composition/KPFDorvaNormItemImporter.h"

#include <gtest/gtest.h>

#include <random>

namespace {

/// The marks read the plain way: split into sections and joined again.
QString byReading(QString code, bool fromEBidTransfer)
{
    // Cuts the code from its nth mark on. With unlessDigitFollows, "A12-1_2_3" stays whole and
    // "A12-1_2_G" becomes "A12-1_2"; a mark at the very end is cut too.
    const auto cutAt = [&](QChar mark, int nth, bool unlessDigitFollows) {
        if (code.count(mark) < nth)
            return;
        const int position = code.section(mark, 0, nth - 1).size();
        if (!unlessDigitFollows || position + 1 == code.size() || !code.at(position + 1).isDigit())
            code.truncate(position);
    };
    for (QChar separator : {' ', '+', '*', '/'})
        code = code.trimmed().section(separator, 0, 0);
    code = code.trimmed();
    const int dashes = code.count('-');
    if (!fromEBidTransfer) {
        if (dashes > 2)
            cutAt('_', 3, false);
        cutAt('_', 2, true);
    } else if (dashes > 2 && dashes % 2 == 1) {
        // An odd count of dashes has a middle one: in "1-2-G-2" it is the second, which a letter
        // follows, so "1-2" is left.
        cutAt('-', dashes / 2 + 1, true);
    }
    return code.remove("换");
}

} // namespace

TEST(CodeMarks, AnyCodeLosesItsMarksAsWhenReadSectionBySection)
{
    // Codes built of the marks themselves, leading, doubled and trailing, reach every branch of the cutting.
    const QString pieces = QString::fromUtf8(" +*/-_12G换\t");
    std::mt19937 random(28);
    for (int run = 0; run < 20000; ++run) {
        QString code;
        for (int length = int(random() % 16); length > 0; --length)
            code += pieces.at(int(random() % pieces.size()));
        for (bool fromEBid : {false, true})
            ASSERT_EQ(KPFDorvaNormItemImporter::normalizeNormCode(code, fromEBid), byReading(code, fromEBid))
                << code.toStdString() << (fromEBid ? " from an e-bid" : "");
    }
}
