/*
 * Adds the province's buttons to the fee summary and adapts its cells. customizeAction decides
 * which actions exist, customizeToolBar places just those, and updateActionState keeps the two tax
 * switches in step with the project's options. A click on a switch goes through toggle, which
 * flips the option and applies it in one transaction. The grid's event handler changes what the
 * tax line displays, locks one ratio and rounds typed ones. It relies on a cached flag that the
 * extension computes when it creates the handler and again in activeEvent.
 */
#include "Source/CostRatio/Summary/KPFDorvaSummaryGrid.h"

#include "Host/Screens/Fees/KPFFeePages.h"
#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Source/Conversion/Adjustments/KPFDorvaSPTKJForm.h"
#include "Source/CostRatio/KPFDorvaRatioRules.h"
#include "Source/CostRatio/Summary/KPFDorvaAdvancePaymentForm.h"
#include "Source/CostRatio/Summary/KPFDorvaLaborAdjustForm.h"

namespace {

constexpr char actLaborAdjust[] = "ActLaborAdjust";
constexpr char actSPTKJ[] = "ActSPTKJ";
constexpr char kSPTKJCaption[] = "现浇砼转商品砼扣减计算";
constexpr char actAdvancePayment[] = "AdvancePayment";

constexpr char kLaborAdjustGroup[] = "LaborAdjustGroup";
constexpr char kAdvancePaymentGroup[] = "VDQ_AdvancePayment";
constexpr char kExemptionGroup[] = "VDQ_ProAmount";

// Serves both as the expression that bIsZeroDLF evaluates and as the term that onQueryCellValue
// cuts out, so the test and the display speak of the same fees.
constexpr char kAfterTaxFees[] = "税后独立费_ZJF";
// Fee type of the line whose ratio onQueryEditorMode locks under Hefei templates.
constexpr int kWaterConservancyFund = 903;

/// A switch between taxed and not taxed. Its caption and icon show the state that a click produces.
struct Exemption
{
    const char* action;
    // Name of the project option; true means exempt from tax.
    const char* option;
    const char* taxCaption;
    const char* taxIcon;
    const char* exemptCaption;
    const char* exemptIcon;
    // Receives only the job, so the new state has to be in the option before the call.
    void (*apply)(const IKPFJobService*);
};

const Exemption kProvisionalSums{"ProAmount",
                                 kZLJEFeeExemptFromTax,
                                 "暂列金额 计税",
                                 ":/Icons/ProAmountTaxed.png",
                                 "暂列金额 不计税",
                                 ":/Icons/ProAmountNotTaxed.png",
                                 KPFDorvaUtils::setZLJEFeeExemptFromTax};
const Exemption kSpecialistWorks{"ProjectProRes",
                                 kZYGCZGJFeeExemptFromTax,
                                 "专业工程暂估价 计税",
                                 ":/Icons/ProjectProvisionalRes.png",
                                 "专业工程暂估价 不计税",
                                 ":/Icons/ProjectProvisionalResNotTaxed.png",
                                 KPFDorvaUtils::setZYGCZGJFeeExemptFromTax};

// Flips one exemption and brings the fees into line with it. A project whose options lack the
// field is left alone.
void toggle(const IKPFJobService* job, const Exemption& exemption)
{
    const WLXField isExempt = job->option().findField(exemption.option);
    if (!isExempt)
        return;
    // Covers both steps, so that the option and the fees computed from it are committed together.
    WLXTransactionGuard transaction(job->model());
    isExempt.setAsBoolean(!isExempt.asBoolean());
    exemption.apply(job);
    transaction.commit();
}

// One handler serves the whole grid, so each method first checks the field, and where needed the
// line's fee type, and leaves all other cells to the host.
class KPFDorvaSummaryGridFrameEventHandler : public KPFGridEventHandler
{
public:
    KPFDorvaSummaryGridFrameEventHandler(IKPFJobService* job, bool isZeroFee) : m_job(job), m_isZeroFee(isZeroFee) {}

    /// Painting a cell does not evaluate the fee again; the screen says when the data may have changed.
    void setZeroFee(bool isZeroFee) { m_isZeroFee = isZeroFee; }

