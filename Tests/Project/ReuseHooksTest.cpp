// Items taken from the clipboard or from a history project.

#include "Host/Features/Items/KPFHistoryReuse.h"
#include "Host/Features/Items/KPFJobClipboard.h"
#include "Host/Features/Items/KPFReuseHooks.h"
#include "Tests/Support/TestProject.h"

namespace {

// Calls one hook on the job's plugin through a member pointer. Hook and Parameters are deduced
// from that pointer and Arguments separately from the call, so a plain variable can go to a
// reference parameter. Lvalues are forwarded as references, which lets a hook write its answer
// into the caller's bool, string or list. Plugin cannot be deduced: the history hooks have to name
// theirs, or the clipboard plugin is asked.
template<class Plugin = IKPFReuseClipboardServicePlugin, class Hook, class... Parameters, class... Arguments>
void ask(IKPFJobService& job, void (Hook::*operation)(Parameters...), Arguments&&... arguments)
{
    job.plugin<Plugin>().call(operation, std::forward<Arguments>(arguments)...);
}

/// A clipboard of resources of the norm database, with the tax ratios that they were copied with.
WLXModel clipboardOf(const INormDBInfo& normDB, const std::vector<std::pair<QString, double>>& resources)
{
    const WLXModel clipboard = WLXModel::create();
    clipboard.addTable(ptnOption, {"TaxAdjustID: int", "TaxMethod: int"}).appendNew({{pfnTaxAdjustID, 1}});
    // TaxRatioChange is left out of the columns on purpose: the marking hook adds it, and its
    // absence later proves that a hook did nothing.
    const WLXTable table =
        clipboard.addTable(ptnResource, {"Code: text", "DBID: int", "DBItemID: int", "ResID: int", "TaxRatio: float",
                                         "MarketRateLocked: bool", "IsProvisional: bool"});
    for (const auto& [code, ratio] : resources)
        table.appendNew({{pfnCode, code},
                         {pfnDBID, normDB.id()},
                         {pfnDBItemID, normDB.findResource(code).id()},
                         {pfnTaxRatio, ratio}});
    return clipboard;
}

// Gives the codes in table order, so expected lists must follow the order in which clipboardOf was
// given its resources.
QStringList marked(const WLXModel& clipboard)
{
    QStringList codes;
    for (const WLXRecord& resource : clipboard.table(ptnResource).records()) {
        if (resource.asBoolean("TaxRatioChange"))
            codes << resource.asString(pfnCode);
    }
    return codes;
}

} // namespace

