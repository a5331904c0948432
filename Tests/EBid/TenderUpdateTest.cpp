// The update of a bidder's bid from the owner's changed tender file, through the host's update with the edition's
// hooks registered as a bid registers them.

#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/Features/EBid/KPFUpdateEBidding.h"
#include "Host/Screens/Bid/KPFBidWindow.h"
#include "Host/Screens/Bid/KPFEBiddingMatchFrames.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Source/Entry/Common/KPFDorvaNormDBs.h"
#include "Tests/Support/TestProject.h"

namespace {

/// A bidder's bid of one unit project with three priced BQ items, each with a control price.
struct TenderUpdate : TestProject
{
    // The items are created in the order earth, wall, column, and the lists of codes expected
    // below rely on that order.
    TenderUpdate(const Options& options = Options(NormDB::Building2018).with(ProductRole::Bidder))
        : TestProject(options)
    {
        earth = add.bqItem("010101001001", 10, "平整场地", "m2");
        add.normItem("J2-1");
        wall = add.bqItem("010401001001", 30, "砖墙", "m3");
        add.normItem("J2-1");
        column = add.bqItem("010401001002", 5, "砖柱", "m3");
        for (const WLXRecord& item : job.model().table(ptnFBFXBQItem).records())
            item.setAsFloat(pfnLimitingRate, 99);
    }

    /// The owner's tender: the bid as `change` leaves it, without prices, while the bid itself stays as it was.
    QString writeTender(const std::function<void()>& change, const QString& name = "招标.HF21ZB")
    {
        // The two guards are never committed, so leaving the function rolls back whatever `change`
        // did to the unit project or to the bid. The guards must stand before `change` runs, and
        // the file must be generated while they are still open, or it would hold the old values.
        const QString path = folder.filePath(name);
        WLXTransactionGuard owner(job.model());
        WLXTransactionGuard ownerBid(bid->model());
        change();
        const KPFEBiddingGenerateExecutor executor(*bid);
        writeFile(path, executor.generate(executor.convert(), KPFBidType::Tender).value());
        return path;
    }

    // The same service carries the state from prepare() to apply(), and then the matches, the
    // report and the finish tip. Tests therefore call this again instead of keeping a copy.
    KPFUpdateOwnerEBiddingFileService& update()
    {
        return bid->service<KPFEBiddingService>().updateOwnerEBiddingFileService();
    }

    /// The handlers of a match as the host's list holds them after the province has had its say.
    std::unique_ptr<KPFUpdateEBiddingMatchHandlerList> matchHandlers(const QString& matchID)
    {
        // The two host handlers go in first because the hooks may replace a handler that is
        // already there, as well as add their own.
        auto list = std::make_unique<KPFUpdateEBiddingMatchHandlerList>();
        list->add(new KPFUpdateEBiddingBQMatchHandler);
        list->add(new KPFUpdateEBiddingTableMatchHandler(sSummaryMatchHandler, ptnSummary));
        // The match ID lets a hook tell the bid level from a unit project, so the same starting
        // list can come out differently.
        bid->plugin<IKPFUpdateOwnerEBiddingFileServicePlugin>().call(
            &IKPFCustomizeMatchListPlugin::doCustomizeMatchList, matchID, *list);
        return list;
    }

    // Reads a result table of the unit project. Entry 0 of the matches belongs to the bid level,
    // entry 1 to the single unit project. Call it after a prepare() that succeeded, because a
    // refused file leaves the matches empty and at(1) would have nothing to return.
    WLXTable results(const QString& table) const
    {
        return bid->service<KPFUpdateOwnerEBiddingFileService>().matches().at(1).matchModel.table(table);
    }

    // Gives one text per item in table order, such as "010401001001 30", so a single comparison
    // covers which items exist, their order and their quantities.
    QStringList codes() const
    {
        QStringList codes;
        for (const WLXRecord& item : job.model().table(ptnFBFXBQItem).records())
            codes << item.asString(pfnCode) + ' ' + item.asString(pfnQuantity);
        return codes;
    }

    // These are handles on live rows, not snapshots: after apply() or undo() they read the row's
    // current values.
    WLXRecord earth, wall, column;
    QTemporaryDir folder;
};

} // namespace

