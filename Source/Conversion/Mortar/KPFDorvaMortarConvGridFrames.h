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

/// The same grid for norm pricing, where norm items stand directly under titles.
class KPFDorva18NormBaseHSConvGridFrame : public KPFDorva18BaseHSConvGridFrame
{
public:
    bool isBQPriced() const override { return false; }
};

// Each rule set below is written once and laid over both pricing modes, so that every norm-pricing grid derives from
// the norm-pricing grid of its parent series.

/// The 2018 books: the items of their conversion file, and the building items that it lists.
template<class Base>
class KPFDorva18MortarRules : public Base
{
protected:
    QString getConvFileName() const override;
    bool notNeedConv(const WLXRecord& normItem) const override;
    void initTmpResource() override;
    virtual bool isDictionaryMortar(const WLXRecord& resource) const
    {
        return this->isListed(kMortarDict, rootCodeOf(resource));
    }

    bool isListedNorm(const WLXRecord& normItem) const;
    bool isUnlistedBuildingNorm(const WLXRecord& normItem) const;
};

class KPFDorva18MortarConvGridFrame : public KPFDorva18MortarRules<KPFDorva18BaseHSConvGridFrame>
{};

class KPFDorva18NormMortarConvGridFrame : public KPFDorva18MortarRules<KPFDorva18NormBaseHSConvGridFrame>
{};

/// For the revised 2018 databases, whose items may stand side by side in one project.
template<class Base>
class KPFDorva18NewMortarRules : public Base
{
protected:
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override;
    bool isSameSeries(const WLXRecord& normItem) const override;
    bool notNeedConv(const WLXRecord& normItem) const override;
    bool qualifiesWithoutMixer(const WLXRecord&) const override { return this->isRevisedSelection(); }
    bool isDictionaryMortar(const WLXRecord& resource) const override;
};

class KPFDorva18NewMortarConvGridFrame : public KPFDorva18NewMortarRules<KPFDorva18MortarConvGridFrame>
{};

class KPFDorva18NewNormMortarConvGridFrame : public KPFDorva18NewMortarRules<KPFDorva18NormMortarConvGridFrame>
{};

/// Grouting of the prefabricated book.
template<class Base>
class KPFDorva18ZPSMortarRules : public Base
{
protected:
    using Handler = typename Base::Handler;

    QString getConvFileName() const override
    {
        return this->isBQPriced() ? "Conv/MortarCorvert_ZPS.WLX" : "Conv/NormMortarCorvert_ZPS.WLX";
    }
    bool notNeedConv(const WLXRecord& normItem) const override;
    Handler getConvHandler() const override { return std::make_unique<KPFDorva18ZPSConvertConvHandler>(this->job()); }
};

class KPFDorva18ZPSMortarConvGridFrame : public KPFDorva18ZPSMortarRules<KPFDorva18MortarConvGridFrame>
{};

class KPFDorva18ZPSNormMortarConvGridFrame : public KPFDorva18ZPSMortarRules<KPFDorva18NormMortarConvGridFrame>
{};

/// The 2021 repair books.
template<class Base>
class KPFDorva21MortarRules : public Base
{
protected:
    using Handler = typename Base::Handler;

    QString getConvFileName() const override
    {
        return this->isBQPriced() ? "Conv/MortarCorvert_21.WLX" : "Conv/NormMortarCorvert_21.WLX";
    }
    bool notNeedConv(const WLXRecord& normItem) const override;
    Handler getConvHandler() const override { return std::make_unique<KPFDorva21ConvertConvHandler>(this->job()); }
};

class KPFDorva21MortarConvGridFrame : public KPFDorva21MortarRules<KPFDorva18MortarConvGridFrame>
{};

class KPFDorva21NormMortarConvGridFrame : public KPFDorva21MortarRules<KPFDorva18NormMortarConvGridFrame>
{};

/// The 2009 book, whose deductions the user enters.
template<class Base>
class KPFDorva09MortarRules : public Base
{
public:
    void setfactors(const KPFDorvaMortarFactors& factors) { m_factors = factors; }

protected:
    using Handler = typename Base::Handler;

    QString getConvFileName() const override
    {
        return this->isBQPriced() ? "Conv/09MortarCorvert.WLX" : "Conv/09NormMortarCorvert.WLX";
    }
    bool notNeedConv(const WLXRecord& normItem) const override { return !this->isListedNorm(normItem); }
    Handler getConvHandler() const override
    {
        return std::make_unique<KPFDorva09MortarConvHandler>(this->job(), m_factors);
    }

private:
    KPFDorvaMortarFactors m_factors;
};

class KPFDorva09MortarConvGridFrame : public KPFDorva09MortarRules<KPFDorva18MortarConvGridFrame>
{};

class KPFDorva09NormMortarConvGridFrame : public KPFDorva09MortarRules<KPFDorva18NormMortarConvGridFrame>
{};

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