// The norm database gives JZC001 and JZC002 a ratio of 0.8547.
TEST(Clipboard, MarksEveryResourceWhoseTaxRatioDepartsFromItsNormDatabase)
{
    TestProject p{Options(NormDB::Building2006)};
    const INormDBInfo& normDB = *p.job.mainNormDB();
    // JZC001 departs at 0.9 against 0.8547 and is marked; JZC003 comes with the ratio that its
    // database gives and is not.
    const WLXModel first = clipboardOf(normDB, {{"JZC001", 0.9}, {"JZC003", 0.8547}});
    ask(p.job, &IKPFAfterBuildClipboardModelPlugin::doAfterBuildClipboardModel, first);
    EXPECT_EQ(marked(first), QStringList{"JZC001"});

    // A later clipboard with other resources of the same database is judged as well.
    const WLXModel second = clipboardOf(normDB, {{"JZC002", 0.9}, {"JZC010", 0.8547}});
    // One row is unlocked, the other locked but not provisional. Both are expected in the result,
    // so a locked market price does not keep a resource from being marked.
    second.table(ptnResource).first().setAsBoolean(pfnMarketRateLocked, false);
    const WLXRecord locked = second.table(ptnResource)[1];
    locked.setAsBoolean(pfnMarketRateLocked, true);
    locked.setAsBoolean(pfnIsProvisional, false);
    ask(p.job, &IKPFAfterBuildClipboardModelPlugin::doAfterBuildClipboardModel, second);
    EXPECT_EQ(marked(second), (QStringList{"JZC002", "JZC010"}));

    // A resource tied to a provisional material of the project is judged by the ratio of that tie.
    const WLXRecord tied = p.add.resource("JZC003", CostType::Material, 10);
    // The tie says 0.9 while the clipboard row below carries 0.8547, the ratio at which JZC003
    // went unmarked above. A mark can therefore come from the tie alone.
    p.table(ptnRelatedResDetail).appendNew({{pfnResID, tied.id()}, {pfn_TaxRatio, 0.9}});
    const WLXModel third = clipboardOf(normDB, {{"JZC003", 0.8547}});
    // The tie is found through this resource ID; the rows of the earlier clipboards leave it null
    // and are compared with the norm database.
    third.table(ptnResource).first().setAsInteger(pfnResID, tied.id());
    ask(p.job, &IKPFAfterBuildClipboardModelPlugin::doAfterBuildClipboardModel, third);
    EXPECT_EQ(marked(third), QStringList{"JZC003"});
    // The hook also writes the ratio of the tie into the clipboard row, replacing 0.8547.
    EXPECT_DOUBLE_EQ(third.table(ptnResource).first().asFloat(pfnTaxRatio), 0.9);

    // Another series leaves the clipboard alone.
    TestProject p2018{Options(NormDB::Building2018)};
    // The same row was marked for the 2006 job, so the difference lies in the job that is asked,
    // not in the clipboard's content.
    const WLXModel other = clipboardOf(normDB, {{"JZC001", 0.9}});
    ask(p2018.job, &IKPFAfterBuildClipboardModelPlugin::doAfterBuildClipboardModel, other);
    EXPECT_FALSE(other.table(ptnResource).hasField("TaxRatioChange"));
}

TEST(Clipboard, SmallAnswers)
{
    TestProject p{Options(NormDB::Building2018)};
    const WLXTable items = WLXModel::create().addTable(ptnNormItem, {"IsCZYSNormItem: int"});
    // Spelling out the first pair fixes the element type of the list; the braces after it could
    // not be deduced by themselves.
    for (const auto& [kind, copied] : {std::pair{1, false}, {0, true}, {2, true}}) {
        // Starts as true, so a refusal has to be written by the hook, while kinds 0 and 2 must
        // leave it or set it true.
        bool canCopy = true;
        ask(p.job, &IKPFReuseClipboardCanCopyNormPlugin::doCanCopyNorm, items.appendNew({{"IsCZYSNormItem", kind}}),
            canCopy);
        EXPECT_EQ(canCopy, copied) << kind;
    }
    // The hook gets the fields whose expressions would be copied and takes the quantity out. An
    // empty list means that the pasted item keeps its quantity as a value without its expression.
    QStringList expressions{pfnQuantityExpr};
    ask(p.job, &IKPFQueryNeedCopyQuantityExprsPlugin::doQueryNeedCopyQuantityExprs, expressions);
    EXPECT_TRUE(expressions.isEmpty());

    for (const auto& [method, refresh] : {std::pair{TaxMethod::BusinessTax, true}, {TaxMethod::GeneralVat, false}}) {
        const WLXModel pasted = WLXModel::create();
        // The hash code question depends on the tax method in the option table of the first model,
        // so one row with that field is enough; the second model can stay empty.
        pasted.addTable(ptnOption, {"TaxMethod: int"}).appendNew({{pfnTaxMethod, int(method)}});
        bool needed = false;
        ask(p.job, &IKPFQueryNeedRefreshHashCodePlugin::doQueryNeedRefreshHashCode, pasted, WLXModel(), needed);
        EXPECT_EQ(needed, refresh);
    }
}

