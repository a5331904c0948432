#pragma once

#include "Host/Features/Materials/KPFMaterialListService.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Host/Screens/Query/KPFQueryForms.h"
#include "Host/Screens/Resources/KPFMaterialPages.h"
#include "Host/UI/ZKRFrameExtension.h"
#include "Source/Entry/Common/KPFDorvaFeaturePlugin.h"

/// Which pages the resource summary shows: the 2006 series has pages of its own for owner-supplied materials, some
/// norm databases list construction main materials or grade differences, and the 2021 interface adjustable materials.
class KPF_DORVA_EXPORT KPFDorvaResSumGroupFrameExtension : public KPFGridFrameExtension
{
public:
    using KPFGridFrameExtension::KPFGridFrameExtension;

    void customFrameFactory(IZKRFrameFactories* factories) override;
};

/// The 2006 series' owner-supplied page: the list and, in BQ pricing, its links.
class KPF_DORVA_EXPORT KPFDorva13MaterialForEvaluationFrame : public KPFModuleFrame
{
protected:
    void registerFrameFactory(IZKRFrameFactories* frames) override;
};

class KPF_DORVA_EXPORT KPFDorva13MFESlaveGroupFrame : public KPFGroupFrame
{
protected:
    void registerFrameFactory(IZKRFrameFactories* pages) override;
};

/// Cast-in-place grade differences: what replacing a site-mixed material by another costs.
class KPF_DORVA_EXPORT KPFDorvaSiteBalanceFrame : public KPFModuleFrame
{
protected:
    void registerFrameFactory(IZKRFrameFactories* frames) override;
};

class KPF_DORVA_EXPORT KPFDorvaSiteBalanceGridFrame : public KPFJobGridFrame
{
protected:
    IZKRToolBar* createToolBar() override { return nullptr; }
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override;
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override;
};

/// The list of adjustable evaluation materials, one row of the resource summary each.
class KPF_DORVA_EXPORT KPFDorvaAdjustableEvaluationMaterialGridFrame : public KPFMainMaterialGridFrame
{
public:
    ~KPFDorvaAdjustableEvaluationMaterialGridFrame() override;

    void selectFromResSummary() override;
    void autoSetWithDialog(bool show) override;
    void reapplyAutoSet() override;

protected:
    void initialize() override;
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override;

    WLXView m_view;

private:
    std::unique_ptr<ZKRGridEventHandler> m_riskFactorHandler;
};

/// The job's list, which can show the norm items that use a listed resource.
class KPF_DORVA_EXPORT KPFDorvaJobAdjustableEvaluationMaterialGridFrame
    : public KPFDorvaAdjustableEvaluationMaterialGridFrame
{
public:
    void showNormItem() override;
};

/// The summary to choose from opens on labour, materials and machines, the kinds whose prices may be adjusted.
class KPF_DORVA_EXPORT KPFDorvaSelectFromResSummaryForm : public KPFSelectFromResSummaryForm
{
public:
    using KPFSelectFromResSummaryForm::KPFSelectFromResSummaryForm;

    void initialize() override;
};

/// The bid's summary to choose from opens on the same kinds.
class KPF_DORVA_EXPORT KPFDorvaBidSelectFromResSummaryForm : public KPFBidSelectFromResSummaryForm
{
public:
    using KPFBidSelectFromResSummaryForm::KPFBidSelectFromResSummaryForm;

    void initialize() override;
};

class KPF_DORVA_EXPORT KPFDorvaAdjustableEvaluationMaterialFrame : public KPFModuleFrame
{
protected:
    void registerFrameFactory(IZKRFrameFactories* frames) override;
};

/// The rules of the automatic choice: the first N materials by amount, and labour with machine labour.
class KPF_DORVA_EXPORT KPFDorvaAdjustableEvaluationMaterialAutoSetForm : public ZKRDialog
{
public:
    KPFDorvaAdjustableEvaluationMaterialAutoSetForm(QWidget* parent, IZKRUIService* uiService, const WLXTable& params);

protected:
    void accept() override;

private:
    WLXTable m_params;
    class QCheckBox* m_byAmount;
    class QCheckBox* m_byLabour;
    class QLineEdit* m_count;
};

KPF_DORVA_EXPORT void autoSetAdjustableEvaluationMaterials(IKPFService* service, const WLXModel& model,
                                                           const WLXTable& params);
KPF_DORVA_EXPORT WLXRecordList selectAdjustableEvaluationMaterialResources(IKPFService* service, const WLXModel& model,
                                                                           const WLXTable& params);
