/*
 * Chooses the material pages a job shows and supplies the grids, cell handlers and dialogs for
 * grade differences and adjustable evaluation materials. The adjustable list holds only resource
 * ids; amounts and risk factors stay on the resource records, which the grid shows through a view
 * filtered by that list. Both ways of filling it, stored rules and a choice by hand, end in
 * applyAdjustableEvaluationMaterials, which replaces the list in one update. The rules live in a
 * parameter table that the dialog writes and the selection reads back, so the dialog must be
 * accepted before the selection runs. A choice by hand then switches the rules off.
 */
#include "Source/Resource/Materials/KPFDorvaMaterialPages.h"

#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Host/Screens/Job/KPFJobWindow.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Source/Entry/Common/KPFDorvaNormDBs.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"
#include "Source/Resource/KPFDorvaPriceRules.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSet>

namespace {

using Utils = KPFDorvaUtils;
using Columns = KPFBaseGridSettingUtils;

constexpr char kSiteBalanceTable[] = "FBFX:ResConvBalance";
constexpr char kKind[] = "类别";
constexpr char CT_TONG[] = "砼";
constexpr char CT_JIANG[] = "浆";

constexpr char ptnAdjustable[] = "AdjustableEvaluationMaterial";
constexpr char ptnAdjustableParam[] = "AdjustableEvaluationMaterialParam";
constexpr char pfnRiskFactor[] = "AdjustableEvaluationMaterialRiskFactor";

// Returns the new factory as an owning base pointer, the form in which the insert calls below hand
// pages over.
template<class Factory>
std::unique_ptr<IZKRFrameFactory> page()
{
    return std::make_unique<Factory>();
}

// A job without a bid, or no job at all, gives false. Both the interface standard and the owner
// role must match, so a bid of the same standard in another role gets no adjustable materials
// page.
bool hasNewInterface2021OwnerCopy(const IKPFJobService* job)
{
    const IKPFBidService* bid = job ? job->bid() : nullptr;
    return bid && sameText(bid->interfaceStandard(), c_s18NewInterface2021) && bid->productRole() == ProductRole::Owner;
}

// Turns the stored kind number into its text: 1 shows as 砼 and 3 as 浆. Other numbers return before
// handled is set, so the value stays as it came.
class KPFDorvaSiteBalanceGridEventHandler : public KPFGridEventHandler
{
public:
    void onQueryCellValue(const WLXGridCell& cell, QVariant& value, bool& handled) override
    {
        if (!cell.isColumn(kKind))
            return;
        if (value.toInt() == 1)
            value = CT_TONG;
        else if (value.toInt() == 3)
            value = CT_JIANG;
        else
            return;
        handled = true;
    }
};

// Formats and edits the adjustable list. The risk factor is its one editable column, and three
// forms of it must agree: shown with a sign, edited as a bare number, stored as a float.
class KPFDorvaAdjustableEvaluationMaterialEventHandler : public KPFGridEventHandler
{
public:
    void onQueryCellValue(const WLXGridCell& cell, QVariant& value, bool& handled) override
    {
        if (!cell.record)
            return;
        if (cell.isField(pfnCostTypeID)) {
            static const QStringList names{"", "人工", "材料", "机械", "设备", "主材"};
            // The cost type is the index into the names, so 1 gives 人工 and 5 gives 主材. An index
            // outside the list, such as 9, falls back to 材料, while 0 gives an empty text.
            value = names.value(cell.record.asInteger(pfnCostTypeID), "材料");
            handled = true;
        } else if (cell.isField(pfnRiskFactor) && !cell.record.isNull(pfnRiskFactor)) {
            value = "±" + floatToStr(cell.record.asFloat(pfnRiskFactor));
            handled = true;
        }
    }
    void onGetEditText(const WLXGridCell& cell, QVariant& value, bool& handled) override
    {
        if ((handled = cell.isField(pfnRiskFactor)))
            value = cell.record.isNull(pfnRiskFactor) ? QString() : floatToStr(cell.record.asFloat(pfnRiskFactor));
    }
    void onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled) override
    {
        editable = cell.isField(pfnRiskFactor);
        // Set for every column, so this answer also makes all the other columns read-only.
        handled = true;
    }
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool&, bool& handled) override
    {
        if (!cell.isField(pfnRiskFactor))
            return;
        // Claimed before the check, so a rejected text is handled here too and the stored factor
        // stays unchanged.
        handled = true;
        bool ok = false;
        const double risk = trim(value.toString()).toDouble(&ok);
        // Both ends count as valid: 0, 5.5 and 100 are stored, 100.5 is not. An empty text fails
        // the conversion, so a factor cannot be cleared by emptying the cell.
        if (ok && risk >= 0 && risk <= 100)
            cell.record.setAsFloat(pfnRiskFactor, risk);
        else
            TXRBMessageBox::tip("请输入正确风险幅度范围数值0-100");
    }
};

} // namespace