TEST(HistoryReuse, ClearsALimitingPriceAndSpeaksOfPricesWithoutTax)
{
    TestProject p{Options(NormDB::Building2009)};
    // Two phrases change in place: 调整系数（%） becomes 综合系数, and 含税市场价 becomes 不含税市场价.
    QString prompt = "调整系数（%）与含税市场价";
    ask<IKPFReuseHistoryDataServicePlugin>(p.job, &IKPFAddPromptInfoPlugin::doAddPromptInfo, prompt);
    EXPECT_EQ(prompt, "综合系数与不含税市场价");

    const WLXRecord bqItem = p.add.bqItem("010101001001", 1);
    bqItem.setAsFloat(pfnLimitingRate, 50);
    // A measure item goes through the same hook as the BQ item but must keep its limiting price of
    // 40; the clearing is meant for BQ items.
    const WLXRecord measure = p.table(ptnCSXMMeasureItem).appendNew({{pfnLimitingRate, 40}});
    for (const WLXRecord& replaced : {bqItem, measure})
        ask<IKPFReuseHistoryDataServicePlugin>(
            p.job, &IKPFAfterReplaceBQHistoricalDataPlugin::doAfterReplaceBQHistoricalData, replaced, WLXRecord());
    EXPECT_TRUE(bqItem.isNull(pfnLimitingRate));
    EXPECT_EQ(measure.asFloat(pfnLimitingRate), 40);
}

TEST(Clipboard, ItemsTravelToAUnitProjectOfAnotherTaxMethod)
{
    TestProject from{Options(NormDB::Building2018)};
    TestProject into{Options(NormDB::Building2018).with(TaxMethod::SimpleVat)};
    const WLXRecord first = from.add.bqItem("010101001001", 2);
    from.add.normItem("J1-9", 1);
    const WLXRecord second = from.add.bqItem("010101002001", 3);
    from.add.normItem("J1-9", 2);
    const WLXRecord target = into.add.bqItem("010101003001", 1);
    // The source's labour gets a market price that differs from the database's 140. If the paste
    // carried it over, the market price checks and the total at the end would fail.
    from.resource("0001A01B01BC").setAsFloat(pfnMarketRate, 150);
    auto& clipboard = KPFJobClipboard::instance();
    // The clipboard is one instance shared by the whole process. Without this an earlier test's
    // copy could be pasted below, where a refusal is expected.
    clipboard.clear();

    // Nothing to paste, no BQ item to paste at, or what another program put there: refused, and nothing changes.
    EXPECT_THROW(clipboard.paste(into.job, target), KPFException);
    clipboard.setForeignData("<table/>");
    EXPECT_THROW(clipboard.paste(into.job, target), KPFException);
    // A copy replaces the foreign data, so the next refusal is due to the title row and not to the
    // content.
    clipboard.copy(from.job, {first, second});
    EXPECT_THROW(clipboard.paste(into.job, into.table(ptnFBFXBQItemTitle).first()), KPFException);
    // A refused copy leaves the previous one in place: the paste below still brings both items.
    EXPECT_THROW(clipboard.copy(from.job, {}), KPFException);
    EXPECT_EQ(into.table(ptnFBFXBQItem).recordCount(), 1);

    // Two items are pasted and the first of them is returned.
    const WLXRecord pasted = clipboard.paste(into.job, target);
    EXPECT_EQ(pasted.asString(pfnCode), "010101001001");
    EXPECT_EQ(into.table(ptnFBFXBQItem).recordCount(), 3);
    EXPECT_EQ(into.table(ptnFBFXNormItem).recordCount(), 2);
    // Under simple tax the budget and market prices are the budget prices with tax of the norm database.
    ASSERT_EQ(into.table(ptnResource).recordCount(), 1);
    // Both norm items use the same labour, so the paste makes one resource row of it rather than
    // one for each item.
    for (const WLXRecord& resource : into.table(ptnResource).records()) {
        EXPECT_EQ(resource.asFloat(pfnBudgetRate), resource.asFloat(kBackupBudgetRate))
            << resource.asString(pfnCode).toStdString();
        EXPECT_EQ(resource.asFloat(pfnMarketRate), resource.asFloat(kBackupBudgetRate));
    }
    // J1-9 at 56.45 on 1 and on 2 (0.32 days at the database's 140, and 15 % and 11 % of the labour), as BQ items of
    // 56.46 and 112.89, and 3 % tax under simple tax.
    EXPECT_NEAR(into.job.total(), 174.43, 0.005);
    clipboard.clear();
}

