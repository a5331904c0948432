// The resource summary's page of mixes: a component's usage typed under each tax method, and the mix's price after.

#include "Host/Screens/KPFFrameURLs.h"
#include "Source/Entry/Common/KPFDorvaNormDBs.h"
#include "Tests/Support/TestProject.h"

using JobURL = KPFJobFrameURLUtils;

namespace {

constexpr char kMortar[] = "8005A03B61BV"; // M7.5 cement mortar: 260 kg cement, 1.02 m3 sand, 0.3 m3 water
constexpr char kCement[] = "0401A13B52BT";

struct Case
{
    TaxMethod method;
    const char* storedIn;  // where the typed figure goes besides the effective usage
    QStringList leftAlone; // the library's usages that it must not overwrite
};

} // namespace

TEST(MixComponents, ATypedUsageGoesToTheTaxMethodsUsageAndRepricesTheMix)
{
    // Under simple tax the region keeps the library's simple-tax usage and writes the effective usage alone.
    for (const Case& c : {Case{TaxMethod::GeneralVat, pfnPreTaxUsage, {"TaxUsage"}},
                          Case{TaxMethod::BusinessTax, pfnPreTaxUsage, {"TaxUsage"}},
                          Case{TaxMethod::SimpleVat, pfnUsage, {"TaxUsage", pfnPreTaxUsage}}}) {
        SCOPED_TRACE(int(c.method));
        TestProject p{Options(NormDB::Building2018).with(c.method)};
        p.add.bqItem("010401001001", 10);
        p.add.normItem("J2-1");
        const WLXRecord mortar = p.resource(kMortar);
        ASSERT_TRUE(mortar);
        EXPECT_DOUBLE_EQ(mortar.asFloat(pfnMarketRate), 249.29) << "260 × 0.42 + 1.02 × 135 + 0.3 × 7.96 = 249.288";

        KPFGridDriver mixes = p.grid(JobURL::mixResGridFrameURL());
        ASSERT_EQ(mixes.rowCount(), 1) << "brick footing uses one mix";
        mixes.select(mixes.row(kMortar));
        KPFGridDriver components = p.grid(JobURL::mixResComponentGridFrameURL());
        ASSERT_EQ(components.rowCount(), 3);
        const int cement = components.row(kCement);
        EXPECT_EQ(components.text(cement, "含量"), "260");

        components.type(cement, "含量", "300");
        const WLXRecord component = components.record(cement);
        EXPECT_EQ(component.asFloat(pfnUsage), 300);
        EXPECT_EQ(component.asFloat(c.storedIn), 300);
        for (const QString& field : c.leftAlone)
            EXPECT_TRUE(component.isNull(field)) << field.toStdString();
        EXPECT_DOUBLE_EQ(mortar.asFloat(pfnMarketRate), 266.09) << "300 × 0.42 + 137.7 + 2.388 = 266.088";
        // 10 m3 of footing take 2.4 m3 of mortar, and so 720 kg of cement.
        EXPECT_NEAR(component.asFloat(pfnQuantity), 720, 1e-9);

        components.type(cement, "含量", "3o0");
        EXPECT_THAT(p.prompt.takeMessages(), testing::SizeIs(1));
        EXPECT_EQ(component.asFloat(pfnUsage), 300);
    }
}

TEST(MixComponents, OneUndoTakesATypedUsageBackUnderTheVatShownAsSimple)
{
    // Shown as simple tax the region leaves the host's choice, the usage without tax, alone.
    TestProject p{Options(NormDB::Building2018).with(TaxMethod::VatShownAsSimple)};
    p.add.bqItem("010401001001", 10);
    p.add.normItem("J2-1");
    const WLXRecord mortar = p.resource(kMortar);
    ASSERT_TRUE(mortar);
    KPFGridDriver mixes = p.grid(JobURL::mixResGridFrameURL());
    mixes.select(mixes.row(kMortar));
    KPFGridDriver components = p.grid(JobURL::mixResComponentGridFrameURL());
    const int cement = components.row(kCement);
    const WLXRecord component = components.record(cement);
    p.bid->keepHistory();
    const bool hadNoUsageWithoutTax = component.isNull(pfnPreTaxUsage);
    const double usageWithoutTax = component.asFloat(pfnPreTaxUsage);

    components.type(cement, "含量", "300");
    EXPECT_EQ(component.asFloat(pfnPreTaxUsage), 300);
    EXPECT_TRUE(component.isNull("TaxUsage"));
    EXPECT_DOUBLE_EQ(mortar.asFloat(pfnMarketRate), 266.09);

    p.bid->history().undo();
    EXPECT_EQ(component.asFloat(pfnUsage), 260);
    EXPECT_EQ(component.isNull(pfnPreTaxUsage), hadNoUsageWithoutTax);
    EXPECT_EQ(component.asFloat(pfnPreTaxUsage), usageWithoutTax);
    EXPECT_DOUBLE_EQ(mortar.asFloat(pfnMarketRate), 249.29);
    EXPECT_NEAR(component.asFloat(pfnQuantity), 624, 1e-9) << "2.4 m3 of mortar × 260 kg";
}