// The three edits and the untouched item give one row of each kind: wall is Changed, the new item
// Added, column Unmatched and earth Unchanged.
TEST(TenderUpdate, TakesTheNewQuantitiesAndItemsKeepsThePricesAndClearsTheControlPrices)
{
    TenderUpdate p;
    // The rate is taken before the update for the comparison after it. It must be above zero, or a
    // price lost to 0 would still compare equal.
    const double wallRate = p.wall.asFloat(pfnRate);
    ASSERT_GT(wallRate, 0);
    const QString path = p.writeTender([&] {
        p.wall.setAsFloat(pfnQuantity, 36);
        p.table(ptnFBFXBQItem).remove(p.column);
        p.add.bqItem("010501001001", 12, "垫层", "m3");
    });

    // prepare() matches the file against the bid and fills the result tables; the items themselves
    // take the changes in apply().
    p.update().prepare(path);
    const WLXTable items = p.results(ptnFBFXBQItem);
    const WLXRecord changed = items.locate(pfnModifyType, ModifyType::Changed);
    EXPECT_EQ(changed.asString(pfnCode), "010401001001");
    EXPECT_EQ(changed.asString(pfnUpdateRemark), "工程量由“30”改为“36”");
    // An added item comes from the tender, so its code is read from the field with the tender
    // prefix. An unmatched item exists only in the bid and is found by the plain field.
    EXPECT_EQ(items.locate(pfnModifyType, ModifyType::Added).asString(pfnTenderFieldPrefix + QString(pfnCode)),
              "010501001001");
    EXPECT_EQ(items.locate(pfnModifyType, ModifyType::Unmatched).asString(pfnCode), "010401001002");
    EXPECT_EQ(items.locateAll(pfnModifyType, ModifyType::Unchanged).count(), 1);

    // History has to be kept before apply() runs, or the undo further down would have no step to
    // go back to.
    p.bid->keepHistory();
    p.update().apply();
    // The wall has its new quantity, the column is gone because the tender no longer has it, and
    // the new item stands last.
    EXPECT_EQ(p.codes(), (QStringList{"010101001001 10", "010401001001 36", "010501001001 12"}));
    EXPECT_DOUBLE_EQ(p.wall.asFloat(pfnRate), wallRate);
    // The setup gave every item a control price of 99, so finding no row with a value proves that
    // they were cleared, on the unchanged item as well.
    EXPECT_FALSE(p.job.model().table(ptnFBFXBQItem).locateEx("LimitingRate <> NULL"));
    EXPECT_EQ(p.update().finishTip(), "招标书已更新，为保证投标价合理，需重新导入控制价文件。");

    // The report names each change with the bid's and the tender's values.
    ASSERT_FALSE(p.update().report().empty());
    const KPFUpdateReportPage& page = p.update().report().front();
    EXPECT_EQ(page.caption, "分部分项清单");
    EXPECT_EQ(page.columns.size(), 13u);
    EXPECT_EQ(page.columns.at(7).first, pfnTenderFieldPrefix + QString(pfnDescription));
    // Four items took part in the match, but the unchanged one is left out: changed, added and
    // unmatched make three rows.
    EXPECT_EQ(page.rows.recordCount(), 3);

    // One step of undo takes the whole update back.
    p.bid->history().undo();
    EXPECT_EQ(p.codes(), (QStringList{"010101001001 10", "010401001001 30", "010401001002 5"}));
    // The undo also restores what the update cleared, not just the list of items and their
    // quantities.
    EXPECT_DOUBLE_EQ(p.wall.asFloat(pfnLimitingRate), 99);
}

TEST(TenderUpdate, RefusesAFileThatIsNotATenderOfTheBidAndChangesNothing)
{
    TenderUpdate p;
    // Renaming the root node makes the file a sound tender of a project with another name, so the
    // refusal comes from the name and not from the content.
    const QString other =
        p.writeTender([&] { p.bid->rootNode().setAsString(pfnNodeName, "另一个工程"); }, "other.HF21ZB");
    const QString good = p.writeTender([&] { p.wall.setAsFloat(pfnQuantity, 36); });
    const QByteArray content = readFile(good);
    const QString truncated = p.folder.filePath("truncated.HF21ZB");
    // Half of a valid file keeps the right extension but can't be read, which separates this case
    // from a wrong file type.
    writeFile(truncated, content.left(content.size() / 2));
    const QString own = p.folder.filePath("bid.DVBID");
    // The bid is saved under this path, which makes it the file of the open project. Choosing it
    // as the tender must be refused.
    p.bid->save(own);

    // All three files go through the same service in turn, so the check for empty matches also
    // shows that one refusal leaves nothing behind for the next.
    for (const auto& [path, message] : {std::pair{other, "是工程“另一个工程”的，不是当前工程"},
                                        {truncated, "无法读取招标文件“truncated.HF21ZB”"},
                                        {own, "是当前打开的工程"}}) {
        SCOPED_TRACE(path.toStdString());
        try {
            p.update().prepare(path);
            // Reached only if prepare() doesn't throw. It records the failure without ending the
            // test, so the remaining files are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const KPFException& failure) {
            EXPECT_TRUE(failure.message().contains(message)) << failure.message().toStdString();
        }
        EXPECT_TRUE(p.update().matches().empty());
    }
    EXPECT_EQ(p.codes(), (QStringList{"010101001001 10", "010401001001 30", "010401001002 5"}));
}

