/*
 * Holds the grids for main materials and for the material lists, and the dialog that picks
 * resources from the summary. A list grid shows one table of the job; its link action runs the
 * dialog with a controller that carries the candidates in and the ticked resources out, then hands
 * the new ones to the material list service. The link grid shows the links of the row current in
 * the master grid and can remove them. In the provisional list an event handler also keeps the two
 * prices of a row in step. The frames at the end register which grid goes where.
 */
#include "Host/Screens/Resources/KPFMaterialPages.h"

#include "Host/Features/Materials/KPFMaterialListService.h"
#include "Host/Features/Resources/KPFResourceHooks.h"
#include "Host/Screens/Import/KPFImportExcelForm.h"
#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Host/UI/Grid/VarnelTableViewToExcel.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QListWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr char actListInsert[] = "MaterialList_Insert";
constexpr char actListDelete[] = "MaterialList_Delete";
constexpr char actListLink[] = "MaterialList_Link";
constexpr char actListImportExcel[] = "MaterialList_ImportExcel";
constexpr char actListUnlink[] = "MaterialList_Unlink";

QString describe(const WLXRecord& resource)
{
    return QStringList{resource.asString(pfnCode), resource.asString(pfnDescription), resource.asString(pfnSpec),
                       resource.asString(pfnUnit)}
        .join("  ");
}

/// Keeps a provisional row's two prices in step when the grid stores a typed one itself; where the region derives them,
/// it handles the edit before this handler is asked, or stores a typed price without tax when asked here. Under
/// value-added tax a new price without tax has reached the linked resources, and the row's price with tax is its first
/// resource's, as when it was linked; outside it both prices are one, so either typed price is also the other and
/// reaches the resources.
class KPFProvisionalPriceHandler : public ZKRGridEventHandler
{
public:
    explicit KPFProvisionalPriceHandler(IKPFJobService& job) : m_job(job) {}

    // Runs before the typed value is stored and notes the row and field, so that onAfterEdit can
    // tell an edit it has to follow from any other.
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled) override
    {
        // Under value-added tax only the price without tax is followed; outside it an edit of
        // either price is.
        const bool price = cell.isField(pfnMarketPreTaxRate) || (!m_job.isVat() && cell.isField(pfnRate));
        const bool provisional = accept && !handled && cell.isTable(ptnProvisionalResource);
        // An edit that was refused or already handled clears the note, so nothing left from an
        // earlier edit can be acted on.
        m_stored = provisional && price ? cell.record : WLXRecord();
        m_field = cell.field ? cell.field.fieldName() : QString();
        // When the region has stored both prices, handled reports the edit as done, and the
        // cleared note stops onAfterEdit from writing over the region's price with tax.
        if (m_stored && m_job.isVat() && regionStoresPreTaxPrice(cell.record, value)) {
            handled = true;
            m_stored = WLXRecord();
        }
    }

    void onAfterEdit(const WLXGridCell& cell, bool&) override
    {
        // Taking the note out and emptying it in one step means that an edit is followed once at
        // most.
        const WLXRecord stored = std::exchange(m_stored, WLXRecord());
        // The record and field must match those noted; an edit of another cell does not touch the
        // prices.
        if (!stored || stored != cell.record || !cell.field || !cell.isField(m_field))
            return;
        const WLXRecord row = cell.record;
        if (!m_job.isVat()) {
            // Copies the stored value to the other price: 12.5 typed as the price with tax also
            // becomes the price without tax, and the reverse.
            row.setValue(cell.isField(pfnRate) ? pfnMarketPreTaxRate : pfnRate, cell.field.value());
            return;
        }
        const WLXRecordList resources = m_job.service<IKPFMaterialListService>().linkedResources(row);
        // A row without linked resources has nothing to take the price from and keeps the one it
        // has.
        if (!resources.isEmpty())
            row.setValue(pfnRate, resources.first().value(pfnMarketRate));
    }

