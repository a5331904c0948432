// The mortar and concrete conversions, the steel adjustment and the formwork link.

#include "Host/Base/KPFUserActionLog.h"
#include "Source/Conversion/Adjustments/KPFDorvaAdjustSteelDialog.h"
#include "Source/Conversion/Concrete/KPFDorvaConcreteConvertForms.h"
#include "Source/Conversion/Formwork/KPFDorvaFormboardLinkForm.h"
#include "Source/Conversion/Mortar/KPFDorvaMortarConvForms.h"
#include "Source/Job/KPFDorvaFBFXGridFrameExtension.h"

namespace {

using Utils = KPFDorvaUtils;
using Extension = KPFDorvaFBFXGridFrameExtension;

constexpr char actConcreteConv[] = "ConcreteConv";
constexpr char actMortarConv[] = "MortarConv";
constexpr char actCityMortarConv[] = "VDQ_ActMortarConv";
constexpr char actHefeiMortarConv[] = "VDQ_ActMortarConv_HF";
constexpr char actChuzhouMortarConv[] = "VDQ_ActMortarConv_CZ";
constexpr char kCityMortarIcon[] = ":/Icons/MortarConv1.png";

// Where the user's settings keep the entries of the 2009 mortar dialog.
constexpr char kConversionSection[] = "Conversion";
constexpr char k09MortarInputs[] = "MortarInputs2009";

bool isHefei2000(const IKPFJobService* job)
{
    return Utils::is2000SeriesAndNormEsti(job) && Utils::is2000MortarConvNormID_HF(job);
}

template<class BQForm, class NormForm>
void executeByPricing(const Extension& extension)
{
    const bool isBQPriced = extension.getService()->pricingMode() == PricingMode::BQ;
    (isBQPriced ? BQForm::execute : NormForm::execute)(extension.getFrame(), extension.uiService());
}

} // namespace

void Extension::createConversionActions(IZKRActionContainer* actions)
{
    const bool is2018 = Utils::is2018SeriesIDOr2019BQEsti(m_job);
    if (is2018)
        actions->add(actConcreteConv, "混凝土 换算", ":/Icons/ConcreteConv.png")
            ->setWork(this, &Extension::onConcreteConv);

    if (is2018 || Utils::is2009SeriesID(m_job)) {
        actions->add(actMortarConv, "砂浆换算", ":/Icons/MortarConv.png")->setWork(this, &Extension::onMortarConv);
    } else if (Utils::is2006NormDBJZGC(m_job) || Utils::is2006NormDBZSZX(m_job)) {
        ZKRAction* cityAction = actions->add(actCityMortarConv, "砂浆换算", kCityMortarIcon);
        // The province's template serves both cities.
        if (Utils::isDorvaJobTplName(m_job)) {
            actions->add(actHefeiMortarConv, "砂浆换算(合肥)")->setWork(this, &Extension::onMortarConv_HF);
            actions->add(actChuzhouMortarConv, "砂浆换算(滁州)")->setWork(this, &Extension::onMortarConv_CZ);
        } else {
            cityAction->setWork(this, &Extension::onMortarConv_HF);
        }
    } else if (isHefei2000(m_job)) {
        actions->add(actHefeiMortarConv, "砂浆换算(合肥)", kCityMortarIcon)->setWork(this, &Extension::onMortarConv_HF);
    }

    if (Utils::is2000SeriesAndNormEsti(m_job))
        actions->add(actAdjustTheSteel, "钢筋调整")->setWork(this, &Extension::onAdjustTheSteel);
}

void Extension::placeConversionActions(IZKRToolBar* toolBar)
{
    const IZKRActionContainer& actions = *toolBar->getActionContainer();
    if (actions.find(actCityMortarConv)) {
        const ZKRAction* neighbour = actions.find("VDQ_AddExtraExpenseAction");
        toolBar->addAction(RibbonGroup::RegionPlugin, actCityMortarConv, ZKRButtonKind::Large,
                           neighbour ? neighbour->getCaption() : QString());
        toolBar->addMenuEntry(actCityMortarConv, actHefeiMortarConv);
        toolBar->addMenuEntry(actCityMortarConv, actChuzhouMortarConv);
    } else if (actions.find(actConcreteConv)) {
        toolBar->addAction(RibbonGroup::RegionPlugin, actConcreteConv);
        if (Utils::isNew2018SeriesID(m_job->mainNormDBID()))
            toolBar->addAction(RibbonGroup::RegionPlugin, actMortarConv);
    } else {
        toolBar->addAction(RibbonGroup::RegionPlugin, isHefei2000(m_job) ? actHefeiMortarConv : actMortarConv);
    }
}