TEST(TenderUpdate, TheEditionsHandlersReplaceTheHostsOnlyForUnitProjects)
{
    TenderUpdate p;
    // The unit project's ID is passed in lower case to show that the hook compares IDs without
    // regard to case.
    for (const QString& matchID : {QString(sUpdateBidMatchID), QString(sUpdateJobMatchID).toLower()}) {
        const auto list = p.matchHandlers(matchID);
        QStringList ids;
        for (const auto& handler : list->handlers())
            ids << handler->getID();
        // typeid on the dereferenced handler gives its dynamic type, so a class derived from the
        // host's handler counts as a different one.
        const bool isHosts = typeid(*list->find(sBQMatchHandlerID)) == typeid(KPFUpdateEBiddingBQMatchHandler);
        if (matchID == sUpdateBidMatchID) {
            EXPECT_EQ(ids, (QStringList{sBQMatchHandlerID, sSummaryMatchHandler}));
            EXPECT_TRUE(isHosts);
            continue;
        }
        // The host's two IDs keep their places at the start and the end, with the province's six
        // between them. One of those six uses its table's name as its ID.
        EXPECT_EQ(ids,
                  (QStringList{sBQMatchHandlerID, sDayWorkMatchHandler, sProvisionalResourceMatchHandler,
                               sOverallServiceCostMatchHandler, sOSMResMatchHandler, sMaterialForEvaluationMatchHandler,
                               ptnPartyEvaluationMaterial, sSummaryMatchHandler}));
        // Both host handlers are replaced under their old IDs, so a lookup by ID finds the
        // province's version. Comparing the IDs alone would not show this.
        EXPECT_FALSE(isHosts);
        EXPECT_NE(typeid(*list->find(sSummaryMatchHandler)), typeid(KPFUpdateEBiddingTableMatchHandler));
    }
}

TEST(TenderUpdate, DayWorkPairsByDescriptionAndUnit)
{
    TenderUpdate p;
    const WLXTable dayWork = p.table(ptnDayWork);
    const WLXRecord labour = dayWork.appendNew({{pfnDescription, "普工"}, {pfnUnit, "工日"}, {pfnQuantity, 5.0}});
    const WLXRecord crane = dayWork.appendNew({{pfnDescription, "汽车吊"}, {pfnUnit, "台班"}, {pfnQuantity, 2.0}});
    // Labour changes its unit, which is part of the key, so the pair breaks into an added and an
    // unmatched row. The crane changes its quantity, which is not part of the key, so it stays one
    // row marked Changed.
    p.update().prepare(p.writeTender([&] {
        labour.setAsString(pfnUnit, "工时");
        crane.setAsFloat(pfnQuantity, 3.0);
    }));
    QStringList rows;
    // An unmatched row has no tender unit, which is why its expected text has two spaces in a row.
    // The tender's rows come first and the bid's leftover row follows them.
    for (const WLXRecord& row : p.results(ptnDayWork).records())
        rows << QString("%1 %2 %3")
                    .arg(row.asString(pfnDescription), row.asString("Tender_Unit"),
                         QString::number(row.asInteger(pfnModifyType)));
    // The crane is the same row with a new quantity; labour by the hour is not labour by the day.
    EXPECT_EQ(rows, (QStringList{"普工 工时 " + QString::number(int(ModifyType::Added)),
                                 "汽车吊 台班 " + QString::number(int(ModifyType::Changed)),
                                 "普工  " + QString::number(int(ModifyType::Unmatched))}));
}