private:
    /// Whether the region has stored the typed price without tax and the price with tax that follows from it.
    bool regionStoresPreTaxPrice(const WLXRecord& row, const QVariant& value)
    {
        // Text that is blank or no number does not reach the region; the edit goes on as an
        // ordinary one.
        const QString text = value.toString().trimmed();
        if (!isNumeric(text))
            return false;
        // Stays false unless a plugin takes the edit, and the grid then stores the value itself.
        bool handled = false;
        m_job.plugin<IKPFResourceServicePlugin>().call(
            &IKPFCustomModifyMarketPreTaxRatePlugin::doCustomModifyMarketPreTaxRate, row, strToFloat(text), handled);
        return handled;
    }

    IKPFJobService& m_job;
    // The row whose price is being edited, from onQueryEditHide until onAfterEdit; empty when
    // there is nothing to follow.
    WLXRecord m_stored;
    QString m_field;
};

/// The list row that the link grid's rows belong to.
class KPFMaterialLinkGroup : public KPFGroupFrame
{
protected:
    void registerFrameFactory(IZKRFrameFactories* pages) override
    {
        pages->add<KPFMaterialLinkGridFrame>(fnMFERelationResGridFrame, "关联人材机");
    }
};

// The frame factories are given only a type and a name, so the table and setting file have to be
// part of the type. Both arguments must be arrays with static storage, such as the two below.
template<const char* Table, const char* Setting>
class KPFListGrid : public KPFMaterialListGridFrame
{
public:
    KPFListGrid() : KPFMaterialListGridFrame(Table, Setting) {}
};

constexpr char kProvisionalSetting[] = "ProvisionalMaterial.WLF";
constexpr char kEvaluationSetting[] = "MaterialForEvaluation.WLF";

} // namespace

KPFSelectFromResController::KPFSelectFromResController(IKPFService* service, WLXRecordList current, WLXModel model)
    : m_service(service), m_current(std::move(current)), m_model(std::move(model))
{
}

void KPFSelectFromResController::initialize()
{
    // A bid's summary holds only what its unit projects use.
    const WLXTable resources = m_model.table(ptnResource);
    // A resource table without the field is not narrowed by it, so its records are all candidates.
    m_candidates = resources.createRecordList(resources.hasField(pfnIsRefered) ? QString(pfnIsRefered) : QString());
}

// The constructor only lays out the controls. The list stays empty until initialize is called,
// which must happen before the dialog runs. The controller is not owned and has to outlive the
// form.
KPFSelectFromResSummaryForm::KPFSelectFromResSummaryForm(IZKRUIService* uiService, WLXModel, QWidget* parent,
                                                         KPFSelectFromResController* controller)
    : ZKRDialog(parent, uiService), m_controller(controller), m_list(new QListWidget), m_all(new QCheckBox("全选"))
{
    setWindowTitle("从人材机汇总中选择");
    resize(520, 420);
    auto* filters = new QHBoxLayout;
    filters->addWidget(m_all);
    filters->addSpacing(20);
    for (const auto& [kind, caption] : {std::pair{CostType::Labor, "人工"},
                                        {CostType::Material, "材料"},
                                        {CostType::Machine, "机械"},
                                        {CostType::PrimaryMaterial, "主材"},
                                        {CostType::Equipment, "设备"}}) {
        auto* box = new QCheckBox(caption);
        box->setChecked(true);
        // The clicked signal comes from the user alone, so the setChecked above does not set off
        // the filter while the list is still empty.
        connect(box, &QCheckBox::clicked, this, [this] { onChkAllClick(); });
        filters->addWidget(box);
        m_kinds.emplace_back(kind, box);
    }
    filters->addStretch();
    mainLayout()->addLayout(filters);
    mainLayout()->addWidget(m_list);
    connect(m_all, &QCheckBox::clicked, this, [this] {
        // Unticking the box clears every row, also those ticked one by one or linked before.
        // Ticking it needs no work here, as onChkAllClick ticks the rows shown.
        if (!m_all->isChecked()) {
            for (int i = 0; i < m_list->count(); ++i)
                m_list->item(i)->setCheckState(Qt::Unchecked);
        }
        onChkAllClick();
    });
}

QCheckBox* KPFSelectFromResSummaryForm::kindBox(CostType kind) const
{
    for (const auto& [each, box] : m_kinds) {
        if (each == kind)
            return box;
    }
    // A kind without a box gives null, which isShown takes as always shown.
    return nullptr;
}

