#pragma once

#include "Host/Project/KPFTableNames.h"
#include "Host/UI/Grid/ZKRGridFrame.h"
#include "Host/UI/ZKRDialog.h"

class QListWidget;

/// Chooses resources of the summary for a list: those given are ticked already.
class KPFSelectFromResController
{
public:
    KPFSelectFromResController(IKPFService* service, WLXRecordList current, WLXModel model);

    void setParentTabName(const QString& name) { m_parentTabName = name; }
    QString parentTabName() const { return m_parentTabName; }
    void initialize();
    /// The resources that may be chosen, in the summary's order.
    const WLXRecordList& candidates() const { return m_candidates; }
    const WLXRecordList& current() const { return m_current; }
    void setNeedFillRecords(WLXRecordList records) { m_chosen = std::move(records); }
    WLXRecordList getNeedFillRecords() const { return m_chosen; }

private:
    IKPFService* m_service;
    WLXRecordList m_current;
    WLXModel m_model;
    QString m_parentTabName;
    WLXRecordList m_candidates;
    WLXRecordList m_chosen;
};

/// A bid chooses from its own summary in the same way.
using KPFBidSelectFromResController = KPFSelectFromResController;

/// The resource summary as a list to tick, with a box for each kind of resource that shows or hides its rows.
class KPFSelectFromResSummaryForm : public ZKRDialog
{
    Q_OBJECT

public:
    KPFSelectFromResSummaryForm(IZKRUIService* uiService, WLXModel model, QWidget* parent,
                                KPFSelectFromResController* controller);

    virtual void initialize();
    /// Hides the rows whose kind box is off and unticks them; with "all" on, ticks every row shown.
    void onChkAllClick();
    /// The box that shows the resources of one kind: labour, material, machine, main material or equipment.
    class QCheckBox* kindBox(CostType kind) const;

protected:
    void accept() override;

    KPFSelectFromResController* const m_controller;
    QListWidget* const m_list;
    class QCheckBox* const m_all;

private:
    bool isShown(const WLXRecord& resource) const;

    std::vector<std::pair<CostType, class QCheckBox*>> m_kinds;
};

/// The resources that the unit project uses most: materials and main materials with a quantity.
class KPFMainMaterialGridFrame : public KPFGridFrame
{
    Q_OBJECT

public:
    WLXModel getCurrentModel() const;
    IKPFService* getService() const { return uiService()->getService(); }

    virtual void selectFromResSummary() {}
    virtual void autoSetWithDialog(bool /*show*/) {}
    virtual void reapplyAutoSet() {}
    /// Shows where the current resource is used.
    virtual void showNormItem() {}

protected:
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override { return hostSettingFile("MainMaterial.WLF"); }
    void createActions(IZKRActionContainer* actions) override;
    IZKRToolBar* createToolBar() override;
    void createPopupMenu(IZKRMenuBar* menu) override;
};

using KPFBidSelectFromResSummaryForm = KPFSelectFromResSummaryForm;

inline constexpr char actSelectFromResSummary[] = "MainMaterial_SelectFromResSummary";
inline constexpr char actAutoSet[] = "MainMaterial_AutoSet";
inline constexpr char actReapplyAutoSet[] = "MainMaterial_ReapplyAutoSet";
inline constexpr char actShowNormItem[] = "MainMaterial_ShowNormItem";
inline constexpr char actResetSequenceNo[] = "RightKeyResetSequenceNo";
inline constexpr char actExportToExcel[] = "RightKeyExportToExcel";

/// A list of provisional, owner-supplied or evaluation materials, each row linked to resources of the summary.
class KPFMaterialListGridFrame : public KPFGridFrame
{
    Q_OBJECT

public:
    KPFMaterialListGridFrame(QString table, QString settingFile);

    /// Links the resources that the user ticks to the current row.
    void linkResources();
    /// Numbers the rows 1, 2, … in the order the list shows them.
    void resetSequenceNo();

protected:
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override { return hostSettingFile(m_settingFile); }
    void createActions(IZKRActionContainer* actions) override;
    IZKRToolBar* createToolBar() override;
    void createPopupMenu(IZKRMenuBar* menu) override;
    void updateActions() override;
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override;

private:
    const QString m_table;
    const QString m_settingFile;
};

/// The resources linked to the master's current row, with the action that takes one off.
class KPFMaterialLinkGridFrame : public KPFGridFrame
{
    Q_OBJECT

protected:
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override { return hostSettingFile("MaterialLinks.WLF"); }
    void createActions(IZKRActionContainer* actions) override;
    IZKRToolBar* createToolBar() override;
    void innerDoMasterRecordChange(const WLXRecord&) override { recreateViews(); }
};

/// The host's provisional-material page.
class KPFProvisionalMaterialFrame : public KPFModuleFrame
{
    Q_OBJECT

protected:
    void registerFrameFactory(IZKRFrameFactories* frames) override;
};

/// The host's evaluation-material page.
class KPFMaterialForEvaluationFrame : public KPFModuleFrame
{
    Q_OBJECT

protected:
    void registerFrameFactory(IZKRFrameFactories* frames) override;
};

/// The host's owner-supplied page: the list, and below it the linked resources.
class KPFOSMModuleFrame : public KPFModuleFrame
{
    Q_OBJECT

protected:
    void registerFrameFactory(IZKRFrameFactories* frames) override;
};

/// The owner-supplied list of the host.
class KPF13JobOSMFormMFEGridFrame : public KPFMaterialListGridFrame
{
    Q_OBJECT

public:
    KPF13JobOSMFormMFEGridFrame() : KPFMaterialListGridFrame(ptnOSMRes, "OSMaterial.WLF") {}
};

/// A page of the slave group that shows the linked resources.
class KPFJob13OSMRelationResSlaveFrame : public KPFGroupFrame
{
    Q_OBJECT

protected:
    void registerFrameFactory(IZKRFrameFactories* frames) override;
};
using KPF13MFEDetailResourceSlaveFrame = KPFJob13OSMRelationResSlaveFrame;

/// Market prices times a coefficient.
class KPFJobAdjustResSumGridFrame : public KPFGridFrame
{
    Q_OBJECT

protected:
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override { return hostSettingFile("AdjustResSum.WLF"); }
};