TEST(TenderUpdate, MatchKeysOfTheProvince)
{
    TenderUpdate p;
    const auto list = p.matchHandlers(sUpdateJobMatchID);
    const WLXModel model = WLXModel::create();
    // A free-standing table is enough here because a handler builds its key from the fields of the
    // record it is given. It has the fields that the keys below are made of.
    const WLXTable rows =
        model.addTable("Rows", {"PartACode: text", "Description: text", "Unit: text", "GrossRateTypeID: int"});
    // The spaces around the code show which handlers trim it and which take it as it stands.
    const WLXRecord padded = rows.appendNew(
        {{pfnPartACode, " C01 "}, {pfnDescription, "普工"}, {pfnUnit, "工日"}, {pfnGrossRateTypeID, 991}});
    // The key starts with a marker text, so a handler that leaves it alone can be told from one
    // that sets it to empty.
    const auto key = [&](const QString& handler, int rule = kMatchRuleByKey) {
        QString key = "unchanged";
        list->find(handler)->doQueryMatchKey(rule, key, padded);
        return key;
    };
    // This handler trims the code, so " C01 " pairs with "C01". The three handlers after it keep
    // the spaces, and there the two would not pair.
    EXPECT_EQ(key(ptnPartyEvaluationMaterial), "PartACode:C01");
    EXPECT_EQ(key(sOSMResMatchHandler), "PartACode: C01 ");
    EXPECT_EQ(key(sProvisionalResourceMatchHandler), "PartACode: C01 ");
    EXPECT_EQ(key(sMaterialForEvaluationMatchHandler), "PartACode: C01 ");
    // A key of several fields joins its name and value pairs with a semicolon, so both description
    // and unit must agree.
    EXPECT_EQ(key(sDayWorkMatchHandler), "Description:普工;Unit:工日");
    EXPECT_EQ(key(sOverallServiceCostMatchHandler), "Description:普工");
    EXPECT_EQ(key(sSummaryMatchHandler), "GrossRateTypeID:991");
    // Under a rule other than the match by key the handler doesn't touch the key it was handed.
    EXPECT_EQ(key(sDayWorkMatchHandler, 2), "unchanged");
}

TEST(TenderUpdate, TheFeeSummaryMatchesTheLawFeesAndTheNewInterfacesRowOnlyUnderIt)
{
    for (const bool isNewInterface : {false, true}) {
        SCOPED_TRACE(isNewInterface);
        TenderUpdate p{Options(NormDB::Building2018)
                           .with(ProductRole::Bidder)
                           .underStandard(isNewInterface ? c_s18NewInterface2021 : "Dorva18清单计价规范")};
        // The tender is written before the two rows are appended, so they exist in the bid alone.
        const QString path = p.writeTender([] {});
        // Rows that only the bid has come into the match as unmatched when they take part at all.
        const WLXTable summary = p.job.model().table(ptnSummary);
        summary.appendNew({{pfnGrossRateTypeID, 991}, {pfnDescription, "新接口费用"}});
        summary.appendNew({{pfnGrossRateTypeID, 100}, {pfnDescription, "不参与匹配"}});
        p.update().prepare(path);
        const WLXTable matched = p.results(ptnSummary);
        // Row 991 takes part just under the new interface's standard, row 100 under neither, and
        // row 900 under both.
        EXPECT_EQ(bool(matched.locate(pfnGrossRateTypeID, 991)), isNewInterface);
        EXPECT_FALSE(matched.locate(pfnGrossRateTypeID, 100));
        EXPECT_TRUE(matched.locate(pfnGrossRateTypeID, 900));

        // The sequence number is compared only outside the new interface, and never makes a change by itself.
        const WLXModel model = WLXModel::create();
        const WLXTable rows =
            model.addTable("Rows", {"SequenceNo: text", "Tender_SequenceNo: text", "Description: text",
                                    "Tender_Description: text", "CostRatio: float", "Tender_CostRatio: float",
                                    "ModifyType: int", "ChangedFields: text", "UpdateRemark: text"});
        // The first row differs in its sequence number alone, the second in its cost ratio too,
        // 3.0 against 3.5. Their descriptions are empty on both sides and so count as equal.
        const WLXRecord numbered = rows.appendNew({{pfnSequenceNo, "1"}, {"Tender_SequenceNo", "2"}});
        const WLXRecord both = rows.appendNew(
            {{pfnSequenceNo, "1"}, {"Tender_SequenceNo", "2"}, {pfnCostRatio, 3.0}, {"Tender_CostRatio", 3.5}});
        const auto list = p.matchHandlers(sUpdateJobMatchID);
        for (const WLXRecord& row : {numbered, both})
            list->find(sSummaryMatchHandler)->compareContent(row);
        EXPECT_EQ(numbered.as<ModifyType>(pfnModifyType), ModifyType::Unchanged);
        EXPECT_EQ(both.as<ModifyType>(pfnModifyType), ModifyType::Changed);
        // Once the ratio has made the row a change, the sequence number is listed with it, ahead
        // of it, unless the new interface applies.
        EXPECT_EQ(both.asString(pfnChangedFields), isNewInterface ? "CostRatio" : "SequenceNo,CostRatio");
    }
}

