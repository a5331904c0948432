// The construction main materials: the Hefei databases list the main building materials of a unit project apart.

#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"
#include "Source/Resource/Materials/KPFDorvaMaterialPages.h"

namespace {

constexpr char ptnConstructionMainMaterial[] = "ConstructionMainMaterial";

constexpr char actSelect[] = "SelectFromResSmmary";
constexpr char actInsert[] = "Insert";
constexpr char actAdd[] = "Add";
constexpr char actDelete[] = "Delate";
constexpr char actQueryRes[] = "QueryRes";

const QStringList kCopied{pfnCode,        "Brand",       pfnDescription, "Originate",    "QualityGrade",  pfnRemark,
                          pfnSpec,        "Supplier",    pfnUnit,        "Balance",      "BalanceAmount", pfnBudgetRate,
                          "MarketAmount", pfnMarketRate, pfnCostTypeID,  "MixResTypeID", "Report",        pfnQuantity};

bool isGeneralVat(const WLXModel& model)
{
    return WLXPropTable(model.findTable(ptnOption)).asInteger(pfnTaxMethod) == int(TaxMethod::GeneralVat);
}

/// A queried resource's row: under general value-added tax the budget price is the one without tax.
void fillQueried(const WLXRecord& row, const WLXRecord& resource)
{
    KPFDorvaUtils::copyInfos(kCopied, resource, row);
    if (isGeneralVat(row.model()))
        row.setValue(pfnBudgetRate, valueOrNull(resource, pfn_BudgetPreTaxRate));
}

} // namespace

void KPFDorvaConstructionMainMaterialController::fillFromResources(const WLXModel& model,
                                                                   const WLXRecordList& resources)
{
    const WLXTable list = model.table(ptnConstructionMainMaterial);
    const bool withoutTax = isGeneralVat(model);
    WLXUpdateGuard update(model);
    for (const WLXRecord& resource : resources) {
        const WLXRecord row = list.newRecord();
        KPFDorvaUtils::copyInfos(kCopied, resource, row);
        if (withoutTax) {
            row.setValue(pfnMarketRate, resource.value(pfnMarketPreTaxRate));
            row.setValue("MarketAmount", resource.value("MarketPreTaxAmount"));
            row.setValue(pfnBudgetRate, resource.value(pfnBudgetPreTaxRate));
            row.setValue("BudgetAmount", resource.value("BudgetPreTaxAmount"));
        }
        list.append(row);
    }
    update.commit();
}

KPFDorvaConstructionMainMaterialGridFrame::~KPFDorvaConstructionMainMaterialGridFrame()
{
    // The form stands in the title frame once shown, so it must go first.
    m_controller.reset();
    m_queryResForm.reset();
    m_queryTitleFrame.reset();
}

void KPFDorvaConstructionMainMaterialGridFrame::createController()
{
    m_controller =
        std::make_unique<KPFDorvaConstructionMainMaterialController>(getJobService(), getJobService()->model());
}

WLXTable KPFDorvaConstructionMainMaterialGridFrame::list() const
{
    return getJobService()->model().table(ptnConstructionMainMaterial);
}

void KPFDorvaConstructionMainMaterialGridFrame::initialize()
{
    createController();
    KPFJobGridFrame::initialize();
}

void KPFDorvaConstructionMainMaterialGridFrame::createActions(IZKRActionContainer* actions)
{
    KPFJobGridFrame::createActions(actions);
    actions->add(actSelect, "从人材机 汇总中选择", ":/HostIcons/Link.png")->setWork(this, [this] {
        selectFromResSummary();
    });
    actions->add(actInsert, "插入", ":/HostIcons/InsertBQItem.png")->setWork(this, [this] {
        const WLXRecord current = currentRecord();
        const WLXRecord row = list().newRecord();
        list().insert(current ? current.recNo() + 1 : list().recordCount(), row);
    });
    actions->add(actAdd, "添加")->setWork(this, [this] { list().append(list().newRecord()); });
    ZKRAction* remove = actions->add(actDelete, "删除", ":/HostIcons/Delete.png");
    remove->setShortcut(QKeySequence("Delete"));
    remove->setWork(this, [this] {
        if (confirm("确认要删除当前选中行吗？") != kAnswerYes)
            return;
        if (const WLXRecordList doomed = selectedRecords(); !doomed.isEmpty())
            doomed.first().model().batchRemoveRecord(doomed);
    });
    actions->add(actQueryRes, "查找人材机库")->setWork(this, [this] { showQueryResForm(); });
}