/// Replaces the list in one update; a failure restores the old list and is passed on.
KPF_DORVA_EXPORT void applyAdjustableEvaluationMaterials(const WLXModel& model, const WLXRecordList& records);
KPF_DORVA_EXPORT void clearAutoSetSelection(const WLXTable& params);

class KPF_DORVA_EXPORT KPFDorvaMaterialForEvaluationServicePlugin
    : public KPFDorvaFeaturePlugin<IKPFMaterialForEvaluationServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

/// Provisional materials: 2009-series columns, and in the 2006 series a price without tax that reaches the resources.
class KPF_DORVA_EXPORT KPFDorvaProvisionalMaterialGridFrameExtension : public KPFGridFrameExtension
{
public:
    using KPFGridFrameExtension::KPFGridFrameExtension;

    void customizeGridSetting(WLXGridSetting* setting) override;
    void customizeToolBar(IZKRToolBar* toolBar) override;

protected:
    std::unique_ptr<ZKRGridEventHandler> createHandler() override;
    virtual void deleteColumns(WLXGridSetting* setting);
    virtual void addColumns(WLXGridSetting* setting);
};

/// The material lists of the merged bid editor. In the 2019 BQ estimate a price typed in a list row stands for the
/// supply price of its linked resources, which is then no longer kept apart.
class KPF_DORVA_EXPORT KPFDorvaBidMaterialListGridFrameExtension : public KPFGridFrameExtension
{
public:
    explicit KPFDorvaBidMaterialListGridFrameExtension(IZKRUIService* uiService);

protected:
    /// The window's bid, or the bid above the window's unit project; null when there is neither.
    IKPFBidService* bid() const { return m_bid; }

private:
    IKPFBidService* const m_bid;
};

class KPF_DORVA_EXPORT KPFDorvaBidMFEGridFrameExtension : public KPFDorvaBidMaterialListGridFrameExtension
{
public:
    using KPFDorvaBidMaterialListGridFrameExtension::KPFDorvaBidMaterialListGridFrameExtension;

protected:
    std::unique_ptr<ZKRGridEventHandler> createHandler() override;
};

class KPF_DORVA_EXPORT KPFDorvaBidProvisionalMaterialGridFrameExtension
    : public KPFDorvaBidMaterialListGridFrameExtension
{
public:
    using KPFDorvaBidMaterialListGridFrameExtension::KPFDorvaBidMaterialListGridFrameExtension;

protected:
    std::unique_ptr<ZKRGridEventHandler> createHandler() override;
};

/// Clears the supply prices of the resources linked to an evaluation row whose price is typed.
class KPF_DORVA_EXPORT KPFDorvaBidMFEGridFrameExtensionEventHandler : public KPFBaseCommonGridEventHandler
{
public:
    explicit KPFDorvaBidMFEGridFrameExtensionEventHandler(IKPFBidService* bid) : m_bid(bid) {}

    void attachGridEvent(IZKRUIService* uiService, WLXGridDataSource* dataSource) override;
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled) override;

private:
    IKPFBidService* const m_bid;
};

/// Clears the supply prices of the resources linked to a provisional row whose price is typed.
class KPF_DORVA_EXPORT KPFDorvaBidProvisionalMaterialGridFrameExtensionEventHandler
    : public KPFBaseCommonGridEventHandler
{
public:
    explicit KPFDorvaBidProvisionalMaterialGridFrameExtensionEventHandler(IKPFBidService* bid) : m_bid(bid) {}

    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled) override;

private:
    IKPFBidService* const m_bid;
};

/// Owner-supplied materials: a typed price reaches every linked resource, unless one of them is locked.
class KPF_DORVA_EXPORT KPFDorvaOSMGridFrameExtension : public KPFGridFrameExtension
{
public:
    using KPFGridFrameExtension::KPFGridFrameExtension;

    void customizeGridSetting(WLXGridSetting* setting) override;
    void customizeToolBar(IZKRToolBar* toolBar) override;
    void customizePopupMenu(IZKRMenuBar* menu) override;

protected:
    std::unique_ptr<ZKRGridEventHandler> createHandler() override;
    virtual void deleteColumns(WLXGridSetting* setting);
    virtual void addColumns(WLXGridSetting* setting);
};