    void attachGridEvent(IZKRUIService* uiService, WLXGridDataSource* dataSource) override
    {
        KPFGridEventHandler::attachGridEvent(uiService, dataSource);
        // At the front of the list this handler rounds a typed ratio before the listeners behind
        // it see the value.
        dataSource->editHideListeners().moveToFront(this);
    }

    /// The tax line does not speak of after-tax independent fees while there are none.
    void onQueryCellValue(const WLXGridCell& cell, QVariant& value, bool& handled) override
    {
        // Only the display changes: the text goes into value, while the stored expression and
        // remark keep the term. The term therefore reappears as soon as the fees are no longer
        // zero.
        const bool isBase = cell.isField(pfnBaseAmount);
        if (!(isBase || cell.isField(pfn_BaseAmountRemark)) ||
            cell.record.asInteger(pfnGrossRateTypeID) != GrossRateType::Tax ||
            m_job->context().productEdition() != ProductEdition::Full || !m_isZeroFee)
            return;
        const QString term = isBase ? kAfterTaxFees : "分部分项税后独立费合计";
        QString text = isBase ? cell.field.expression() : cell.record.asString("ShowBaseAmountRemark");
        // Takes the term out together with its minus sign, written with or without a space:
        // "A-税后独立费_ZJF" becomes "A". A text that consists of the term alone has no sign to match,
        // so the next line turns it into an empty one.
        text.remove('-' + term).remove("- " + term);
        value = text == term ? QString() : text;
        handled = true;
    }

    void onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled) override
    {
        // The lock applies to this one line under a Hefei template; elsewhere editable and handled
        // keep what the host decided.
        if (cell.isField(pfnCostRatio) && cell.record.asInteger(pfnGrossRateTypeID) == kWaterConservancyFund &&
            KPFDorvaUtils::isHeFeiJobTplName(m_job)) {
            editable = false;
            handled = true;
        }
    }

    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool&, bool&) override
    {
        // Changes the value in place and leaves accept and handled untouched, so the usual storing
        // of the edit goes on with the rounded number.
        if (cell.isField(pfnCostRatio))
            roundTypedCostRatio(m_job, value);
    }

private:
    IKPFJobService* const m_job;
    bool m_isZeroFee;
};

} // namespace

std::unique_ptr<ZKRGridEventHandler> KPFDorvaSummaryGridFrameExtension::createHandler()
{
    // The flag is computed here as well as in activeEvent, so the first painting already has a
    // valid one.
    return std::make_unique<KPFDorvaSummaryGridFrameEventHandler>(getJobService(), bIsZeroDLF(GrossRateType::Tax));
}

void KPFDorvaSummaryGridFrameExtension::activeEvent()
{
    // The cast holds because createHandler makes no other type. There may be no handler yet, in
    // which case createHandler will compute the flag itself.
    if (auto* handler = static_cast<KPFDorvaSummaryGridFrameEventHandler*>(ownHandler()))
        handler->setZeroFee(bIsZeroDLF(GrossRateType::Tax));
}

bool KPFDorvaSummaryGridFrameExtension::bIsZeroDLF(int grossRateTypeID) const
{
    const IKPFJobService* job = getJobService();
    const WLXTable summary = job ? job->model().findTable(ptnSummary) : WLXTable();
    const WLXRecord line = summary.locate(pfnGrossRateTypeID, grossRateTypeID);
    // A missing line counts as not zero, so the tax line then keeps its full text.
    return line && sameValue(line.evalExpr(kAfterTaxFees), 0);
}

// The Review edition gets the switches too, although onQueryCellValue adapts the tax line in the
// Full edition only.
bool KPFDorvaSummaryGridFrameExtension::offersTaxExemptions() const
{
    const IKPFJobService* job = getJobService();
    return KPFDorvaUtils::is2018SeriesID(job) && KPFDorvaUtils::isBQEsti(job) &&
           isOneOf(job->context().productEdition(), {ProductEdition::Full, ProductEdition::Review});
}

