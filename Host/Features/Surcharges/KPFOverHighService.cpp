/*
 * Generates one surcharge norm item for each height class in use, and takes such items out again.
 * createSettings() hands out a copy of the job's rows; executeOverHigh() writes the edited choices
 * back, collects the classes in use in m_classesInUse and builds the items from them.
 * executeRule() relies on reOverHighExecutor() having run before it, as it works from the classes
 * of that last call. Region hooks can adjust the settings, the deletion and the parent, or take
 * over the generation itself.
 */
#include "Host/Features/Surcharges/KPFOverHighService.h"

#include "Host/Features/Items/KPFBQItemService.h"
#include "Host/Features/NormLibrary/KPFNormItemService.h"

bool KPFOverHighService::mayRun() const
{
    const bool hasItems = m_job.model().table(ptnFBFXNormItem).recordCount() > 0;
    if (!hasItems)
        TXRBMessageBox::tip("工程中没有可以记取超高降效的子目。");
    return hasItems;
}

bool KPFOverHighService::isAveraged() const
{
    // Both flags start false, so the region must confirm through its hooks both that averaging
    // exists and that it is switched on; one answer alone gives false.
    bool exists = false;
    bool isOn = false;
    overHighPlugin().call(&IKPFIsExistAvgOverHighPlugin::doIsExistAvgOverHigh, exists);
    overHighPlugin().call(&IKPFIsAvgOverHighPlugin::doIsAvgOverHigh, isOn);
    return exists && isOn;
}

WLXModel KPFOverHighService::createSettings() const
{
    const QString name = m_job.pricingMode() == PricingMode::BQ ? "BQ.WLX" : "Norm.WLX";
    const WLXModel settings =
        KPFShareWLXUtils::loadWLXModel(m_job.context().installationPath() + "Templates\\OverHigh\\" + name);
    for (const WLXTable& table : settings.tables())
        table.appendFrom(m_job.model().table(table.fullName()).createRecordList({}, [](const WLXRecord& row) {
            // Generated items stay out of the copy because a run removes and rebuilds them; rows
            // that are not norm items pass unfiltered.
            return !row.isSelfName(ptnNormItem) || !isAutoGenNormItem(row);
        }));
    overHighPlugin().call(&IKPFCustomizeOverHighTempModelPlugin::doCustomizeOverHighTempModel, settings);
    return settings;
}

bool KPFOverHighService::executeOverHigh(const WLXModel& settings)
{
    // The question comes before the update begins, so a refusal leaves the job as it was.
    if (!mayAddBQItem())
        return false;

    const KPFOperationScope operation(m_job, OperationState::Surcharges);
    WLXUpdateGuard update(m_job.model());
    // The choices must reach the job first, because reOverHighExecutor() reads the job's own
    // tables and not the settings.
    saveSettings(settings);
    if (overHighPlugin().hooks<IKPFCustomizeExecuteOverHighPlugin>().empty()) {
        reOverHighExecutor();
        executeRule();
    } else {
        overHighPlugin().call(&IKPFCustomizeExecuteOverHighPlugin::doCustomizeExecuteOverHigh);
    }
    // A circular reference shows only when prices are read, and must do so while the run can still be undone.
    m_job.total();
    update.commit();
    return true;
}

void KPFOverHighService::cancelOverHigh()
{
    WLXUpdateGuard update(m_job.model());
    for (const QString table : {ptnFBFXNormItem, ptnCSXMNormItem}) {
        WLXRecordList doomed = m_job.model().table(table).locateAll(pfnNormItemType, NormItemType::Surcharge);
        // A region can take items off the list to spare them; executeRule() then finds them and
        // adds no second item for their class.
        overHighPlugin().call(&IKPFCustomDeleteOverHighNormItemsPlugin::doCustomDeleteOverHighNormItems, doomed, table);
        m_job.model().batchRemoveRecord(doomed);
    }
    update.commit();
}

void KPFOverHighService::reOverHighExecutor()
{
    // A class needs a norm item code and something to charge for: with FloorArea 0 and
    // CountedItems 3 it is in use when items are classed one by one, but not when averaged.
    m_classesInUse = m_job.model()
                         .table(ptnOverHighStatTypeDict)
                         .createRecordList(isAveraged() ? "(NormItemCode <> '') and (FloorArea > 0)"
                                                        : "(NormItemCode <> '') and (CountedItems > 0)");
}