void KPFDorvaConstructionMainMaterialGridFrame::createPopupMenu(IZKRMenuBar* menu)
{
    for (const char* action : {actInsert, actDelete, actAdd, actQueryRes})
        menu->insertAction(action);
    KPFJobGridFrame::createPopupMenu(menu);
}

void KPFDorvaConstructionMainMaterialGridFrame::showQueryResForm()
{
    if (!currentRecord())
        return;
    if (!m_queryResForm) {
        auto titleFrame = std::make_unique<KPFQueryFormTitleFrameWithOutShadow>(this);
        auto form = std::make_unique<KPFQueryResForm>(1, uiService(), false, this);
        form->setWindowFlags(form->windowFlags() & ~Qt::WindowMinimizeButtonHint);
        form->setQueryExecuter(this);
        form->initialize("KPFQueryResForm", getFrameURL());
        titleFrame->addMainForm(form.get(), {});
        titleFrame->setTitleName(form->windowTitle());
        m_queryResForm = std::move(form);
        m_queryTitleFrame = std::move(titleFrame);
    } else if (m_queryTitleFrame->isHidden()) {
        m_queryResForm->readSetting();
    }
    m_queryResForm->setDefaultLocate(getJobService()->mainNormDBID(), -1, -1);
    m_queryTitleFrame->show();
    m_queryResForm->show();
}

IZKRToolBar* KPFDorvaConstructionMainMaterialGridFrame::createToolBar()
{
    IZKRToolBar* toolBar = newToolBar();
    toolBar->addAction("VDQ_Config", actSelect);
    for (const char* action : {actInsert, actAdd, actDelete, actQueryRes})
        toolBar->addAction(RibbonGroup::Edit, action);
    return toolBar;
}

std::vector<WLXView> KPFDorvaConstructionMainMaterialGridFrame::createViews()
{
    return {list().createView()};
}

QString KPFDorvaConstructionMainMaterialGridFrame::getGridSettingFileName()
{
    return KPFInstallPathUtils::getRegionWLFPath(getJobService()->context()) +
           (isGeneralVat(getJobService()->model()) ? "Job\\Resource\\建筑主要材料表_Dorva_合肥_AVT.WLF"
                                                   : "Job\\Resource\\建筑主要材料表_Dorva_合肥.WLF");
}

void KPFDorvaConstructionMainMaterialGridFrame::selectFromResSummary()
{
    const WLXModel model = getJobService()->model();
    KPFSelectFromResController controller(getJobService(), {}, model);
    KPFSelectFromResSummaryForm form(uiService(), model, this, &controller);
    form.initialize();
    if (KPFCustomTitleDialog::run(form, this))
        m_controller->fillFromResources(model, controller.getNeedFillRecords());
}

void KPFDorvaConstructionMainMaterialGridFrame::applyQueriedResources(const WLXRecordList& resources, bool replace)
{
    const WLXRecord current = currentRecord();
    // The query form stays open while rows go: without a row to replace, a replacement does nothing.
    if (replace) {
        if (current && !resources.isEmpty())
            fillQueried(current, resources.first());
        return;
    }
    const WLXTable table = current ? current.table() : list();
    WLXUpdateGuard update(table.model());
    for (int i = 0; i < resources.count(); ++i) {
        const WLXRecord row = table.newRecord();
        fillQueried(row, resources[i]);
        table.insert(current ? current.recNo() + i : table.recordCount(), row);
    }
    update.commit();
}

void KPFDorvaConstructionMainMaterialFrame::registerFrameFactory(IZKRFrameFactories* frames)
{
    frames->insert(-1, std::make_unique<KPFDorvaConstructionMainMaterialGridFrameFactory>());
}