class KPF_DORVA_EXPORT KPFDorvaOSMRelationResGridFrameExtension : public KPFGridFrameExtension
{
public:
    using KPFGridFrameExtension::KPFGridFrameExtension;
    void customizeGridSetting(WLXGridSetting* setting) override;
};

/// The party-A evaluation list numbers its materials itself: the reset entry says so and stands by the export.
class KPF_DORVA_EXPORT KPFDorvaPartyAEvalMaterialGridExtension : public KPFGridFrameExtension
{
public:
    using KPFGridFrameExtension::KPFGridFrameExtension;

    void customizePopupMenu(IZKRMenuBar* menu) override;
};

/// Evaluation materials: a linked row takes its quantity from its resources. The host shows the party-A evaluation
/// list in the same grid, so its popup menu follows that list's extension.
class KPF_DORVA_EXPORT KPFDorvaMaterialForEvaluationGridFrameExtension : public KPFGridFrameExtension
{
public:
    explicit KPFDorvaMaterialForEvaluationGridFrameExtension(IZKRUIService* uiService)
        : KPFGridFrameExtension(uiService), m_partyAEval(uiService)
    {
    }

    void customizeGridSetting(WLXGridSetting* setting) override { changeColCaption(setting); }
    void customizeToolBar(IZKRToolBar* toolBar) override;
    void customizePopupMenu(IZKRMenuBar* menu) override { m_partyAEval.customizePopupMenu(menu); }
    void updateActionState(IZKRActionContainer* actions) override;

protected:
    std::unique_ptr<ZKRGridEventHandler> createHandler() override;

private:
    void changeColCaption(WLXGridSetting* setting);

    KPFDorvaPartyAEvalMaterialGridExtension m_partyAEval;
};

/// Main materials: the close price columns of business-tax projects and the owner-supplied kind of the 2009 series.
class KPF_DORVA_EXPORT KPFDorvaMainMaterialGridFrameExtension : public KPFGridFrameExtension
{
public:
    using KPFGridFrameExtension::KPFGridFrameExtension;

    void customizeGridSetting(WLXGridSetting* setting) override { addColumns(setting); }
    void customizeToolBar(IZKRToolBar* toolBar) override;

protected:
    std::unique_ptr<ZKRGridEventHandler> createHandler() override;
    virtual void addColumns(WLXGridSetting* setting);
};

/// Fills the list of construction main materials from resources of the summary.
class KPF_DORVA_EXPORT KPFDorvaConstructionMainMaterialController : public QObject
{
public:
    KPFDorvaConstructionMainMaterialController(IKPFJobService* job, WLXModel model)
        : m_job(job), m_model(std::move(model))
    {
    }

    /// In one update; a failure leaves the list as it was and is passed on.
    virtual void fillFromResources(const WLXModel& model, const WLXRecordList& resources);

private:
    IKPFJobService* m_job;
    WLXModel m_model;
};

/// The construction main materials of the Hefei databases: rows chosen from the summary or entered by hand.
class KPF_DORVA_EXPORT KPFDorvaConstructionMainMaterialGridFrame : public KPFJobGridFrame,
                                                                   public IKPFQueryResourceExecuter,
                                                                   public IQueryExecuter
{
public:
    ~KPFDorvaConstructionMainMaterialGridFrame() override;

    virtual void selectFromResSummary();
    virtual void createController();
    /// Resources chosen in a resource query: the first one replaces the current row, or all are inserted there.
    void applyQueriedResources(const WLXRecordList& resources, bool replace) override;
    bool canReplaceQueriedResources() const override { return true; }
    int queryExecuterKind() const override { return 0; }
    /// Null until the user first looks resources up.
    KPFQueryResForm* queryResForm() const { return m_queryResForm.get(); }

protected:
    void initialize() override;
    void createActions(IZKRActionContainer* actions) override;
    IZKRToolBar* createToolBar() override;
    void createPopupMenu(IZKRMenuBar* menu) override;
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override;

private:
    WLXTable list() const;
    void showQueryResForm();

    std::unique_ptr<KPFDorvaConstructionMainMaterialController> m_controller;
    std::unique_ptr<KPFQueryResForm> m_queryResForm;
    std::unique_ptr<KPFQueryFormTitleFrameWithOutShadow> m_queryTitleFrame;
};

class KPF_DORVA_EXPORT KPFDorvaConstructionMainMaterialFrame : public KPFModuleFrame
{
protected:
    void registerFrameFactory(IZKRFrameFactories* frames) override;
};