TEST(TenderUpdate, AfterTheMatchTheFeeSummaryOfTheResultHoldsTheLawFeeRows)
{
    TenderUpdate p;
    // The new ratio of 9.5 is set inside writeTender, so it stands in the file while the bid keeps
    // its old ratio until apply().
    p.update().prepare(
        p.writeTender([&] { p.table(ptnSummary).locate(pfnGrossRateTypeID, 900).setAsFloat(pfnCostRatio, 9.5); }));
    const WLXTable fixedFees = p.results(ptnLawfeeAndTaxItemDV);
    const WLXTable summary = p.results(ptnSummary);
    // Without this check the equal counts below would also hold for two empty tables.
    ASSERT_GT(fixedFees.recordCount(), 0);
    EXPECT_EQ(summary.recordCount(), fixedFees.recordCount());
    const WLXRecord tax = summary.locate(pfnGrossRateTypeID, 900);
    EXPECT_EQ(tax.as<ModifyType>(pfnModifyType), ModifyType::Changed);
    p.update().apply();
    EXPECT_DOUBLE_EQ(p.table(ptnSummary).locate(pfnGrossRateTypeID, 900).asFloat(pfnCostRatio), 9.5);
}

TEST(TenderUpdate, AnOwnerSuppliedMaterialTakesAnExpressionAsTextOrValue)
{
    TenderUpdate p;
    const auto list = p.matchHandlers(sUpdateJobMatchID);
    const WLXModel model = WLXModel::create();
    const WLXTable source = model.addTable("Source", {"Quantity: expression", "Unit: text"});
    const WLXTable result = model.addTable("Result", {"Tender_Quantity: float", "Tender_QuantityText: text",
                                                      "Tender_Unit: text", "Tender_Missing: text", "ModifyType: int",
                                                      "Unit: text", "SourceID: int", "TenderID: int"});
    // The second expression field has a text field as its target in the result, while Quantity has
    // a float field. The type of the target decides what is copied.
    source.tableSchema().addField("QuantityText: expression");
    const WLXRecord from = source.appendNew({{pfnUnit, "t"}});
    from.setExpression(pfnQuantity, "2*3");
    from.setExpression("QuantityText", "4+1");
    const WLXRecord row = result.appendNew({{"Tender_Missing", "kept"}});
    // The float target receives the value of 2*3, which is 6, and the text target the formula
    // "4+1" itself. The source has no field for Tender_Missing, so the text already there
    // survives.
    list->find(sOSMResMatchHandler)->fillToMatchResult(from, row, int(ModifyType::Added));
    EXPECT_DOUBLE_EQ(row.asFloat("Tender_Quantity"), 6);
    EXPECT_EQ(row.asString("Tender_QuantityText"), "4+1");
    EXPECT_EQ(row.asString("Tender_Unit"), "t");
    EXPECT_EQ(row.asString("Tender_Missing"), "kept");
    EXPECT_EQ(row.asString(pfnUnit), "t"); // an added row shows its own values too
}

TEST(TenderUpdate, ComparedFieldsOfTheHostsTables)
{
    TenderUpdate p;
    const WLXModel model = WLXModel::create();
    // The hook recognises the table by the name of the one its record belongs to, so an empty row
    // in a table of the right name will do.
    const WLXRecord service = model.addTable(ptnOverallServiceCost, {"Code: text"}).appendNew({});
    const WLXRecord other = model.addTable(ptnOtherItem, {"Code: text"}).appendNew({});
    // The list starts with a host field. If "Host" is still there afterwards the hook has left the
    // list alone; if it is gone the hook has replaced the list rather than added to it.
    const auto fields = [&p](const WLXRecord& record, bool fixesRates) {
        QStringList fields{"Host"};
        p.bid->plugin<IKPFUpdateOwnerEBiddingFileServicePlugin>().call(
            &IKPFCustomizeCompareFieldsPlugin::doCustomizeCompareFields, fields, record, fixesRates);
        return fields;
    };
    EXPECT_EQ(fields(service, true),
              (QStringList{pfnSequenceNo, pfnDescription, pfnContent, pfnBaseAmount, pfnCostRatio}));
    EXPECT_EQ(fields(service, false), QStringList{"Host"});
    // The flag works the other way round for this table: its fields are replaced when rates are
    // not fixed, and those of the service costs when they are.
    EXPECT_EQ(fields(other, false), (QStringList{pfnSequenceNo, pfnDescription}));
    EXPECT_EQ(fields(other, true), QStringList{"Host"});
}