bool KPFSelectFromResSummaryForm::isShown(const WLXRecord& resource) const
{
    // Mixed materials are materials to the user.
    CostType kind = resource.as<CostType>(pfnCostTypeID);
    if (kind == CostType::MixedMaterial)
        kind = CostType::Material;
    const QCheckBox* box = kindBox(kind);
    return !box || box->isChecked();
}

void KPFSelectFromResSummaryForm::initialize()
{
    m_controller->initialize();
    m_list->clear();
    // Row i of the list stands for candidate i; onChkAllClick and accept rely on it, so the list
    // must not be sorted or have rows of its own.
    for (const WLXRecord& resource : m_controller->candidates()) {
        auto* item = new QListWidgetItem(describe(resource), m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Resources already linked start ticked, so the user sees what the row has.
        item->setCheckState(m_controller->current().contains(resource) ? Qt::Checked : Qt::Unchecked);
    }
}

void KPFSelectFromResSummaryForm::onChkAllClick()
{
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem* item = m_list->item(i);
        const bool shown = isShown(m_controller->candidates()[i]);
        item->setHidden(!shown);
        // A hidden row loses its tick, so accept cannot take a resource that the user does not
        // see. Hiding the machines and showing them again brings them back unticked, unless the
        // box for all is ticked.
        if (!shown)
            item->setCheckState(Qt::Unchecked);
        else if (m_all->isChecked())
            item->setCheckState(Qt::Checked);
    }
}

void KPFSelectFromResSummaryForm::accept()
{
    // The result holds every ticked resource, including those linked before; leaving those out is
    // up to the caller.
    WLXRecordList chosen;
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->checkState() == Qt::Checked)
            chosen.add(m_controller->candidates()[i]);
    }
    m_controller->setNeedFillRecords(chosen);
    ZKRDialog::accept();
}

WLXModel KPFMainMaterialGridFrame::getCurrentModel() const
{
    return uiService()->getService()->model();
}

std::vector<WLXView> KPFMainMaterialGridFrame::createViews()
{
    // The cast gives null when the frame's service is not a job, and the filter is then built
    // without one.
    return {getCurrentModel()
                .table(ptnResource)
                .createView(mainMaterialFilter(dynamic_cast<IKPFJobService*>(getService())))};
}

void KPFMainMaterialGridFrame::createActions(IZKRActionContainer* actions)
{
    KPFGridFrame::createActions(actions);
    actions->add(actSelectFromResSummary, "从人材机汇总中选择", ":/HostIcons/Link.png")->setWork(this, [this] {
        selectFromResSummary();
    });
    actions->add(actAutoSet, "自动设置", ":/HostIcons/Options.png")->setWork(this, [this] { autoSetWithDialog(true); });
    actions->add(actReapplyAutoSet, "重新设置", ":/HostIcons/Options.png")->setWork(this, [this] { reapplyAutoSet(); });
    actions->add(actShowNormItem, "显示对应子目")->setWork(this, [this] { showNormItem(); });
}

IZKRToolBar* KPFMainMaterialGridFrame::createToolBar()
{
    // The toolbar carries the two automatic settings, the popup menu the way to the norm items;
    // only the selection from the summary is in both.
    IZKRToolBar* toolBar = newToolBar();
    toolBar->addAction(RibbonGroup::Edit, actSelectFromResSummary);
    toolBar->addAction(RibbonGroup::Edit, actAutoSet);
    toolBar->addAction(RibbonGroup::Edit, actReapplyAutoSet);
    toolBar->addGroup(RibbonGroup::AddCost, zkrTr(RibbonGroup::AddCost));
    return toolBar;
}

void KPFMainMaterialGridFrame::createPopupMenu(IZKRMenuBar* menu)
{
    KPFGridFrame::createPopupMenu(menu);
    menu->insertAction(actSelectFromResSummary);
    menu->insertAction(actShowNormItem);
}

KPFMaterialListGridFrame::KPFMaterialListGridFrame(QString table, QString settingFile)
    : m_table(std::move(table)), m_settingFile(std::move(settingFile))
{
}

std::vector<WLXView> KPFMaterialListGridFrame::createViews()
{
    return {getJobService()->model().table(m_table).createView()};
}