// The page list ----------------------------------------------------------------------------------------------------

void KPFDorvaResSumGroupFrameExtension::customFrameFactory(IZKRFrameFactories* factories)
{
    const IKPFJobService* job = getJobService();
    // Without a job, or in a standard estimate, the list of pages stays exactly as the host built
    // it.
    if (!job || job->jobMode() == JobMode::StandardEsti)
        return;
    if (Utils::is2006SeriesID(job)) {
        // The host's own provisional and evaluation pages would otherwise stand twice under one name.
        factories->remove(fnProvisionalMaterialModuleFrame);
        factories->remove(fnMaterialForEvaluationModuleFrame);
        // Searched for after the two removals above, since they can shift the positions. If no
        // owner-supplied page is found this stays 0, and the two pages inserted here go to the
        // front.
        int at = 0;
        bool found = false;
        for (int i = factories->count() - 1; i >= 0 && !found; --i) {
            if ((found = sameText(factories->at(i).getFrameInfo().name, fnOSMModuleFrame)))
                at = i;
        }
        // Only the host's owner-supplied page gives way; without one, nothing else is taken out.
        if (found)
            factories->removeAt(at);
        // Both inserts use the same position, so the one made second ends up first. With the
        // host's page at 4, the owner-supplied page goes to 4 and is then pushed to 5 by the
        // provisional page.
        factories->insert(at, page<KPFDorva13MaterialForEvaluationFrameFactory>());
        factories->insert(at, page<KPFProvisionalMaterialFrameFactory>());
        factories->insert(-1, page<KPFMaterialForEvaluationFrameFactory>());
    }
    // These conditions do not exclude each other: the Hefei building database gets both the
    // construction main materials and the grade differences.
    const int normDB = job->mainNormDBID();
    if (normDB == NormDB::Building2000 || normDB == NormDB::HefeiBuilding2000)
        factories->insert(-1, page<KPFDorvaConstructionMainMaterialFrameFactory>());
    if (normDB == NormDB::HefeiDecoration2000 || normDB == NormDB::HefeiBuilding2000)
        factories->insert(-1, page<KPFDorvaSiteBalanceFrameFactory>());
    if (hasNewInterface2021OwnerCopy(job))
        factories->insert(-1, page<KPFDorvaAdjustableEvaluationMaterialFrameFactory>());
}

void KPFDorva13MaterialForEvaluationFrame::registerFrameFactory(IZKRFrameFactories* frames)
{
    frames->add<KPF13JobOSMFormMFEGridFrame>(fnMaster);
    if (getJobService()->pricingMode() == PricingMode::BQ)
        frames->insert(-1, page<KPFDorva13MFESlaveGroupFrameFactory>());
}

void KPFDorva13MFESlaveGroupFrame::registerFrameFactory(IZKRFrameFactories* pages)
{
    pages->add<KPFJob13OSMRelationResSlaveFrame>(fnJobOSMRelationResSlaveFrame, "关联材料");
    pages->add<KPF13MFEDetailResourceSlaveFrame>(fnMFEDetailResourceSlaveFrame, "甲供材料关联明细");
}