// The factories of the pages that the region adds, each for one frame under its name and caption.
#define KPF_DORVA_PAGE_FACTORY(Factory, Frame, name, caption)                                                          \
    class KPF_DORVA_EXPORT Factory : public ZKRFrameFactory<Frame>                                                     \
    {                                                                                                                  \
    public:                                                                                                            \
        Factory() : ZKRFrameFactory<Frame>(name, caption) {}                                                           \
    }

KPF_DORVA_PAGE_FACTORY(KPFProvisionalMaterialFrameFactory, KPFProvisionalMaterialFrame,
                       fnProvisionalMaterialModuleFrame, "暂估材料表");
KPF_DORVA_PAGE_FACTORY(KPFDorva13MaterialForEvaluationFrameFactory, KPFDorva13MaterialForEvaluationFrame,
                       fnOSMModuleFrame, "甲供材料表");
KPF_DORVA_PAGE_FACTORY(KPFMaterialForEvaluationFrameFactory, KPFMaterialForEvaluationFrame,
                       fnMaterialForEvaluationModuleFrame, "甲方评标主要材料表");
KPF_DORVA_PAGE_FACTORY(KPFDorvaConstructionMainMaterialFrameFactory, KPFDorvaConstructionMainMaterialFrame,
                       "ConstructionMainMaterialGridFrame", "建筑主要材料表");
KPF_DORVA_PAGE_FACTORY(KPFDorvaSiteBalanceFrameFactory, KPFDorvaSiteBalanceFrame, "SiteBalanceGridFrame", "现浇等级差");
KPF_DORVA_PAGE_FACTORY(KPFDorvaAdjustableEvaluationMaterialFrameFactory, KPFDorvaAdjustableEvaluationMaterialFrame,
                       "AdjustableEvaluationMaterialFrame", "可调差评审材料");
KPF_DORVA_PAGE_FACTORY(KPFDorvaSiteBalanceGridFrameFactory, KPFDorvaSiteBalanceGridFrame, fnMaster, "");
KPF_DORVA_PAGE_FACTORY(KPFDorva13MFESlaveGroupFrameFactory, KPFDorva13MFESlaveGroupFrame, fnSlaveGroup, "");
KPF_DORVA_PAGE_FACTORY(KPFDorvaJobAdjustableEvaluationMaterialGridFrameFactory,
                       KPFDorvaJobAdjustableEvaluationMaterialGridFrame, fnMaster, "");
KPF_DORVA_PAGE_FACTORY(KPFDorvaConstructionMainMaterialGridFrameFactory, KPFDorvaConstructionMainMaterialGridFrame,
                       fnMaster, "");

/// The grid in which a new resource is entered: the older series keep its composite coefficient and its stored price
/// with tax in step with what is typed.
class KPF_DORVA_EXPORT KPFDorvaNewResourceTempResourceFrameExtension : public KPFGridFrameExtension
{
public:
    using KPFGridFrameExtension::KPFGridFrameExtension;

    void customizeGridSetting(WLXGridSetting* setting) override;

protected:
    std::unique_ptr<ZKRGridEventHandler> createHandler() override;
};

class KPF_DORVA_EXPORT KPFDorvaNewResourceTempResourceFrameEventHandler : public KPFGridEventHandler
{
public:
    explicit KPFDorvaNewResourceTempResourceFrameEventHandler(IKPFJobService* job) : m_job(job) {}

    void attachGridEvent(IZKRUIService* uiService, WLXGridDataSource* dataSource) override;
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled) override;

private:
    IKPFJobService* const m_job;
};

/// The resources of a new norm item: the older series keep the composite coefficient and the stored price with tax in
/// step with what is typed, and the 2006 BQ estimates under value-added tax and the 2000 and 2009 series show no tax
/// columns.
class KPF_DORVA_EXPORT KPFDorvaTempResourceGridFrameExtension : public KPFGridFrameExtension
{
public:
    using KPFGridFrameExtension::KPFGridFrameExtension;

    void customizeGridSetting(WLXGridSetting* setting) override;

protected:
    std::unique_ptr<ZKRGridEventHandler> createHandler() override;
};

/// Checks the typed texts and keeps the ratio and the price with tax in step, as for a new resource.
class KPF_DORVA_EXPORT KPFDorvaTempResourceFrameEventHandler : public KPFDorvaNewResourceTempResourceFrameEventHandler
{
public:
    using KPFDorvaNewResourceTempResourceFrameEventHandler::KPFDorvaNewResourceTempResourceFrameEventHandler;
};