void KPFMaterialListGridFrame::createActions(IZKRActionContainer* actions)
{
    KPFGridFrame::createActions(actions);
    // The actions below capture this table by value, since they run long after this method has
    // returned.
    const WLXTable table = getJobService()->model().table(m_table);
    actions->add(actListImportExcel, "导入Excel", ":/HostIcons/Import.png")->setWork(this, [this] {
        QString path, sheets;
        KPFImportExcelForm::execute(getJobService(), KPFImportCatalogType::MaterialList, {}, uiService(), this, path,
                                    sheets, m_table);
        // The views are made anew whatever came of the import, as its result is not looked at
        // here.
        recreateViews();
    });
    actions->add(actListInsert, "插入", ":/HostIcons/InsertBQItem.png")->setWork(this, [this, table] {
        const WLXRecord current = currentRecord();
        const WLXRecord row = table.newRecord();
        // The new row goes below the current one: with record number 2 current it is inserted at
        // 3. Without a current row it goes to the end, which is 0 in an empty table.
        table.insert(current ? current.recNo() + 1 : table.recordCount(), row);
        getGrid()->setCurrentRecord(row);
    });
    actions->add(actListDelete, "删除", ":/HostIcons/Delete.png")->setWork(this, [this, table] {
        const WLXRecordList doomed = selectedRecords();
        // An empty selection asks nothing. The rows go in one batch, and only after the user has
        // agreed.
        if (!doomed.isEmpty() && confirm(QString("确定要删除选中的 %1 行吗？").arg(doomed.count())) == kAnswerYes)
            table.model().batchRemoveRecord(doomed);
    });
    actions->add(actListLink, "关联人材机", ":/HostIcons/Link.png")->setWork(this, [this] { linkResources(); });
    actions->add(actResetSequenceNo, "重置序号")->setWork(this, [this] { resetSequenceNo(); });
    actions->add(actExportToExcel, "导出到Excel")->setWork(this, [this] {
        const QString path =
            IKPFPrompt::current().chooseFile({KPFFileRequest::Kind::Save, "导出到Excel", {}, "xls文件(*.xls)", this});
        // An empty path means that the user chose no file; otherwise 0 from the export stands for
        // success.
        if (!path.isEmpty())
            tip(VarnelTableViewToExcel::execute(*getGrid(), path, QFileInfo(path).completeBaseName()) == 0
                    ? "导出excel成功"
                    : "导出excel失败");
    });
}

void KPFMaterialListGridFrame::createPopupMenu(IZKRMenuBar* menu)
{
    KPFGridFrame::createPopupMenu(menu);
    for (const char* action : {actListInsert, actListDelete, actListLink, actResetSequenceNo, actExportToExcel})
        menu->insertAction(action);
}

std::unique_ptr<ZKRGridEventHandler> KPFMaterialListGridFrame::createGridEventHandler()
{
    // Only the provisional list needs its prices kept in step; the other tables keep the handler
    // of the base class.
    if (m_table != ptnProvisionalResource)
        return KPFGridFrame::createGridEventHandler();
    return std::make_unique<KPFProvisionalPriceHandler>(*getJobService());
}

void KPFMaterialListGridFrame::resetSequenceNo()
{
    const WLXTable table = getJobService()->model().table(m_table);
    WLXUpdateGuard update(table.model());
    // Numbers run from 1 in the order of the table's records and replace whatever stood there:
    // three rows numbered 5, 5 and 9 become 1, 2 and 3. The guard makes one update of it.
    int number = 0;
    for (const WLXRecord& row : table.records())
        row.setAsInteger(pfnSequenceNo, ++number);
    update.commit();
}

IZKRToolBar* KPFMaterialListGridFrame::createToolBar()
{
    IZKRToolBar* toolBar = newToolBar();
    for (const char* action : {actListInsert, actListDelete, actListLink, actListImportExcel})
        toolBar->addAction(RibbonGroup::Edit, action);
    toolBar->addGroup(RibbonGroup::AddCost, zkrTr(RibbonGroup::AddCost));
    return toolBar;
}

void KPFMaterialListGridFrame::updateActions()
{
    // Deleting and linking need a current row. Inserting and importing stay available, since they
    // are how an empty list gets its first rows.
    getActionContainer()->find(actListDelete)->setEnabled(bool(currentRecord()));
    getActionContainer()->find(actListLink)->setEnabled(bool(currentRecord()));
}

