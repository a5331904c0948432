#pragma once

#include "Host/UI/ZKRFrameExtension.h"

/// The province's columns, edit rules and forced budget price on the resource summary.
class KPFDorvaResSumGridFrameExtension : public KPFGridFrameExtension
{
public:
    using KPFGridFrameExtension::KPFGridFrameExtension;

    void customizeGridSetting(WLXGridSetting* setting) override;
    void customizeAction(IZKRActionContainer* actions) override;
    void customizeToolBar(IZKRToolBar* toolBar) override;
    void activeEvent() override { dettachTriger(); }

protected:
    std::unique_ptr<ZKRGridEventHandler> createHandler() override;

    virtual void deleteColumns(WLXGridSetting* setting);
    virtual void addColumns(WLXGridSetting* setting);
    virtual void changeColCaption(WLXGridSetting* setting);
    virtual void moveCol(WLXGridSetting* setting);
    virtual void addForceResBudgetRate(IZKRToolBar* toolBar);
    void dettachTriger();

private:
    void onActForceResBudgetRate();

    IKPFJobService* const m_job = getJobService();
};

/// The adjustment of market prices by a coefficient: in the 2006 series with its own columns and checks.
class KPFDorvaJobAdjustResSumGridFrameExtension : public KPFGridFrameExtension
{
public:
    using KPFGridFrameExtension::KPFGridFrameExtension;

    void customizeGridSetting(WLXGridSetting* setting) override;

protected:
    std::unique_ptr<ZKRGridEventHandler> createHandler() override;
};

/// The resources of one norm item or mix.
class KPFDorvaLMMDetailGridFrameExtension : public KPFGridFrameExtension
{
public:
    using KPFGridFrameExtension::KPFGridFrameExtension;

    void customizeGridSetting(WLXGridSetting* setting) override;

protected:
    std::unique_ptr<ZKRGridEventHandler> createHandler() override;
};

/// The resources of several norm items, summed.
class KPFDorvaMergedLMMDetailGridFrameExtension : public KPFGridFrameExtension
{
public:
    using KPFGridFrameExtension::KPFGridFrameExtension;

    void customizeGridSetting(WLXGridSetting* setting) override;
};

/// The base of the handlers of resource grids, whose refusals come before whatever the host would do.
class KPFDorvaResourceEventHandler : public KPFBaseCommonGridEventHandler
{
public:
    explicit KPFDorvaResourceEventHandler(IKPFJobService* job);

    void attachGridEvent(IZKRUIService* uiService, WLXGridDataSource* dataSource) override;

protected:
    IKPFJobService* const m_job;
    const bool m_is2006;
};

namespace ResourceColumns {

/// Adds a column that shows the same field for each of the tables, unless the grid has it already.
void add(WLXGridSetting* setting, const QString& identity, const QStringList& tables, const QString& field,
         int position);
/// The older series call the tax ratio a composite coefficient.
void renameTaxRatio(WLXGridSetting* setting);

} // namespace ResourceColumns

namespace ResourceRows {

/// Whether the row's tax ratio is fixed once the edit is stored.
bool willHaveFixedRatio(const WLXGridCell& cell, const QVariant& value);
/// Mixes, percentages and the resources that balance labour, machine and material costs have no price to enter.
bool hasOwnBudgetPrice(const WLXRecord& resource);

} // namespace ResourceRows