TEST(TenderUpdate, TheBidLevelMatchesOnlyTheRequiredProjectInformation)
{
    TenderUpdate p;
    const WLXTable info = p.bid->model().table(ptnProjectInfo);
    const WLXModel target = WLXModel::create();
    const WLXTable data = addMatchResultTable(target, info);
    // The stale row tells the two calls apart. The call for a unit project must leave it, and the
    // call for the bid level must drop it before filling the table.
    data.appendNew({{pfnCode, "stale"}});
    auto& hooks = p.bid->plugin<IKPFUpdateOwnerEBiddingFileServicePlugin>();
    hooks.call(&IKPFAfterInitMatchDataPlugin::doAfterInitMatchData, QString(sUpdateJobMatchID), p.bid->model(), target,
               1);
    EXPECT_EQ(data.recordCount(), 1);

    hooks.call(&IKPFAfterInitMatchDataPlugin::doAfterInitMatchData, QString(sUpdateBidMatchID), p.bid->model(), target,
               -1);
    // The expected rows are worked out from the bid's own table, so the test follows whatever
    // project information the bid was created with.
    const WLXRecordList expected = info.createRecordList(
        "(ProjectInfoTitleID in [1,2]) and (Required=True) and (Visible=True) or (ProjectInfoID = 1003)");
    ASSERT_EQ(data.recordCount(), expected.count());
    for (int i = 0; i < expected.count(); ++i)
        EXPECT_EQ(data[i].asString(pfnCode), expected[i].asString(pfnCode));
    // Item 1003 is let in by its ID, whether or not it is required or visible. It is checked only
    // when the bid has it.
    if (info.findByID(1003)) {
        EXPECT_TRUE(data.findByID(1003));
    }
}

TEST(TenderUpdate, ReportColumnsOfTheProvince)
{
    TenderUpdate p;
    auto& hooks = p.bid->plugin<IKPFUpdateOwnerEBiddingFileServicePlugin>();
    const auto columns = [&hooks](const QString& table, bool isPrinted) {
        // The host's single column serves as a marker: where it remains, the hook has no columns
        // of its own for that table and purpose.
        KPFReportColumns columns = {{"Host", "主机"}};
        hooks.call(&IKPFCustomizeReportFieldsPlugin::doCustomizeReportFields, columns, table, isPrinted, WLXTable());
        QStringList fields;
        for (const auto& [field, caption] : columns)
            fields << field + '=' + caption;
        return fields;
    };
    // The table name is passed in upper case to show that the hook finds it regardless of case.
    EXPECT_EQ(columns(QString(ptnProvisionalResource).toUpper(), true),
              (QStringList{"Tender_PartACode=材料号", "Tender_Description=名称", "Tender_Spec=规格型号",
                           "Tender_Unit=单位", "Tender_Rate=暂定价"}));
    EXPECT_EQ(columns(ptnOSMRes, true),
              (QStringList{"PartACode=编码", "Description=名称", "Unit=单位", "Spec=规格型号", "OSMMarketRate=单价",
                           "DeliveryMode=交货方式", "ServiceLocations=送达地点", "UpdateRemark=更新说明"}));
    // The same table has fifteen columns on screen but eight in print, so the flag has to be
    // passed on correctly.
    EXPECT_EQ(columns(ptnOSMRes, false).size(), 15);
    EXPECT_EQ(columns(ptnFBFXBQItem, false).at(11), "Tender_WorkScope=清单工程内容");
    EXPECT_EQ(columns(ptnFBFXBQItem, true), QStringList{"Host=主机"});
    EXPECT_EQ(columns(ptnDayWork, false), QStringList{"Host=主机"});
}