// Grade differences ------------------------------------------------------------------------------------------------

void KPFDorvaSiteBalanceFrame::registerFrameFactory(IZKRFrameFactories* frames)
{
    frames->insert(-1, page<KPFDorvaSiteBalanceGridFrameFactory>());
}

// A model without the balance table yields no views instead of an error, which is why the table is
// looked up with findTable and tested.
std::vector<WLXView> KPFDorvaSiteBalanceGridFrame::createViews()
{
    const WLXTable balances = getJobService()->model().findTable(kSiteBalanceTable);
    return balances ? std::vector<WLXView>{balances.createView()} : std::vector<WLXView>{};
}

QString KPFDorvaSiteBalanceGridFrame::getGridSettingFileName()
{
    return KPFInstallPathUtils::getRegionWLFPath(getJobService()->context()) + "Job\\Resource\\现浇等级差.WLF";
}

std::unique_ptr<ZKRGridEventHandler> KPFDorvaSiteBalanceGridFrame::createGridEventHandler()
{
    return std::make_unique<KPFDorvaSiteBalanceGridEventHandler>();
}

// Adjustable evaluation materials ----------------------------------------------------------------------------------

void autoSetAdjustableEvaluationMaterials(IKPFService* service, const WLXModel& model, const WLXTable& params)
{
    if (!service || !model || !params)
        return;
    // One selected rule is enough to start, and the selection then evaluates all the rules itself,
    // hence the return after the first hit. With no rule selected the current list is left alone,
    // not emptied.
    for (const WLXRecord& rule : params.records()) {
        if (rule.asBoolean("Selected")) {
            applyAdjustableEvaluationMaterials(model,
                                               selectAdjustableEvaluationMaterialResources(service, model, params));
            return;
        }
    }
}

// Filters and sorts the resource summary once, then lets each selected rule pick from that same
// order. It only reads; the caller passes the result to applyAdjustableEvaluationMaterials.
WLXRecordList selectAdjustableEvaluationMaterialResources(IKPFService* service, const WLXModel& model,
                                                          const WLXTable& params)
{
    const WLXPropTable option = service->option();
    QString filter = "(CostTypeID in [1,2,3]) and (not (Code in ['QTRGF', 'QTCLF', 'QTJXF', 'RGFTZ', 'CLFTZ', "
                     "'JXFTZ', 'ZCFTZ', 'SBFTZ']))";
    if (option.asBoolean("ConcreteListDetail"))
        filter += " and (MixResTypeID <> 1) and (MixResTypeID <> 3) and (MixResTypeID <> 5)";
    if (option.asBoolean("HideDeltaUsage")) {
        // A job marks its system delta resources with a field, so the filter tests that. For any
        // other service they are recognised by their codes.
        if (dynamic_cast<IKPFJobService*>(service))
            filter += QString("and (not (%1 = True))").arg("IsSysDeltaRes");
        else
            filter += " and (not (Code in ['SBFBC', 'ZCFBC', 'JXFBC', 'CLFBC', 'RGFBC', 'QTFBC', 'GLFBC', 'LRBC']))";
    }
    // Resources without quantity are left out, in line with the grid's view, which would not show
    // them even if they were listed.
    filter += "and (Quantity <> 0)";
    // Largest market amount first; equal amounts keep the summary's order.
    const WLXRecordList found = model.table(ptnResource).createRecordList(filter);
    std::vector<WLXRecord> view(found.begin(), found.end());
    std::stable_sort(view.begin(), view.end(), [](const WLXRecord& a, const WLXRecord& b) {
        return a.asFloat("MarketAmount") > b.asFloat("MarketAmount");
    });

    WLXRecordList chosen;
    for (const WLXRecord& rule : params.records()) {
        if (!rule.asBoolean("Selected"))
            continue;
        const int style = rule.asInteger("QueryStyle");
        if (style == 1) {
            // The parameter is stored as a float and its fraction is cut off. Zero takes nothing,
            // and a number above the count of matching resources takes them all.
            const int most = int(rule.asFloat("Parameter"));
            int taken = 0;
            for (const WLXRecord& resource : view) {
                if (taken >= most)
                    break;
                const CostType type = resource.as<CostType>(pfnCostTypeID);
                // Labour and machines are passed over without using up the quota. With a limit of
                // 2 and amounts of labour 900, material 500, machine 400, material 300 and
                // material 100, the materials at 500 and 300 are taken.
                if (type != CostType::Labor && type != CostType::Machine) {
                    chosen.add(resource);
                    ++taken;
                }
            }
        } else if (style == 2) {
            // No limit applies here: all labour is taken, and of the machines only those measured
            // in 工日, which count as machine labour. The first style skips both kinds, so the two
            // styles cannot pick the same resource.
            for (const WLXRecord& resource : view) {
                const CostType type = resource.as<CostType>(pfnCostTypeID);
                if (type == CostType::Labor ||
                    (type == CostType::Machine && sameText(resource.asString(pfnUnit), "工日")))
                    chosen.add(resource);
            }
        }
    }
    return chosen;
}