// The conditions for each action are tested only here; the tool bar and updateActionState look the
// action up and skip it when it is absent.
void KPFDorvaSummaryGridFrameExtension::customizeAction(IZKRActionContainer* actions)
{
    using Self = KPFDorvaSummaryGridFrameExtension;
    if (KPFDorvaUtils::isLaborAdjustEnable(getJobService()))
        actions->add(actLaborAdjust, "人工费调整", ":/Icons/LaborAdjust.png")->setWork(this, &Self::onActLaborAdjust);
    if (KPFDorvaUtils::isSPTKJEnable(getJobService()))
        actions->add(actSPTKJ, kSPTKJCaption, ":/Icons/SPTKJ.png")->setWork(this, &Self::onActSPTKJ);
    if (KPFDorvaUtils::isNeedAdvancePayment(getJobService()))
        actions->add(actAdvancePayment, "工程预付款", ":/Icons/AdvancePayment.png")
            ->setWork(this, &Self::onAdvancePayment);
    if (offersTaxExemptions()) {
        // Added without a caption, because caption, icon and hint depend on the option and are set
        // in updateActionState.
        actions->add(kProvisionalSums.action, {})->setWork(this, &Self::onActProAmountNotTaxed);
        actions->add(kSpecialistWorks.action, {})->setWork(this, &Self::onActProjectProResNotTaxed);
    }
}

void KPFDorvaSummaryGridFrameExtension::customizeToolBar(IZKRToolBar* toolBar)
{
    toolBar->setGroupVisible(RibbonGroup::AddCost, false);

    // Each group follows the one before it, the first the host's tools.
    const char* previous = RibbonGroup::Tool;
    // Relies on customizeAction having run, since it looks the action up. A missing action returns
    // before previous is changed, so no gap arises: with only the advance payment present, its
    // group comes directly after the host's tools; with one labour action as well, it comes after
    // the labour group.
    const auto place = [&](const char* group, const char* caption, const char* action) {
        if (!toolBar->getActionContainer()->find(action))
            return;
        toolBar->addGroup(group, caption);
        toolBar->addAction(group, action);
        toolBar->moveGroup(group, std::exchange(previous, group));
    };
    place(kLaborAdjustGroup, kSPTKJCaption, actSPTKJ);
    place(kLaborAdjustGroup, "人工费调整", actLaborAdjust);
    // Without the host's tools group the bar still gets the labour group, but not those for
    // advance payment and exemptions.
    if (!toolBar->hasGroup(RibbonGroup::Tool))
        return;
    place(kAdvancePaymentGroup, "工程预付款", actAdvancePayment);
    place(kExemptionGroup, "暂列金额", kProvisionalSums.action);
    place(kExemptionGroup, "暂列金额", kSpecialistWorks.action);
}

void KPFDorvaSummaryGridFrameExtension::updateActionState(IZKRActionContainer* actions)
{
    for (const Exemption& exemption : {kProvisionalSums, kSpecialistWorks}) {
        ZKRAction* action = actions->find(exemption.action);
        if (!action)
            continue;
        // An exempt project offers to tax: with the option true, the first switch reads "暂列金额 计税".
        const bool isExempt = getJobService()->option().asBoolean(exemption.option);
        action->setCaption(isExempt ? exemption.taxCaption : exemption.exemptCaption);
        action->setIcon(isExempt ? exemption.taxIcon : exemption.exemptIcon);
        action->setHint(action->getCaption());
    }
}

void KPFDorvaSummaryGridFrameExtension::onActLaborAdjust()
{
    KPFDorvaLaborAdjustForm::execute(nullptr, uiService(), getJobService());
    getJobService()->logOperation("人工费调整");
}

void KPFDorvaSummaryGridFrameExtension::onActSPTKJ()
{
    KPFDorvaSPTKJForm::execute(nullptr, uiService(), getJobService());
    getJobService()->logOperation(kSPTKJCaption);
}

void KPFDorvaSummaryGridFrameExtension::onAdvancePayment()
{
    showAdvancePaymentDialog(getFrame(), uiService(), getJobService());
}

// setWork is given a member without arguments, so each switch has its own method to supply its
// Exemption.
void KPFDorvaSummaryGridFrameExtension::onActProAmountNotTaxed()
{
    toggle(getJobService(), kProvisionalSums);
}

void KPFDorvaSummaryGridFrameExtension::onActProjectProResNotTaxed()
{
    toggle(getJobService(), kSpecialistWorks);
}