void Extension::onMortarConv()
{
    if (Utils::is2009SeriesID(m_job)) {
        // What the user last confirmed is offered again, also after a restart.
        KPFSettings& settings = m_job->context().settings();
        QStringList inputs = settings.value(kConversionSection, k09MortarInputs).toStringList();
        KPFDorva09MortarConvForm::execute(&inputs, getFrame(), uiService());
        settings.setValue(kConversionSection, k09MortarInputs, inputs);
    } else if (!Utils::isOldNormDBSelect(m_job->model())) {
        if (Utils::isOnly2018SeriesID(m_job))
            executeByPricing<KPFDorva18NewMortarConvForm, KPFDorva18NewNormMortarConvForm>(*this);
    } else if (Utils::is2021SeriesID(m_job)) {
        executeByPricing<KPFDorva21MortarConvForm, KPFDorva21NormMortarConvForm>(*this);
    } else if (m_job->mainNormDBID() == NormDB::Prefabricated2018) {
        executeByPricing<KPFDorva18ZPSMortarConvForm, KPFDorva18ZPSNormMortarConvForm>(*this);
    } else {
        executeByPricing<KPFDorva18MortarConvForm, KPFDorva18NormMortarConvForm>(*this);
    }
}

void Extension::onMortarConv_HF()
{
    (isHefei2000(m_job) ? KPFDorva00NormMortarConvForm::execute : KPFDorva06MortarConvForm::execute)(getFrame(),
                                                                                                     uiService());
}

void Extension::onMortarConv_CZ()
{
    KPFDorva06MortarConvForm_CZ::execute(getFrame(), uiService());
}

void Extension::onConcreteConv()
{
    executeByPricing<KPFDorva18ConcreteConvertForm, KPFDorva18NormConcreteConvertForm>(*this);
}

void Extension::onAdjustTheSteel()
{
    KPFDorvaAdjustSteelDialog dialog(nullptr, uiService());
    KPFCustomTitleDialog::run(dialog, getFrame());
}

void Extension::placeFormboardLink(IZKRToolBar* toolBar)
{
    ZKRAction* link = toolBar->getActionContainer()->find(actFormboardLink);
    if (!link)
        return;
    const bool is2018 = Utils::is2018SeriesIDOr2019BQEsti(m_job);
    if (!isStandardEsti() && Utils::isFormboardLinkVisible(m_job)) {
        link->setCaption("提取模板 项目");
        if (is2018 || Utils::is2009SeriesID(m_job)) {
            toolBar->addAction(RibbonGroup::RegionPlugin, actFormboardLink);
        } else if (const ZKRAction* other = toolBar->getActionContainer()->find(actBQOther)) {
            const ZKRAction* fourth = other->entries().value(3);
            toolBar->addMenuEntry(actBQOther, actFormboardLink, fourth ? fourth->getCaption() : QString());
        }
    }
    if (is2018) {
        link->setWork(this, &Extension::showConcreteLinkForm);
    } else if (Utils::is2006SeriesID(m_job)) {
        link->setIcon({});
        link->setCaption("提取模板/钢筋子目");
    }
    if (Utils::is2000SeriesAndNormEsti(m_job))
        link->setVisible(false);
}

void Extension::showConcreteLinkForm()
{
    const QDateTime start = QDateTime::currentDateTime();
    KPFUserActionLogUtils::dologAction(start, start, "KPFBQGridFrame|ConcreteLinkClicked");
    if (!KPFDorvaFormboardLinkForm::execute(uiService(), m_job, getFrame()))
        return;
    m_job->logOperation(m_job->fileKind() == FileKind::BillOfQuantities ? "提取模板项目" : "提取模板子目");
    KPFUserActionLogUtils::dologAction(start, QDateTime::currentDateTime(), "KPFBQGridFrame|ConcreteLinkDone");
}
