/*
 * Provides the grids for cost conditions, trade cost ratios, the fee summary and dust-control
 * fees, with the module frames that register them. Each grid frame supplies views and a setting
 * file, and those that take edits also supply an event handler whose onQueryEditHide() turns a
 * finished edit into service calls. Conditions and trade ratios are passed on through
 * IKPFRatioFilesService, while summary edits are written to the cell and followed by a fresh
 * total. The ratio settings dialog works on a model of its own and saves it on OK.
 */
#include "Host/Screens/Fees/KPFFeePages.h"

#include "Host/Features/Fees/KPFCostCodes.h"
#include "Host/Features/Fees/KPFCostRatioCatalog.h"
#include "Host/Features/Fees/KPFRatioFilesService.h"
#include "Host/Features/Fees/KPFTemplateService.h"
#include "Host/Features/Job/KPFJobCostRatioSettings.h"
#include "Host/Features/Job/KPFJobProjectService.h"
#include "Host/Screens/Fees/KPFCostCodeForm.h"
#include "Host/Screens/Fees/KPFModelGridFrame.h"
#include "Host/Screens/Fees/KPFRateDetailFrames.h"
#include "Host/UI/Grid/ZKRGridFrame.h"
#include "Host/UI/ZKRDialog.h"

#include <QBoxLayout>

namespace {

constexpr char actLoadTemplate[] = "LoadSummaryTemplate";
constexpr char actQueryCostRatio[] = "QuerySummaryCostRatio";
constexpr char actCostRatiosSetting[] = "CostRatiosSetting";

/// The text of a number, or an empty one.
QString typedRatio(const QVariant& value)
{
    // The conversion and trimming come before the test, so that the text checked is the text
    // parsed. Blank input stays empty and does not become 0; "abc" throws, and so leaves the
    // stored ratio alone.
    const QString text = KPFStrUtils::getEnglishString(value.toString()).trimmed();
    if (!text.isEmpty() && !isNumeric(text))
        throw KPFException(QString("“%1”不是有效的数字，请重新输入。").arg(value.toString()));
    return text.isEmpty() ? text : floatToStr(strToFloat(text));
}

// The content field of a condition holds the id of a choice, and the row itself names the table in
// which that choice is found. The handler translates between the id and the description shown.
class KPFCostConditionHandler : public KPFGridEventHandler
{
public:
    KPFCostConditionHandler(IKPFRatioFilesService& ratios, WLXModel settings)
        : m_ratios(ratios), m_settings(std::move(settings))
    {
    }

    void onQueryEditStyle(const WLXGridCell& cell, ZKREditStyle& style, bool&) override
    {
        if (cell.isField(pfnContent))
            style = ZKREditStyle::DropDownList;
    }

    void onQueryCellValue(const WLXGridCell& cell, QVariant& value, bool&) override
    {
        if (!cell.isField(pfnContent))
            return;
        const WLXRecord choice = dictionary(cell).findByID(cell.field.asInteger());
        // An id that the table lacks is shown as blank.
        value = choice ? choice.asString(pfnDescription) : QString();
    }

    void onGetDropDownList(const WLXGridCell& cell, QStringList& items, QStringList& values, bool&) override
    {
        for (const WLXRecord& choice : dictionary(cell).records()) {
            items << choice.asString(pfnDescription);
            // Items and values must stay parallel: the user sees the description, and the id is
            // what gets stored.
            values << intToStr(choice.id());
        }
    }

    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool&, bool& handled) override
    {
        // The change is made in freshly populated settings, not in m_settings, which serves only
        // for looking up choices here. Saving the whole set then carries the other conditions
        // along as they are now.
        const WLXModel settings = m_ratios.populateSettings();
        settings.table(ptnCostConditions).findByID(cell.record.id()).setValue(pfnContent, WLXValue::fromVariant(value));
        m_ratios.saveSettings(settings);
        // Only in a bid is there more to do: the plugin is told of the saved settings, so this
        // must come after saveSettings(). In a unit project getBidService() gives null and the
        // step is skipped.
        if (IKPFBidService* bid = getOwnerGrid()->getBidService())
            bid->plugin<IKPFBidCostRatioServicePlugin>().call(&IKPFAfterApplyModifyToBidPlugin::doAfterApplyModifyToBid,
                                                              bid->model(), settings, bid->rootNode().id(), true);
        handled = true;
    }

private:
    WLXTable dictionary(const WLXGridCell& cell) const
    {
        return m_settings.findTable(cell.record.asString(pfnTableName));
    }

