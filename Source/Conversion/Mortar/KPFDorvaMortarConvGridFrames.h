#pragma once

// The mortar grids differ in their conversion file, in the items that they take, and in the rule that they convert by.

#include "Source/Conversion/Common/KPFDorvaConvGridFrame.h"
#include "Source/Conversion/Mortar/KPFDorva06MortarConvHandler.h"

class KPFDorva18BaseHSConvGridFrame : public KPFDorvaConvGridFrame
{
protected:
    using Handler = std::unique_ptr<KPFDorva18MortarConvHandler>;

    QString getGridSettingFileName() override;
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override;
    QString getProgressFormName() const override { return "砂浆换算"; }
    bool isSameSeries(const WLXRecord& normItem) const override;
    WLXRecordList getConvLMMRecord(const WLXRecord& normItem) const override;
    void executeHS(KPFProgressScope& progress) override;

    virtual bool qualifiesWithoutMixer(const WLXRecord& normItem) const { return isMixerWaived(normItem); }
    /// For the items whose database has no rule of its own.
    virtual Handler getConvHandler() const { return std::make_unique<KPFDorva18MortarConvHandler>(job()); }
    Handler getConvHandler(int normDBID) const;
    /// The details whose resource passes the test, for the series that ask for neither unit nor mixer.
    static WLXRecordList detailsWith(const WLXRecord& normItem, const WLXFilterRecordEvent& isMortar);
};

class KPFDorva18MortarConvGridFrame : public KPFDorva18BaseHSConvGridFrame
{
protected:
    QString getConvFileName() const override;
    bool notNeedConv(const WLXRecord& normItem) const override;
    void initTmpResource() override;
    virtual bool isDictionaryMortar(const WLXRecord& resource) const
    {
        return isListed(kMortarDict, rootCodeOf(resource));
    }

    bool isListedNorm(const WLXRecord& normItem) const;
    bool isUnlistedBuildingNorm(const WLXRecord& normItem) const;
};

/// For the revised 2018 databases, whose items may stand side by side in one project.
class KPFDorva18NewMortarConvGridFrame : public KPFDorva18MortarConvGridFrame
{
protected:
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override;
    bool isSameSeries(const WLXRecord& normItem) const override;
    bool notNeedConv(const WLXRecord& normItem) const override;
    bool qualifiesWithoutMixer(const WLXRecord&) const override { return isRevisedSelection(); }
    bool isDictionaryMortar(const WLXRecord& resource) const override;
};

class KPFDorva18ZPSMortarConvGridFrame : public KPFDorva18MortarConvGridFrame
{
protected:
    QString getConvFileName() const override
    {
        return isBQPriced() ? "Conv/MortarCorvert_ZPS.WLX" : "Conv/NormMortarCorvert_ZPS.WLX";
    }
    bool notNeedConv(const WLXRecord& normItem) const override;
    Handler getConvHandler() const override { return std::make_unique<KPFDorva18ZPSConvertConvHandler>(job()); }
};

class KPFDorva21MortarConvGridFrame : public KPFDorva18MortarConvGridFrame
{
protected:
    QString getConvFileName() const override
    {
        return isBQPriced() ? "Conv/MortarCorvert_21.WLX" : "Conv/NormMortarCorvert_21.WLX";
    }
    bool notNeedConv(const WLXRecord& normItem) const override;
    Handler getConvHandler() const override { return std::make_unique<KPFDorva21ConvertConvHandler>(job()); }
};

class KPFDorva09MortarConvGridFrame : public KPFDorva18MortarConvGridFrame
{
public:
    void setfactors(const KPFDorvaMortarFactors& factors) { m_factors = factors; }

protected:
    QString getConvFileName() const override
    {
        return isBQPriced() ? "Conv/09MortarCorvert.WLX" : "Conv/09NormMortarCorvert.WLX";
    }
    bool notNeedConv(const WLXRecord& normItem) const override { return !isListedNorm(normItem); }
    Handler getConvHandler() const override { return std::make_unique<KPFDorva09MortarConvHandler>(job(), m_factors); }

private:
    KPFDorvaMortarFactors m_factors;
};

using KPFDorva18NormMortarConvGridFrame = KPFDorvaNormPriced<KPFDorva18MortarConvGridFrame>;
using KPFDorva18NewNormMortarConvGridFrame = KPFDorvaNormPriced<KPFDorva18NewMortarConvGridFrame>;
using KPFDorva18ZPSNormMortarConvGridFrame = KPFDorvaNormPriced<KPFDorva18ZPSMortarConvGridFrame>;
using KPFDorva21NormMortarConvGridFrame = KPFDorvaNormPriced<KPFDorva21MortarConvGridFrame>;
using KPFDorva09NormMortarConvGridFrame = KPFDorvaNormPriced<KPFDorva09MortarConvGridFrame>;

class KPFDorva00NormMortarConvGridFrame : public KPFDorva18NormMortarConvGridFrame
{
protected:
    QString getConvFileName() const override { return "Conv/NormMortarCorvert_00HF.WLX"; }
    WLXRecordList getConvLMMRecord(const WLXRecord& normItem) const override;
    Handler getConvHandler() const override { return std::make_unique<KPFDorva00NormMortarConvHandler>(job()); }
};

class KPFDorva06MortarConvGridFrame : public KPFDorva18BaseHSConvGridFrame
{
protected:
    QString getConvFileName() const override { return "Conv/MortarCorvert_06HF.WLX"; }
    void initTmpResource() override;
    WLXRecordList getConvLMMRecord(const WLXRecord& normItem) const override;
    Handler getConvHandler() const override { return std::make_unique<KPFDorva06MortarConvHandler>(job()); }
    virtual bool isReadyMortar(const QString& rootCode) const;
};

class KPFDorva06MortarConvGridFrame_CZ : public KPFDorva06MortarConvGridFrame
{
protected:
    QString getConvFileName() const override { return "Conv/MortarCorvert_06CZ.WLX"; }
    Handler getConvHandler() const override { return std::make_unique<KPFDorva06MortarConvHandler_CZ>(job()); }
    bool isReadyMortar(const QString& rootCode) const override;
};