void KPFMaterialListGridFrame::linkResources()
{
    const WLXRecord row = currentRecord();
    if (!row)
        return;
    auto& lists = getJobService()->service<IKPFMaterialListService>();
    // The form keeps a bare pointer to the controller. Declared first, the controller is destroyed
    // last and outlives it.
    KPFSelectFromResController controller(getJobService(), lists.linkedResources(row), getJobService()->model());
    KPFSelectFromResSummaryForm form(uiService(), getJobService()->model(), this, &controller);
    // Fills the list and ticks the linked resources; without it the dialog would open empty.
    form.initialize();
    if (!KPFCustomTitleDialog::run(form, this))
        return;
    // Only resources not linked before are passed on. With A and B linked and B and C ticked, just
    // C goes to link; unticking A does not remove its link, which is the work of the link grid's
    // own action.
    WLXRecordList added;
    for (const WLXRecord& resource : controller.getNeedFillRecords()) {
        if (!controller.current().contains(resource))
            added.add(resource);
    }
    lists.link(row, added);
}

std::vector<WLXView> KPFMaterialLinkGridFrame::createViews()
{
    const WLXRecord row = masterRecord();
    // The master row decides which table holds the links and which field points back to it, so
    // this one grid serves several lists.
    const KPFMaterialList list = KPFMaterialList::of(row);
    // An older project may keep no links for a list.
    const WLXTable links = list.isValid() ? getJobService()->model().findTable(list.links) : WLXTable();
    // Without a links table there are no views, and the grid has no rows to show.
    if (!links)
        return {};
    // Keeps only the links of the master row: for a row with id 7, those whose row field equals 7.
    return {links.createView(wlxFilter("%1 = %2", WLXName{list.rowField}, row.id()))};
}

void KPFMaterialLinkGridFrame::createActions(IZKRActionContainer* actions)
{
    KPFGridFrame::createActions(actions);
    actions->add(actListUnlink, "取消关联", ":/HostIcons/Delete.png")->setWork(this, [this] {
        const WLXRecord link = currentRecord();
        if (!link)
            return;
        // The service wants the list row and the resource, not the link record, so the link is
        // followed through ResID to its resource first.
        getJobService()->service<IKPFMaterialListService>().unlink(masterRecord(), link.masterRecord(pfnResID));
        // Built again so that the grid shows the links that remain.
        recreateViews();
    });
}

IZKRToolBar* KPFMaterialLinkGridFrame::createToolBar()
{
    IZKRToolBar* toolBar = newToolBar();
    toolBar->addAction(RibbonGroup::Edit, actListUnlink);
    return toolBar;
}

void KPFProvisionalMaterialFrame::registerFrameFactory(IZKRFrameFactories* frames)
{
    // The list takes the master place and the link group the slave place, so the link grid follows
    // the row that is current in the list.
    frames->add<KPFListGrid<ptnProvisionalResource, kProvisionalSetting>>(fnMaster);
    frames->add<KPFMaterialLinkGroup>(fnSlave);
}

void KPFMaterialForEvaluationFrame::registerFrameFactory(IZKRFrameFactories* frames)
{
    // Laid out like the provisional frame, but the list grid here is made for another table and so
    // gets no price handler.
    frames->add<KPFListGrid<ptnMaterialForEvaluation, kEvaluationSetting>>(fnMaster);
    frames->add<KPFMaterialLinkGroup>(fnSlave);
}

void KPFOSMModuleFrame::registerFrameFactory(IZKRFrameFactories* frames)
{
    frames->add<KPF13JobOSMFormMFEGridFrame>(fnMaster);
    // The slave place holds a frame of pages here, which registers the link grid itself.
    frames->add<KPFJob13OSMRelationResSlaveFrame>(fnSlaveGroup);
}

void KPFJob13OSMRelationResSlaveFrame::registerFrameFactory(IZKRFrameFactories* pages)
{
    // The same link grid as under the other lists, with another caption; it finds its links table
    // from the master row.
    pages->add<KPFMaterialLinkGridFrame>(fnMFERelationResGridFrame, "关联材料");
}

std::vector<WLXView> KPFJobAdjustResSumGridFrame::createViews()
{
    // The filter leaves out the resources not marked as referred to. Unlike the picker's
    // controller, this view counts on the field being there.
    return {getJobService()->model().table(ptnResource).createView(pfnIsRefered)};
}