TEST(HistoryReuse, BQItemsTakeTheNormItemsOfASavedProject)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("history.kpf");
    {
        // The block ends the history project before its file is read, so the reuse works from the
        // saved file alone.
        TestProject history{Options(NormDB::Building2018)};
        history.add.bqItem("010101001001", 2);
        history.add.normItem("J1-9", 1);
        history.add.normItem("J1-12", 1);
        history.bid->save(path);
    }
    TestProject p{Options(NormDB::Building2018)};
    const WLXRecord item = p.add.bqItem("010101001001", 5);
    p.add.normItem("J1-1", 1);
    item.setAsFloat(pfnLimitingRate, 80);
    auto& service = p.job.service<IKPFReuseHistoryService>();

    // Valid JSON that is not a project must be refused before anything is replaced; J1-1 is still
    // on the item afterwards.
    const QString notAProject = folder.filePath("notes.kpf");
    QFile file(notAProject);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"format\": \"notes\"}");
    // Closing flushes the text to disk; reading the file earlier could find it empty.
    file.close();
    EXPECT_THROW(service.reuse(notAProject), KPFException);
    EXPECT_EQ(p.table(ptnFBFXNormItem).records().first().asString(pfnCode), "J1-1");

    // Through the screen: the file, the region's question, and the count.
    p.grid();
    // The file and the answer are queued before the action is triggered, as the dialogs ask for
    // them while it runs.
    p.prompt.willChooseFile(path);
    p.prompt.willAnswer(kAnswerYes);
    p.window()
        .getFrameByURL<ZKRFrame>(KPFJobFrameURLUtils::bqGridFrameURL())
        ->getActionContainer()
        ->find("ReuseHistory")
        ->trigger();
    EXPECT_THAT(p.prompt.takeMessages(), testing::ElementsAre(service.prompt(), "已有 1 条清单改用历史工程的组价。"));
    QStringList codes;
    for (const WLXRecord& normItem : p.table(ptnFBFXNormItem).locateAll(pfnBQItemID, item.id()))
        codes << normItem.asString(pfnCode);
    // The BQ code makes the match although the quantities differ, 2 against 5. J1-1 is replaced
    // rather than added to, and the norm items keep their quantity of 1: (56.45 + 27.47) / 5 =
    // 16.784.
    EXPECT_EQ(codes, (QStringList{"J1-9", "J1-12"}));
    EXPECT_TRUE(item.isNull(pfnLimitingRate));
    // J1-9 at 56.45 and J1-12 at 27.47 (labour 19.6 and a rammer 2.2, and 15 % and 11 % of both), over 5 m2.
    EXPECT_NEAR(item.asFloat(pfnRate), 16.78, 0.005);
}