    IKPFRatioFilesService& m_ratios;
    WLXModel m_settings;
};

// Edits the unit project's own trade ratios, so a typed value takes effect at once, unlike in
// KPFCostRatioSettingHandler.
class KPFCostRatioHandler : public KPFGridEventHandler
{
public:
    void onQueryCellAttribute(const WLXGridCell& cell, int role, QVariant& value, bool&) override
    {
        if (role == Qt::BackgroundRole && cell.record.asBoolean("IsMajorTrade"))
            value = pricedRowBrush();
    }

    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool&, bool& handled) override
    {
        const QString name = cell.field.fieldName();
        // The change is passed as "field=value": 3.5 typed into a field F gives "F=3.5", and a
        // cleared cell gives "F=".
        KPFCostRatiosSettingUtils::doRefreshJobTradeRatios(
            cell.record.table(), cell.record.asInteger(pfnTradeSummaryID), name + '=' + typedRatio(value));
        // Must follow the refresh above, since it applies the ratios just entered. Only the edited
        // field is named.
        getOwnerGrid()->getJobService()->service<IKPFRatioFilesService>().applyTradeRatios({name});
        handled = true;
    }
};

/// A ratio typed into the settings form stays in its working copy until the form is confirmed.
class KPFCostRatioSettingHandler : public KPFGridEventHandler
{
public:
    void onQueryCellAttribute(const WLXGridCell& cell, int role, QVariant& value, bool&) override
    {
        if (role == Qt::BackgroundRole && cell.record.asBoolean("IsMajorTrade"))
            value = pricedRowBrush();
    }

    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool&, bool& handled) override
    {
        // No applyTradeRatios() here: the table belongs to the dialog's model, which is saved on
        // OK.
        KPFCostRatiosSettingUtils::doRefreshJobTradeRatios(cell.record.table(),
                                                           cell.record.asInteger(pfnTradeSummaryID),
                                                           cell.field.fieldName() + '=' + typedRatio(value));
        handled = true;
    }
};

class KPFCostRatioSettingGridFrame : public KPFModelGridFrame
{
public:
    using KPFModelGridFrame::KPFModelGridFrame;

protected:
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override
    {
        return std::make_unique<KPFCostRatioSettingHandler>();
    }
};

/// Sets the ratios of all trades of the unit project at once; the project changes only when the form is confirmed.
class KPFCostRatiosSettingForm : public ZKRDialog
{
public:
    // m_model is populated from m_settings, so m_settings must stay declared before it. The grid
    // edits m_model directly.
    KPFCostRatiosSettingForm(QWidget* parent, IZKRUIService* uiService, IKPFJobService& job, const QString& settingFile)
        : ZKRDialog(parent, uiService), m_settings(job), m_model(m_settings.populate())
    {
        auto* grid = new KPFCostRatioSettingGridFrame(m_model.table(ptnTradeCostRatios).createView(), settingFile);
        grid->initInDialog(this, uiService, "KPFCostRatioSettingGridFrame", 1);
        mainLayout()->insertWidget(0, grid, 1);
        setWindowTitle("设置费率");
        resize(1000, 300);
    }

    void accept() override
    {
        runShowingErrors(
            [&] {
                // An error in saving is shown and skips the closing below, so the form stays open
                // with the ratios typed so far.
                m_settings.save(m_model);
                ZKRDialog::accept();
            },
            this);
    }

private:
    KPFJobCostRatioSettings m_settings;
    WLXModel m_model;
};

class KPFCostRatioGridFrame : public KPFGridFrame
{
protected:
    std::vector<WLXView> createViews() override
    {
        return {getJobService()->model().table(ptnTradeCostRatios).createView()};
    }
    QString getGridSettingFileName() override { return hostSettingFile("CostRatios.WLF"); }
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override
    {
        return std::make_unique<KPFCostRatioHandler>();
    }

    void createActions(IZKRActionContainer* actions) override
    {
        KPFGridFrame::createActions(actions);
        actions->add(actCostRatiosSetting, "设置费率", ":/HostIcons/LoadTemplate.png")->setWork(this, [this] {
            // The dialog gets this grid's own setting file, so both are laid out from the same
            // setting.
            KPFCostRatiosSettingForm form(this, uiService(), *getJobService(), getGridSettingFileName());
            KPFCustomTitleDialog::run(form, this);
        });
    }