TEST(TenderUpdate, TheUserGoesThroughTheWorkspaceWithTheProvincesPageTheReportAndTheTip)
{
    TenderUpdate p;
    p.job.model().table(ptnPartyEvaluationMaterial).appendNew({{pfnPartACode, "P01"}, {pfnDescription, "水泥"}});
    const QString path = p.writeTender([&] { p.wall.setAsFloat(pfnQuantity, 36); });
    KPFBidWindow window{*p.bid, p.application.uiFacade()};
    QStringList captions, infoCodes;
    // Starts at -1 so that a grid that was not found can't pass for one that was found empty.
    int unmatched = -1;
    // The answers are queued before the update starts, because its dialogs hold up the call until
    // they are closed. They must follow the order in which the user is asked: the file, the match
    // form, then the next dialog.
    p.prompt.willChooseFile(path);
    p.prompt.willRun([&](QDialog& dialog) {
        const auto* form = dynamic_cast<KPFEBiddingMatchForm*>(&dialog);
        ASSERT_TRUE(form);
        // Page 0 shows the bid's project information and page 1 the workspace of the unit project.
        // A failed ASSERT leaves just this lambda, not the test.
        ASSERT_EQ(form->pages()->count(), 2);
        // The project information shows its items by name; their keys are no words for the user.
        for (auto* grid : form->pages()->widget(0)->findChildren<WLXTableView*>()) {
            KPFGridDriver info(*grid);
            for (int row = 0; row < info.rowCount(); ++row)
                infoCodes << info.text(row, "编码") << info.text(row, "招标编码");
        }
        auto* workspace = qobject_cast<KPFEBiddingMatchJobWorkSpaceFrame*>(form->pages()->widget(1));
        captions = workspace->pageCaptions();
        for (auto* grid : workspace->findChildren<ZKRGridFrame*>()) {
            if (grid->getFrameURL().endsWith("EBiddingMatchPFEUnMatchGridFrame"))
                unmatched = grid->getDataSource()->rowCount();
        }
        dialog.accept();
    });
    p.prompt.willRun([](QDialog& dialog) { dialog.accept(); });
    EXPECT_TRUE(updateFromTenderFile(&window, nullptr));
    // The number after each caption counts that page's changes: the wall's new quantity gives the
    // 1, and the other tables are unchanged.
    EXPECT_EQ(captions, (QStringList{"分部分项清单(1)", "计日工(0)", "暂估材料(0)", "甲供材料(0)", "评标材料(0)",
                                     "费用汇总(0)", "需评审材料(0)"}));
    // Needed before the next check, since a condition on each element also holds for an empty
    // list.
    EXPECT_FALSE(infoCodes.isEmpty());
    EXPECT_THAT(infoCodes, testing::Each(QString()));
    // The tender file carries no materials under evaluation, so the bid's stay as they are.
    EXPECT_EQ(unmatched, 0);
    EXPECT_TRUE(p.table(ptnPartyEvaluationMaterial).locate(pfnPartACode, "P01"));
    EXPECT_EQ(p.prompt.takeMessages(), QStringList{"招标书已更新，为保证投标价合理，需重新导入控制价文件。"});
    EXPECT_DOUBLE_EQ(p.wall.asFloat(pfnQuantity), 36);
}

TEST(TenderUpdate, ThePageOfTheMaterialsUnderEvaluationCountsAndHidesTheUnmatched)
{
    TenderUpdate p;
    p.update().prepare(p.writeTender([] {}));
    // The host counts and fills the table; the page shows what it finds, whoever wrote it.
    const WLXModel matchModel = p.update().matches().at(1).matchModel;
    const WLXTable materials = matchModel.table(ptnPartyEvaluationMaterial);
    for (const ModifyType type : {ModifyType::Unchanged, ModifyType::Changed, ModifyType::Unmatched})
        materials.appendNew({{pfnModifyType, type}});
    // The added row is marked as selected and carries its values in the tender's fields, from
    // which the update creates the new material.
    materials.appendNew({{pfnModifyType, ModifyType::Added},
                         {pfnIsSelected, true},
                         {"Tender_PartACode", "P02"},
                         {"Tender_Description", "钢材"}});
    const WLXTable options = matchModel.table(ptnOption);
    if (!options.hasField("PartyEvaluationMaterialUpdateCount"))
        options.tableSchema().addField("PartyEvaluationMaterialUpdateCount: int");
    options.first().setAsInteger("PartyEvaluationMaterialUpdateCount", 4);

    KPFBidWindow window{*p.bid, p.application.uiFacade()};
    // The form is built but not run. It must come after the rows and the count are written, as its
    // pages show what they find then.
    const KPFEBiddingMatchForm form(&window, nullptr);
    auto* workspace = qobject_cast<KPFEBiddingMatchJobWorkSpaceFrame*>(form.pages()->widget(1));
    ASSERT_TRUE(workspace);
    EXPECT_EQ(workspace->pageCaptions().last(), "需评审材料(4)");
    QMap<QString, int> rows;
    for (auto* grid : workspace->findChildren<ZKRGridFrame*>()) {
        // Both grids share the module's address, and the part after the last bar tells the main
        // grid from the one of unmatched rows.
        if (grid->getFrameURL().contains("EBiddingMatchPERModuleFrame"))
            rows[grid->getFrameURL().section('|', -1)] = grid->getDataSource()->rowCount();
    }
    // The main grid shows the unchanged, changed and added rows. The unmatched row is left out
    // there and appears in the second grid.
    EXPECT_EQ(rows.value(fnMaster), 3);
    EXPECT_EQ(rows.value("EBiddingMatchPFEUnMatchGridFrame"), 1);

    // The update takes the new material in, and its report has a page of its own that leads to the material.
    p.update().apply();
    EXPECT_EQ(p.table(ptnPartyEvaluationMaterial).locate(pfnPartACode, "P02").asString(pfnDescription), "钢材");
    const auto& report = p.update().report();
    const auto page = std::find_if(report.begin(), report.end(),
                                   [](const KPFUpdateReportPage& page) { return page.caption == "需评审材料"; });
    ASSERT_NE(page, report.end());
    const WLXRecord added = page->rows.locate(pfnModifyType, ModifyType::Added);
    EXPECT_EQ(added.asString("Tender_PartACode"), "P02");
    EXPECT_EQ(added.asString(pfnFrameURL), KPFJobFrameURLUtils::PartyEvaluationResourceGridFrameURL());
}