void KPFOverHighService::executeRule()
{
    WLXUpdateGuard update(m_job.model());
    cancelOverHigh();
    const WLXTable normItems = m_job.model().table(ptnFBFXNormItem);
    for (const WLXRecord& heightClass : m_classesInUse) {
        // The region may have spared the class's item.
        if (normItems.locateEx(wlxFilter("(NormItemType = %1) and (IsCZYSNormItem <> 1) and (OverHighStatType = %2)",
                                         NormItemType::Surcharge, heightClass.id())))
            continue;
        // Asked for inside the loop, so that no BQ item is created when no class needs a new norm
        // item.
        const WLXRecord parent = requireParent();
        // The parent may be a title or a BQ item, so the linking field takes the name of its
        // table's primary key. Filter type 0 differs from kCountedFilterType, which keeps the
        // generated item from counting towards a surcharge itself.
        const WLXRecord item = normItems.appendNew({{primaryKeyName(parent.table()), parent.id()},
                                                    {pfnNormItemType, NormItemType::Surcharge},
                                                    {pfnOverHighStatType, heightClass.id()},
                                                    {pfnOverHighFilterType, 0},
                                                    {pfnQuantityExpr, "1"}});
        m_job.service<IKPFNormItemSmartInput>().fillByCode(item, heightClass.asString(pfnNormItemCode));
    }
    update.commit();
}

bool KPFOverHighService::mayAddBQItem() const
{
    if (m_job.pricingMode() != PricingMode::BQ)
        return true;
    // The region has the last word on whether a BQ item must be added, whatever the search found.
    bool needed = !findBQItem();
    overHighPlugin().call(&IKPFQueryNeedAddBQPlugin::doQueryNeedAddBQ, option(), needed);
    if (!needed)
        return true;
    if (m_job.option().asBoolean(pfnBQLocked)) {
        TXRBMessageBox::tip(SIsBQLocked);
        return false;
    }
    return TXRBMessageBox::confirm("工程中没有超高降效清单项，是否自动生成？") == kAnswerYes;
}

void KPFOverHighService::saveSettings(const WLXModel& settings)
{
    for (const WLXTable& table : settings.tables()) {
        if (table.nameSpace().isEmpty())
            continue;
        const WLXTable target = m_job.model().table(table.fullName());
        for (const WLXRecord& row : table.records()) {
            // Only these two fields go back, and rows are matched by ID, so the settings must keep
            // the IDs of the job's rows.
            for (const char* name : {pfnOverHighFilterType, pfnOverHighStatType})
                target.findByID(row.id()).setValue(name, row.field(name).dataIsNull() ? WLXValue() : row.value(name));
        }
    }
    overHighPlugin().call(&IKPFCustomizeSaveOptionInfoPlugin::doCustomizeSaveOptionInfo, settings);
}

WLXRecord KPFOverHighService::findBQItem() const
{
    const WLXTable bqItems = m_job.model().table(ptnFBFXBQItem);
    WLXRecord found;
    overHighPlugin().call(&IKPFQueryFindOverHighBQItemPlugin::doQueryFindOverHighBQItem, bqItems, option(), found);
    return found ? found : KPFBQCode::split(option().asString(pfnOverHighItemCode)).findIn(bqItems);
}

WLXRecord KPFOverHighService::requireParent()
{
    const WLXRecord root = directTitleTable(m_job.model()).first();
    if (m_job.pricingMode() != PricingMode::BQ)
        return root;
    if (const WLXRecord found = findBQItem())
        return found;
    const WLXRecord bqItem =
        m_job.model().table(ptnFBFXBQItem).appendNew({{pfnBQItemTitleID, root.id()}, {pfnDescription, "超高施工增加"}});
    // This is the code that findBQItem() searches for when the region names no item, so both must
    // read the same option.
    m_job.service<IKPFBQItemService>().fillAsLumpSum(bqItem, option().asString(pfnOverHighItemCode));
    return bqItem;
}