    IZKRToolBar* createToolBar() override
    {
        IZKRToolBar* toolBar = newToolBar();
        // The button refers to the action by the name under which createActions() added it.
        toolBar->addAction(RibbonGroup::Tool, actCostRatiosSetting);
        return toolBar;
    }
};

class KPFSummaryHandler : public KPFGridEventHandler
{
public:
    /// The button of a base cell lists the cost codes; the one picked is added to the base.
    explicit KPFSummaryHandler(std::function<void(const WLXGridCell&)> chooseCostCode)
        : m_chooseCostCode(std::move(chooseCostCode))
    {
    }

    void onQueryEditStyle(const WLXGridCell& cell, ZKREditStyle& style, bool& handled) override
    {
        if (cell.isField(pfnBaseAmount)) {
            style = ZKREditStyle::TextWithButton;
            handled = true;
        }
    }

    void onEditButtonClick(const WLXGridCell& cell, bool& handled) override
    {
        if (!cell.isField(pfnBaseAmount))
            return;
        handled = true;
        // The handler only reports the click; the frame that owns the dialog and the grid does the
        // rest.
        m_chooseCostCode(cell);
    }

    void onQueryCellAttribute(const WLXGridCell& cell, int role, QVariant& value, bool&) override
    {
        // Total lines are set off with the brush for group rows.
        if (role == Qt::BackgroundRole && cell.record.asInteger(pfnGrossRateTypeID) == GrossRateType::Total)
            value = groupRowBrush();
    }

    /// The main trade keeps a ratio that is typed here, and the other lines of that ratio follow. A change that breaks
    /// the total is refused.
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool&, bool& handled) override
    {
        const IKPFJobService& job = *getOwnerGrid()->getJobService();
        if (cell.isField(pfnCostRatio)) {
            // The cleaned ratio has to be in the field first, because refreshEditedRatio() works
            // from that field.
            cell.field.setValue(typedRatio(value));
            getOwnerGrid()->getJobService()->service<IKPFRatioFilesService>().refreshEditedRatio(cell.field);
        } else {
            // Only a base is converted by getEnglishString(), as it is a formula; other cells,
            // such as descriptions, keep the text just as typed.
            cell.field.setValue(cell.isField(pfnBaseAmount) ? KPFStrUtils::getEnglishString(value.toString())
                                                            : value.toString());
        }
        // The result is dropped; the call is there to have the total worked out with the new
        // value, so it must come after the write.
        job.total();
        handled = true;
    }

private:
    std::function<void(const WLXGridCell&)> m_chooseCostCode;
};

class KPFSummaryGridFrame : public KPFGridFrame
{
protected:
    std::vector<WLXView> createViews() override { return {getJobService()->model().table(ptnSummary).createView()}; }
    QString getGridSettingFileName() override { return hostSettingFile("Summary.WLF"); }
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override
    {
        // The callback captures the frame, which must therefore outlive its handler.
        return std::make_unique<KPFSummaryHandler>([this](const WLXGridCell& cell) { chooseCostCode(cell); });
    }

    void createActions(IZKRActionContainer* actions) override
    {
        KPFGridFrame::createActions(actions);
        actions->add(actLoadTemplate, "载入 模板", ":/HostIcons/LoadTemplate.png")->setWork(this, [this] {
            loadTemplate();
        });
        actions->add(actQueryCostRatio, "查询费率")->setWork(this, [this] {
            // With no current line the action does nothing.
            if (const WLXRecord line = currentRecord())
                queryCostRatio(*this, line);
        });
    }

    IZKRToolBar* createToolBar() override
    {
        IZKRToolBar* toolBar = newToolBar();
        toolBar->addAction(RibbonGroup::Tool, actLoadTemplate);
        toolBar->addAction(RibbonGroup::Tool, actQueryCostRatio);
        return toolBar;
    }

private:
    /// The base is written through the grid, so that the pick is checked and undone as a typed base would be.
    void chooseCostCode(const WLXGridCell& cell)
    {
        IKPFJobService& job = *getJobService();
        KPFCostCodeForm form(this, uiService(), job, cell.record,
                             KPFCostCodes::settingFile(job, hostSettingFile("CostCodes.WLF")));
        // Cancelling, or confirming with no current row, leaves the base as it was.
        if (!KPFCustomTitleDialog::run(form, this) || form.pickedCode().isEmpty())
            return;
        QAbstractItemModel* grid = getGrid()->model();
        // baseWith() returns the complete new base, not just the picked code, so the cell's text
        // is replaced as a whole.
        grid->setData(grid->index(cell.row, cell.col), KPFCostCodes::baseWith(cell.record, form.pickedCode()),
                      Qt::EditRole);
    }

