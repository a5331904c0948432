#pragma once

#include "Host/Features/Excel/KPFImportExcelService.h"
#include "Source/Entry/Common/KPFDorvaFeaturePlugin.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

/// The province's answers to the Excel import of a unit project: measure rows, day work, quantity expressions, the
/// column menus, the unit-price analysis sheet and owner-supplied materials.
class KPF_DORVA_EXPORT KPFDorvaJobImportExcelServicePlugin : public KPFDorvaFeaturePlugin<IKPFImportExcelServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

/// Measure sheets come in with measure rows, which the sub-item works know as divisions and BQ items.
class KPF_DORVA_EXPORT KPFDorvaImportProcessPlugin : public IKPFImportProcessPlugin, public IKPFCustomExcelModelPlugin
{
public:
    explicit KPFDorvaImportProcessPlugin(IKPFJobService* job) : m_job(job) {}

    void beforeRecognize(TVNExcelModel* /*sheet*/) override {}
    void afterRecognize(TVNExcelModel* /*sheet*/) override {}
    void beforeConvert(TVNExcelModel* /*sheet*/) override {}
    void afterConvert(WLXModel /*converted*/) override {}
    void beforeImportSheet(WLXModel /*converted*/) override {}
    void beforeImportRecord(WLXRecord /*row*/) override {}
    void afterImportRecord(WLXRecord /*row*/, WLXRecord /*target*/) override {}
    void beforeImportTitle(WLXRecord /*row*/) override {}
    void afterImportTitle(WLXRecord /*row*/, WLXRecord /*target*/) override {}
    void afterImportSheet(WLXModel /*project*/) override {}
    void beginImport(int kind, KPFExcelRowKinds* rows, const QString& sheetName, int rowCount) override;
    void endImport() override { m_rows = nullptr; }
    void relabelMeasureRow(int row, const TVNExcelModel* sheet) override;
    void beforeMarkColumn(int /*col*/, const QString& /*caption*/) override {}
    void afterMarkColumn(int /*col*/, const QString& /*caption*/) override {}
    void beforeMarkRow(int /*row*/, const QString& /*kind*/) override {}
    void afterMarkRow(int /*row*/, const QString& /*kind*/) override {}
    void afterClearMarks(TVNExcelModel* /*sheet*/) override {}
    void afterImportTable(WLXTable /*target*/) override {}
    void afterImport(bool /*imported*/) override {}

    void customExcelModel(TVNExcelModel& /*sheet*/) override {}

private:
    IKPFJobService* const m_job;
    int m_kind = 0;
    KPFExcelRowKinds* m_rows = nullptr;
};

class KPF_DORVA_EXPORT KPFDorvaImportSettingPlugin : public KPFDorvaJobHook<IKPFImportSettingPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void customizeFileFilter(QString& /*filter*/) override {}
    void customizeDayWorkText(QString& text) override;
    void customizeMeasuresText(QString& /*text*/) override {}
    void customizeMaterialListText(QString& /*text*/) override {}
    void customizeMaterialTargets(QStringList& /*tables*/) override {}
    void customizeSheetHelp(QString& /*text*/) override {}
    void removeMeasureEntries(int kind, QStringList& entries) override;
    void customizeMarkHint(int /*kind*/, QString& /*text*/) override {}
    void customizeOperationDescription(int /*kind*/, QString& /*text*/) override {}
    void customizeShownRows(int /*kind*/, int& /*rows*/) override {}
    void customizeCheckedSheets(int /*kind*/, QStringList& /*sheets*/) override {}
};

/// A quantity written as (x)*0 is kept for its figure only; the figure is taken in the unit's own multiple.
class KPF_DORVA_EXPORT KPFDorvaCustomQuantityExprPlugin : public IKPFCustomQuantityExprPlugin
{
public:
    void customQuantityExpr(WLXRecord record, QString fieldName, bool& changed) override;
};

class KPF_DORVA_EXPORT KPFDorvaCustomAfterInitColMenuPlugin
    : public KPFDorvaJobHook<IKPFCustomMainMaterialAfterInitColMenu>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void afterInitColMenu(KPFExcelColMenu* menu, bool& forOwnerSuppliedMaterials) override;
};

class KPF_DORVA_EXPORT KPFDorvaQueryCustomZHDJFXPlugin : public KPFDorvaJobHook<IKPFQueryCustomZHDJFXPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void queryCustomZHDJFX(const TVNExcelModel* sheet, QString firstText, QString secondText,
                           bool& isAnalysisSheet) override;
};

/// Owner-supplied quantities and prices arrive as typed, with thousands separators and line breaks.
class KPF_DORVA_EXPORT KPFDorvaCustomImportExcelResFieldPlugin : public IKPFCustomImportExcelResFieldPlugin
{
public:
    void customResField(WLXRecord& target, WLXRecord& source) override;
};

class KPF_DORVA_EXPORT KPFDorvaCustomImportExcelPartACodePlugin
    : public KPFDorvaJobHook<IKPFCustomImportExcelPartACodePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void customPartACodeCaption(const TVNExcelModel* sheet, QString& caption) override;
};

class KPF_DORVA_EXPORT KPFDorvaCustomImportExcelMatchKeywordsPlugin
    : public KPFDorvaJobHook<IKPFCustomImportExcelMatchKeywordsPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void customMatchKeywords(QStringList& keywords) override;
};

/// A measures sheet words its bases as the province does; the region's mapping puts them into cost codes.
class KPF_DORVA_EXPORT KPFDorvaCustomImportExcelBaseAmountPlugin
    : public KPFDorvaJobHook<IKPFCustomImportExcelBaseAmountPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void customBaseAmount(QString& base) override;
};