// An empty record list is valid and leaves the list empty, as happens when a rule is selected but
// matches nothing.
void applyAdjustableEvaluationMaterials(const WLXModel& model, const WLXRecordList& records)
{
    if (!model)
        return;
    const WLXTable list = model.table(ptnAdjustable);
    // Cleared inside the update, so that a failure gives the old list back.
    WLXUpdateGuard update(model);
    list.clear();
    QSet<int> listed;
    for (const WLXRecord& resource : records) {
        // Keeps one row per resource, even if the records name the same one twice.
        if (listed.contains(resource.id()))
            continue;
        listed.insert(resource.id());
        // Only a missing factor gets the default of 5. The factor belongs to the resource and not
        // to the list row, so a value typed earlier survives clearing and refilling the list.
        if (resource.isNull(pfnRiskFactor))
            resource.setAsFloat(pfnRiskFactor, 5);
        list.appendNew({{pfnResID, resource.id()}});
    }
    update.commit();
}

// Only the ticks are removed. The parameter keeps its number, so the dialog offers the same count
// next time.
void clearAutoSetSelection(const WLXTable& params)
{
    for (const WLXRecord& rule : params.records())
        rule.setAsBoolean("Selected", false);
}

void KPFDorvaAdjustableEvaluationMaterialFrame::registerFrameFactory(IZKRFrameFactories* frames)
{
    frames->insert(-1, page<KPFDorvaJobAdjustableEvaluationMaterialGridFrameFactory>());
}

// The grid's event handler was given a raw pointer to the handler owned here, so it must be taken
// off before the member frees it.
KPFDorvaAdjustableEvaluationMaterialGridFrame::~KPFDorvaAdjustableEvaluationMaterialGridFrame()
{
    if (m_riskFactorHandler && getEventHandler())
        getEventHandler()->removeHandler(m_riskFactorHandler.get());
}

void KPFDorvaAdjustableEvaluationMaterialGridFrame::initialize()
{
    KPFMainMaterialGridFrame::initialize();
    // Keeps a repeated initialisation from registering a second handler.
    if (!m_riskFactorHandler) {
        m_riskFactorHandler = std::make_unique<KPFDorvaAdjustableEvaluationMaterialEventHandler>();
        getEventHandler()->addHandler(m_riskFactorHandler.get());
    }
    getActionContainer()->find(actAutoSet)->setCaption("自动设置 调差材料");
    getActionContainer()->find(actReapplyAutoSet)->setCaption("自动设置调差材料");
}

