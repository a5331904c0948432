#include "Host/Base/KPFNumbers.h"
#include "Host/Features/Conversion/KPFNormConvStrings.h"

#include <gtest/gtest.h>

// Usages written into conversion steps come out as the number itself, however often the same usages come again and
// however many others come between.
TEST(ConversionUsageText, RepeatedAndInterleavedUsagesAreWrittenAsThemselves)
{
    const double usages[] = {0.0105,           2.1,   0,      -0.0105, 1e-5, 0.1 + 0.2, 7,
                             1.23456789012345, 2.1,   0.0105, 3.5,     4.25, -2.1,      5e-7,
                             0.0105,           1e+06, 12.5,   0.3,     7,    1e-5};
    for (int round = 0; round < 3; ++round) {
        for (double usage : usages) {
            const QString expected = floatToStr(fRound(usage, 10));
            EXPECT_EQ(KPFNormConvStrBuilder().addSetResUsgConv("X1", usage).toString(), "Set X1 " + expected) << usage;
            EXPECT_EQ(KPFNormConvStrBuilder().addModResUsgConv("X1", "砂浆", usage, 1).toRemark(),
                      QString("人材机X1(砂浆)的含量由1改为%1").arg(expected))
                << usage;
        }
    }
}