TEST(TenderUpdate, AnImportedBidOutsideBengbuWhoseRatiosAreSetAtBidLevelHasNoPageOfTheMaterialsUnderEvaluation)
{
    constexpr int kImportableKind = 2400;
    struct Case
    {
        bool isImported;
        const char* city;
        bool hasPage;
    };
    // The first case meets both conditions for hiding the page. The other two each change one of
    // them, the city or the import, and the page is back.
    for (const Case& c : {Case{true, "合肥市", false}, Case{true, "蚌埠市", true}, Case{false, "合肥市", true}}) {
        SCOPED_TRACE((c.city + QString(c.isImported ? " imported" : "")).toStdString());
        TenderUpdate p;
        const QString path = p.writeTender([] {});
        p.bid->model().table("ProjectValues").first().setAsInteger(pfnBidKindCode, kImportableKind);
        p.bid->bidOption().setAsBoolean(pfnIsImportBidFile, c.isImported);
        p.bid->bidOption().setAsString(pfnCityName, c.city);
        // The bid kind, the import flag and the city are set before this call and before the form
        // is built, so both work with the values of the case.
        p.update().prepare(path);
        KPFBidWindow window{*p.bid, p.application.uiFacade()};
        const KPFEBiddingMatchForm form(&window, nullptr);
        auto* workspace = qobject_cast<KPFEBiddingMatchJobWorkSpaceFrame*>(form.pages()->widget(1));
        ASSERT_TRUE(workspace);
        EXPECT_EQ(workspace->pageCaptions().contains("需评审材料(0)"), c.hasPage);
    }
}

TEST(TenderUpdate, NewItemsFollowTheLastItemOfTheirTitleInTheTendersOrder)
{
    TestProject p(Options(NormDB::Building2018).with(ProductRole::Bidder));
    const WLXRecord earthworks = p.add.title("土石方工程");
    p.add.bqItem("010101001001", 10, "平整场地", "m2");
    p.add.title("砌筑工程");
    p.add.bqItem("010401001001", 30, "砖墙", "m3");
    QTemporaryDir folder;
    const QString path = folder.filePath("招标.HF21ZB");
    {
        // The guard ends with this block and takes the two new items out of the bid again.
        // prepare() then sees them in the file alone.
        WLXTransactionGuard owner(p.job.model());
        // Written last, but under the first title.
        for (const char* code : {"010101002001", "010101003001"})
            p.add.bqItem(code, 5, "挖土方", "m3").setAsInteger(pfnBQItemTitleID, earthworks.id());
        const KPFEBiddingGenerateExecutor executor(*p.bid);
        writeFile(path, executor.generate(executor.convert(), KPFBidType::Tender).value());
    }
    auto& update = p.bid->service<KPFEBiddingService>().updateOwnerEBiddingFileService();
    update.prepare(path);
    update.apply();
    // The new items are not appended to the end of the table but follow the last item under the
    // first title, ahead of the second title's item.
    EXPECT_EQ(valuesOf(p.table(ptnFBFXBQItem).records(), pfnCode),
              (QStringList{"010101001001", "010101002001", "010101003001", "010401001001"}));
}