    void loadTemplate()
    {
        auto& templates = getJobService()->service<IKPFTemplateService>();
        // The prompt opens in the folder from templateFolder(); an empty path means that no file
        // was chosen, and nothing is loaded.
        const QString path = IKPFPrompt::current().chooseFile(
            {KPFFileRequest::Kind::Open, "载入模板", resolvePath(templateFolder()), "费用汇总模板(*.FY)", this});
        if (!path.isEmpty())
            templates.loadSummaryTemplate(path);
    }

    /// The templates of a tax method may lie in a folder of their own, which an installation need not have.
    QString templateFolder() const
    {
        IKPFJobService& job = *getJobService();
        const QString folder = job.service<IKPFTemplateService>().templatePath({}, {});
        QString extra;
        // The plugin fills in extra by reference. If it stays empty, the common folder is used.
        job.plugin<IKPFJobProjectServicePlugin>().call(&IKPFCustomExtraTempletPathPlugin::doCustomExtraTempletPath,
                                                       extra);
        // The extra part is appended directly to the folder: "T\" and "Simple" give "T\Simple\" if
        // that directory exists, otherwise "T\".
        return !extra.isEmpty() && directoryExists(folder + extra) ? folder + extra + '\\' : folder;
    }
};

class KPFSummaryModuleFrame : public KPFModuleFrame
{
protected:
    void registerFrameFactory(IZKRFrameFactories* frames) override { frames->add<KPFSummaryGridFrame>(fnMaster); }
};

/// What the dust-control fees come to; their base quantities are set in the region's dialog.
class KPFDustControlModuleFrame : public KPFModuleFrame
{
protected:
    void registerFrameFactory(IZKRFrameFactories* frames) override { frames->add<KPFDustControlGridFrame>(fnMaster); }
};

} // namespace

std::vector<WLXView> KPFCostConditionGridFrame::createViews()
{
    // Has to run before createGridEventHandler(), which passes m_settings on to the handler.
    m_settings = ratios().populateSettings();
    return {uiService()
                ->getService()
                ->model()
                .table(ptnCostConditions)
                .createView({}, [shown = m_settings.table(ptnCostConditions)](const WLXRecord& row) {
                    // The rows come from the project's model, but only those whose ids also occur
                    // in the populated settings are shown. The filter holds the settings table
                    // itself, so it does not depend on the frame's member.
                    return bool(shown.findByID(row.id()));
                })};
}

QString KPFCostConditionGridFrame::getGridSettingFileName()
{
    return hostSettingFile("CostConditions.WLF");
}

std::unique_ptr<ZKRGridEventHandler> KPFCostConditionGridFrame::createGridEventHandler()
{
    return std::make_unique<KPFCostConditionHandler>(ratios(), m_settings);
}

IKPFRatioFilesService& KPFCostConditionGridFrame::ratios() const
{
    // The frame serves both a unit project and a bid. The unit project's service is preferred, and
    // the bid's is used when there is no unit project, so one of the two must be present.
    if (IKPFJobService* job = getJobService())
        return job->service<IKPFRatioFilesService>();
    return getBidService()->service<IKPFRatioFilesService>();
}

void KPFCostRatioModuleFrame::registerFrameFactory(IZKRFrameFactories* frames)
{
    // The condition grid and the ratio grid share this module; each is registered under its own
    // frame name.
    frames->add<KPFCostConditionGridFrame>(fnCostConditionGridFrame);
    frames->add<KPFCostRatioGridFrame>(fnCostRatioGridFrame);
}

void KPFSummaryGroupFrame::registerFrameFactory(IZKRFrameFactories* modules)
{
    modules->add<KPFSummaryModuleFrame>(fnSummaryModuleFrame, "费用汇总");
    // Dust control gets a page only under BQ pricing. The call needs a unit project, as its result
    // is used without a check.
    if (getJobService()->pricingMode() == PricingMode::BQ)
        modules->add<KPFDustControlModuleFrame>(fnDustControlModuleFrame, "扬尘治理");
}

std::vector<WLXView> KPFDustControlGridFrame::createViews()
{
    // The view goes through the general service's model, not through getJobService() as in the
    // summary grid.
    return {uiService()->getService()->model().table(ptnDustControl).createView()};
}

QString KPFDustControlGridFrame::getGridSettingFileName()
{
    return hostSettingFile("DustControl.WLF");
}