std::vector<WLXView> KPFDorvaAdjustableEvaluationMaterialGridFrame::createViews()
{
    const WLXModel model = getCurrentModel();
    if (!model)
        return KPFMainMaterialGridFrame::createViews();
    // The rows are resources, not list entries: a resource appears if the list has at least one
    // row with its id. Edits therefore go straight to the resource. The view is kept because
    // selectFromResSummary reads the current choice from it.
    m_view = model.table(ptnResource)
                 .createView(QString("(%1.%2[%3=?%4].Count > 0) and (Quantity <> 0)")
                                 .arg(ptnAdjustable, "AdjustableEvaluationMaterialID", pfnResID, pfnResID));
    return {m_view};
}

QString KPFDorvaAdjustableEvaluationMaterialGridFrame::getGridSettingFileName()
{
    const QString name = Utils::isAVTTaxMethod(getService()) ? "Job_AdjustableEvaluationMaterial_Editor_AVT.WLF"
                                                             : "Job_AdjustableEvaluationMaterial_Editor.WLF";
    const QString path = KPFInstallPathUtils::getRegionWLFPath(getService()->context()) + "/Job/Resource/" + name;
    // A region without its own layout file falls back to the layout of the main materials grid.
    return fileExists(path) ? path : KPFMainMaterialGridFrame::getGridSettingFileName();
}

void KPFDorvaAdjustableEvaluationMaterialGridFrame::autoSetWithDialog(bool show)
{
    if (!show)
        return;
    const WLXTable params = getCurrentModel().table(ptnAdjustableParam);
    KPFDorvaAdjustableEvaluationMaterialAutoSetForm form(this, uiService(), params);
    // The form writes the rules into params when accepted, so the selection that follows already
    // sees the new ticks and count. Cancelling changes neither the rules nor the list.
    if (KPFCustomTitleDialog::run(form, this))
        runShowingErrors([&] { autoSetAdjustableEvaluationMaterials(getService(), getCurrentModel(), params); });
}

// Runs the stored rules again without asking, for instance after quantities or amounts have
// changed. After a choice by hand no rule is selected, so this leaves the list as it is.
void KPFDorvaAdjustableEvaluationMaterialGridFrame::reapplyAutoSet()
{
    runShowingErrors([&] {
        autoSetAdjustableEvaluationMaterials(getService(), getCurrentModel(),
                                             getCurrentModel().table(ptnAdjustableParam));
    });
}

void KPFDorvaAdjustableEvaluationMaterialGridFrame::selectFromResSummary()
{
    WLXRecordList current;
    for (const WLXRecord& resource : m_view.records())
        current.add(resource);
    // Declared before the form, which holds a pointer to it, so that the form is destroyed first.
    KPFSelectFromResController controller(getService(), current, getCurrentModel());
    controller.setParentTabName("KPFMainMaterialGridFrame");
    KPFDorvaSelectFromResSummaryForm form(uiService(), getCurrentModel(), this, &controller);
    form.initialize();
    if (!KPFCustomTitleDialog::run(form, this))
        return;
    // The rules are switched off only once the hand-made list stands.
    runShowingErrors([&] {
        applyAdjustableEvaluationMaterials(getCurrentModel(), controller.getNeedFillRecords());
        clearAutoSetSelection(getCurrentModel().table(ptnAdjustableParam));
    });
}

void KPFDorvaJobAdjustableEvaluationMaterialGridFrame::showNormItem()
{
    auto* window = dynamic_cast<KPFJobWindow*>(uiService());
    const WLXRecord current = currentRecord();
    // Does nothing outside a job window or without a current row.
    if (!window || !current)
        return;
    // The current row is a resource, so its id is looked up in the list first. A resource that is
    // no longer listed gives a null record, and no norm items are shown.
    const WLXRecord listed =
        getCurrentModel().table(ptnAdjustable).locateEx(wlxFilter("%1=%2", WLXName{pfnResID}, current.id()));
    const WLXRecord resource =
        listed ? getCurrentModel().table(ptnResource).locate(pfnResID, listed.asInteger(pfnResID)) : WLXRecord();
    if (resource)
        window->showNormItem(resource.id(), 0, getFrameURL() + "|ShowNormItem");
}

