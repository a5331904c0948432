/*
 * Exercises the popup that picks a ratio for shortening the construction period, from opening it
 * on a measure's description to the values it writes on OK. The fixture adds a measure and a
 * formula row tied to it by id, and opens the picker inside a combo box that it owns. A confirmed
 * choice reaches three places, the project option, the formula's ratio and the percentage in the
 * description, and the option is what a later popup ticks again.
 */
#include "Host/UI/Grid/WLXTableView.h"
#include "Source/CostRatio/Summary/KPFDorvaShortenDurationCostRatioForm.h"
#include "Tests/CostRatio/FeeProject.h"

namespace {

using Form = KPFDorvaShortenDurationCostRatioForm;

/// A 2006 project of trade type 1 whose measure for a shorter period says "10%".
struct ShortenProject : FeeProject
{
    explicit ShortenProject(Options options = Options(NormDB::Building2006)) : FeeProject(options)
    {
        job.option().setAsInteger("TradeTypeID", 1);
        // Type 2 is what earns the measure its picker. The formula row starts at ratio 0, so a
        // value written by the picker is easy to tell.
        measure = table(ptnCSXMMeasureItem)
                      .appendNew({{pfnDescription, "缩短工期措施费(缩短10%)"}, {pfnMeasureItemTypeID, 2}});
        formula = table(ptnCSXMFormulaEstiItem).appendNew({{pfnMeasureItemID, measure.id()}, {pfnCostRatio, 0}});
    }

    /// The picker as the description cell's popup, shown.
    Form* open()
    {
        // Replaces and destroys the box of an earlier call, so a Form obtained from that call must
        // not be used any more.
        box = std::make_unique<ZKRWindowComboBoxEx>();
        // Without a picker for this measure the result is null, which callers must test before
        // using the form.
        if (!popupShortenDurationCostRatio(&window(), &job, box.get(), measure.field(pfnDescription), measure))
            return nullptr;
        box->showPopup();
        settle();
        return static_cast<Form*>(box->popupWidget());
    }
    QStringList ticks(Form& form) const
    {
        QStringList ticked;
        KPFGridDriver grid = KPFGridDriver::in(form);
        for (int row = 0; row < grid.rowCount(); ++row)
            ticked << (grid.record(row).asBoolean("IsChecked") ? "x" : "-");
        return ticked;
    }

    WLXRecord measure;
    WLXRecord formula;
    std::unique_ptr<ZKRWindowComboBoxEx> box;
};

} // namespace

TEST(ShortenDuration, ChosenRatioGoesToFormulaOptionsAndDescription)
{
    ShortenProject p;
    Form* form = p.open();
    ASSERT_TRUE(form);
    EXPECT_EQ(p.ticks(*form), QStringList({"-", "-", "-"})) << "nothing chosen before";
    KPFGridDriver grid = KPFGridDriver::in(*form);
    // Ticking row 2 clears row 1, and toggling row 2 again leaves no tick at all, so OK then has
    // nothing to write.
    grid.toggle(1, "选择");
    grid.toggle(2, "选择");
    EXPECT_EQ(p.ticks(*form), QStringList({"-", "-", "x"})) << "one at a time";
    grid.toggle(2, "选择");
    press(*form, "确定");
    EXPECT_TRUE(p.job.option().isNull("ShortenDurationCostRatio")) << "nothing ticked, nothing written";
    EXPECT_FALSE(form->isVisible()) << "the popup closes";

    form = p.open();
    KPFGridDriver::in(*form).toggle(1, "选择");
    press(*form, "确定");
    // The second row is stored as 2, sets the formula to 2.1 and turns the 10% in the description
    // into 20%.
    EXPECT_EQ(p.job.option().asInteger("ShortenDurationCostRatio"), 2);
    EXPECT_EQ(p.formula.asFloat(pfnCostRatio), 2.1);
    EXPECT_EQ(p.measure.asString(pfnDescription), "缩短工期措施费(缩短20%)");
    EXPECT_EQ(p.job.operationLog().back().text, "缩短工期措施费费率");

    EXPECT_EQ(p.ticks(*p.open()), QStringList({"-", "x", "-"})) << "the stored choice is ticked again";
}

TEST(ShortenDuration, EasternCitiesHaveRatiosOfTheirOwn)
{
    ShortenProject p{Options(NormDB::Building2006).inCity("芜湖市")};
    Form* form = p.open();
    KPFGridDriver::in(*form).toggle(0, "选择");
    press(*form, "确定");
    EXPECT_EQ(p.formula.asFloat(pfnCostRatio), 1.32);
}

TEST(ShortenDuration, OnlyTheMeasureOfThe2006SeriesHasThePicker)
{
    // Each half breaks one condition: first the measure type changes under the 2006 rules, then
    // the rules change while the type stays 2.
    ShortenProject p;
    p.measure.setAsInteger(pfnMeasureItemTypeID, 12);
    EXPECT_FALSE(p.open());
    ShortenProject later{Options(NormDB::Building2018)};
    EXPECT_FALSE(later.open());
}

TEST(ShortenDuration, PercentageIsTheFiguresBeforeTheFirstPercentSign)
{
    // Just the unbroken digits directly before the first sign count, so 2.5% yields 5% and a sign
    // without digits yields itself. The result is empty when there is no sign or when the sign
    // ends the text.
    for (const auto& [text, percentage] : std::vector<std::pair<QString, QString>>{{"缩短工期措施费(缩短10%)", "10%"},
                                                                                   {"工期2.5%，其后", "5%"},
                                                                                   {"缩短10%", ""},
                                                                                   {"缩短工期", ""},
                                                                                   {"按%计", "%"},
                                                                                   {"10%与20%内", "10%"}})
        EXPECT_EQ(Form::percentageText(text), percentage) << text.toStdString();
}