TEST(Clipboard, TheGridsCopyAndPasteCarryItemsBetweenUnitProjects)
{
    // The 2018 series drops quantity expressions and takes the target's fee templates; the 2006 series keeps both.
    const struct
    {
        int series;
        // Whether the pasted norm item's quantity is still the expression "QDL"; its value must
        // agree with the source either way.
        bool keepsExpression;
        bool keepsTemplate;
    } cases[] = {{NormDB::Building2018, false, false}, {NormDB::Building2006, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.series);
        TestProject from{Options(c.series)};
        TestProject into{Options(c.series)};
        from.add.bqItem("010101001001", 2);
        // A norm item has to come from the job's own database, hence a code for each series.
        const WLXRecord normItem = from.add.normItem(c.series == NormDB::Building2006 ? "A4-180" : "J1-9");
        const WLXTable templates = from.table(ptnGrossRateTempletDict);
        // The second template is chosen below, so two must exist.
        ASSERT_GE(templates.recordCount(), 2);
        const WLXRecord chosen = templates[1];
        normItem.setAsInteger(pfn_GrossRateTempletID, chosen.id());
        into.add.bqItem("010101003001", 1);
        KPFJobClipboard::instance().clear();

        KPFGridDriver source = from.grid();
        // Copy and paste act on the selected row, so the selection has to come before the button.
        source.select(source.row("010101001001"));
        from.press("复制");
        KPFGridDriver grid = into.grid();
        grid.select(grid.row("010101003001"));
        into.press("粘贴");

        const WLXRecord pasted = into.table(ptnFBFXBQItem).locate(pfnCode, "010101001001");
        ASSERT_TRUE(pasted);
        const WLXRecord pastedNorm = into.table(ptnFBFXNormItem).locate(pfnBQItemID, pasted.id());
        ASSERT_TRUE(pastedNorm);
        EXPECT_EQ(pastedNorm.expression(pfnQuantityExpr) == "QDL", c.keepsExpression)
            << pastedNorm.expression(pfnQuantityExpr).toStdString();
        EXPECT_EQ(pastedNorm.asFloat(pfnQuantity), normItem.asFloat(pfnQuantity));
        // Templates are compared by description, since the ID belongs to the target's own
        // dictionary. A null record means that the item names no template itself.
        const WLXRecord own = pastedNorm.masterRecord(pfn_GrossRateTempletID);
        if (c.keepsTemplate)
            EXPECT_EQ(own.asString(pfnDescription), chosen.asString(pfnDescription));
        else
            EXPECT_FALSE(own);
        // After the paste the grid's current row is the pasted item.
        EXPECT_EQ(grid.record(grid.view().currentIndex().row()), pasted);

        // Onto a title the copy does not go, and says why.
        grid.select(0);
        into.press("粘贴");
        EXPECT_THAT(into.prompt.takeMessages(), testing::SizeIs(1));
        // The target and the first paste; the refused one added nothing.
        EXPECT_EQ(into.table(ptnFBFXBQItem).recordCount(), 2);
        KPFJobClipboard::instance().clear();
    }
}

// A norm item priced under another tax method was priced by another version of its norm database: pasted there it
// takes the target's hash code, while a paste under the same method and the target's own items keep theirs.
TEST(Clipboard, NormItemsPastedUnderAnotherTaxMethodTakeTheTargetsHashCodes)
{
    for (const auto& [method, renewed] : {std::pair{TaxMethod::SimpleVat, true}, {TaxMethod::GeneralVat, false}}) {
        TestProject from{Options(NormDB::Building2018)};
        TestProject into{Options(NormDB::Building2018).with(method)};
        const WLXRecord copied = from.add.bqItem("010101001001", 2);
        // Marker texts stand in for hash codes, so it shows at once whether a paste kept or
        // replaced them.
        from.add.normItem("J1-9", 1).setAsString(pfnHashCodeInNormDB, "stale");
        const WLXRecord target = into.add.bqItem("010101003001", 1);
        into.add.normItem("J1-9", 1).setAsString(pfnHashCodeInNormDB, "own");
        auto& clipboard = KPFJobClipboard::instance();
        clipboard.clear();
        clipboard.copy(from.job, {copied});
        clipboard.paste(into.job, target);
        clipboard.clear();

        const WLXRecordList items = into.table(ptnFBFXNormItem).records();
        // Records come in the order they were added: the target's own item first, the pasted one
        // after it.
        ASSERT_EQ(items.count(), 2);
        EXPECT_EQ(items[0].asString(pfnHashCodeInNormDB), "own") << int(method);
        const QString pasted = items[1].asString(pfnHashCodeInNormDB);
        EXPECT_EQ(pasted != "stale", renewed) << int(method);
        // A code that was merely blanked would also differ from "stale", so it must be filled as
        // well.
        EXPECT_FALSE(pasted.isEmpty()) << int(method);
        EXPECT_EQ(from.table(ptnFBFXNormItem).first().asString(pfnHashCodeInNormDB), "stale") << "the source keeps it";
    }
}