namespace {

/// Only labour, materials and machines have prices that may be adjusted.
void showAdjustableKinds(KPFSelectFromResSummaryForm& form)
{
    for (const auto& [kind, shown] : {std::pair{CostType::Labor, true},
                                      {CostType::Material, true},
                                      {CostType::Machine, true},
                                      {CostType::PrimaryMaterial, false},
                                      {CostType::Equipment, false}})
        form.kindBox(kind)->setChecked(shown);
    form.onChkAllClick();
}

} // namespace

void KPFDorvaSelectFromResSummaryForm::initialize()
{
    // The base sets up the form first, so that the ticks made afterwards are the ones that stand.
    KPFSelectFromResSummaryForm::initialize();
    showAdjustableKinds(*this);
}

void KPFDorvaBidSelectFromResSummaryForm::initialize()
{
    KPFBidSelectFromResSummaryForm::initialize();
    showAdjustableKinds(*this);
}

// The count starts at 5 and both boxes unticked; these values remain if the parameter table has no
// row for the rule concerned.
KPFDorvaAdjustableEvaluationMaterialAutoSetForm::KPFDorvaAdjustableEvaluationMaterialAutoSetForm(
    QWidget* parent, IZKRUIService* uiService, const WLXTable& params)
    : ZKRDialog(parent, uiService), m_params(params), m_byAmount(new QCheckBox("方式一：")),
      m_byLabour(new QCheckBox("方式二：")), m_count(new QLineEdit("5"))
{
    setWindowTitle("自动设置可调差评审材料");
    resize(380, 180);
    auto* group = new QGroupBox("设置方式");
    auto* rows = new QVBoxLayout(group);
    rows->setSpacing(15);
    auto* first = new QHBoxLayout;
    first->addSpacing(11);
    first->addWidget(m_byAmount);
    first->addWidget(new QLabel("取材料价值前"));
    m_count->setFixedWidth(80);
    m_count->setMinimumHeight(24);
    // The upper bound is the largest 32-bit int, so an accepted number fits the toInt conversion
    // in accept.
    m_count->setValidator(new QIntValidator(0, 2147483647, m_count));
    first->addWidget(m_count);
    first->addWidget(new QLabel("的材料"));
    first->addStretch();
    auto* second = new QHBoxLayout;
    second->addSpacing(11);
    second->addWidget(m_byLabour);
    second->addWidget(new QLabel("取人工和机械人工"));
    second->addStretch();
    // Adding the rows to the group's layout gives their widgets a parent, and the group in turn
    // goes to the dialog, so Qt deletes them all with it.
    rows->addLayout(first);
    rows->addLayout(second);
    rows->addStretch();
    mainLayout()->insertWidget(0, group);
    if (const WLXRecord rule = m_params.locate("QueryStyle", 1)) {
        m_count->setText(intToStr(int(rule.asFloat("Parameter"))));
        m_byAmount->setChecked(rule.asBoolean("Selected"));
    }
    if (const WLXRecord rule = m_params.locate("QueryStyle", 2))
        m_byLabour->setChecked(rule.asBoolean("Selected"));
}

void KPFDorvaAdjustableEvaluationMaterialAutoSetForm::accept()
{
    // An emptied field converts to 0, which makes the first rule take no materials.
    const int count = m_count->text().toInt();
    // Only existing rule rows are updated; none is created for a missing style. The count is saved
    // even when its box is unticked, so it is there when the rule is switched on again.
    if (const WLXRecord rule = m_params.locate("QueryStyle", 1)) {
        rule.setAsBoolean("Selected", m_byAmount->isChecked());
        rule.setAsFloat("Parameter", fRound(count, 2));
    }
    if (const WLXRecord rule = m_params.locate("QueryStyle", 2))
        rule.setAsBoolean("Selected", m_byLabour->isChecked());
    // Comes last, so that the rules are already stored when the dialog closes and
    // autoSetWithDialog goes on to read them.
    ZKRDialog::accept();
}
