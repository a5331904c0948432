#pragma once

// The mortar rules of the cities, for the 2000, 2006 and 2009 books.

#include "Source/Conversion/Mortar/KPFDorva18MortarConvHandler.h"

/// The option that holds Chuzhou's price of electricity.
inline constexpr char kPowerFare[] = "PowerFare";

/// Hefei: labour and mixer shifts go in proportion to the mortar. The factors are single-precision, per m3.
class KPFDorva06MortarConvHandler : public KPFDorva18MortarConvHandler
{
public:
    using KPFDorva18MortarConvHandler::KPFDorva18MortarConvHandler;

protected:
    void dealDeductionCLConv(double usage, const QString& destCode) override;
    virtual float getLaborDeduction() const { return 0.309F; }
    virtual float getMachineDeduction() const { return 0.167F; }

private:
    WLXRecord findDetailByResCode(const QString& code) const;
};

/// Chuzhou: the mixer goes entirely, and electricity is added.
class KPFDorva06MortarConvHandler_CZ : public KPFDorva06MortarConvHandler
{
public:
    using KPFDorva06MortarConvHandler::KPFDorva06MortarConvHandler;

protected:
    void dealDeductionCLConv(double usage, const QString& destCode) override;
    /// Meant as it stands, although the dialog's explanation speaks of 0.3.
    float getLaborDeduction() const override { return 3.0F; }
    /// The share of each mixer detail that goes.
    virtual float getCZMachineDeduction() const { return 1.0F; }
    virtual float getElectricAdd() const { return 2.0F; }
    virtual QString getElectricResCode() const { return "08BCL0011"; }
    virtual QString getLaborResCode() const;
    virtual QString getMixerResCode() const;

    void addElectricResource(double amount);

private:
    void applyPowerFare(const WLXRecord& resource) const;
};

/// The deductions as the user enters them in the 2009 dialog.
struct KPFDorvaMortarFactors
{
    bool isCZ = false;
    float laborDec = 0;
    float machineDec = 0;
    /// In percent.
    float czMachineDec = 0;
    float electricAdd = 0;
};

class KPFDorva09MortarConvHandler : public KPFDorva06MortarConvHandler_CZ
{
public:
    KPFDorva09MortarConvHandler(IKPFJobService& job, const KPFDorvaMortarFactors& factors)
        : KPFDorva06MortarConvHandler_CZ(job), m_factors(factors)
    {
    }

protected:
    void dealDeductionCLConv(double usage, const QString& destCode) override;
    float getLaborDeduction() const override { return m_factors.laborDec; }
    float getMachineDeduction() const override { return m_factors.machineDec; }
    float getCZMachineDeduction() const override { return m_factors.czMachineDec / 100; }
    float getElectricAdd() const override { return m_factors.electricAdd; }
    QString getElectricResCode() const override { return "09JX9001"; }
    QString getLaborResCode() const override;
    QString getMixerResCode() const override;

private:
    const KPFDorvaMortarFactors m_factors;
};

/// Hefei's rule for the 2000 books, in which each database has its own codes for labour and mixer.
class KPFDorva00NormMortarConvHandler : public KPFDorva06MortarConvHandler
{
public:
    using KPFDorva06MortarConvHandler::KPFDorva06MortarConvHandler;

protected:
    void dealDeductionCLConv(double usage, const QString& destCode) override;
    int getReplaceItemNormDBID() const override { return NormDB::HefeiBuilding2000; }
};
