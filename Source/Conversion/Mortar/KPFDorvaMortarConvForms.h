/*
 * Builds the mortar dialogs in layers: a base form sets the title and the side pane, a wrapper
 * template replaces the explanation, and the aliases at the end pair the result with a grid frame.
 * Two forms also ask for figures the conversion needs, and override initUI() to show the fields
 * and accept() to hand the entries over. The texts come from MortarExplanation, either fixed at
 * compile time as a template argument or chosen at run time.
 */
#pragma once

// One mortar dialog for each series and pricing mode; execute() shows it.

#include "Source/Conversion/Common/KPFDorvaConvForm.h"
#include "Source/Conversion/Mortar/KPFDorvaMortarConvGridFrames.h"
#include "Source/Conversion/Mortar/KPFDorvaMortarExplanations.h"

class QComboBox;
class QLineEdit;

// Base of the mortar dialogs here. Its explanation() depends on the pricing mode and the selected
// norm database, and the forms with other texts override it.
class KPFDorva18BaseHSConvForm : public KPFDorvaConvForm
{
public:
    using KPFDorvaConvForm::KPFDorvaConvForm;

protected:
    QString getWindowsTitle() const override { return "砂浆换算"; }
    QString explanation() const override;
};

/// Grid only: norm pricing has no BQ item whose features could be shown.
class KPFDorva18NormBaseHSConvForm : public KPFDorva18BaseHSConvForm
{
public:
    using KPFDorva18BaseHSConvForm::KPFDorva18BaseHSConvForm;

protected:
    bool hasSidePane() const override { return false; }
};

/// A mortar dialog with one fixed explanation.
template<QString (*text)(), class Base = KPFDorva18BaseHSConvForm>
class KPFDorvaExplainedMortarForm : public Base
{
public:
    using Base::Base;

protected:
    // The function is a template argument, so each text makes a type of its own and the
    // constructors need no extra parameter.
    QString explanation() const override { return text(); }
};

/// Explains the rules of those books that the listed items come from.
template<class Base>
class KPFDorvaBooksExplainedForm : public Base
{
public:
    using Base::Base;

protected:
    QString explanation() const override
    {
        // A set, so a book counts once however many items come from it. The books are read from
        // the grid's temporary model, so the grid must exist and be filled before the explanation
        // is asked for.
        QSet<int> normDBIDs;
        // Base is a template parameter, so m_grid is found only through this->.
        for (const WLXRecord& workItem : this->m_grid->getTempModel().findTable(ptnNormItem).records())
            normDBIDs << workItem.asInteger(pfnDBID);
        return MortarExplanation::forNormDBs(normDBIDs);
    }
};

// The BQ form for items of several books. Its norm pricing counterpart below applies the same
// template to KPFDorva18NormBaseHSConvForm and so has no side pane.
class KPFDorva18ShowMortarConv : public KPFDorvaBooksExplainedForm<KPFDorva18BaseHSConvForm>
{
public:
    using KPFDorvaBooksExplainedForm::KPFDorvaBooksExplainedForm;
};

class KPFDorvaHefei2000MortarForm : public KPFDorvaExplainedMortarForm<MortarExplanation::hefei2000>
{
public:
    using KPFDorvaExplainedMortarForm::KPFDorvaExplainedMortarForm;

protected:
    QString getWindowsTitle() const override { return "砂浆换算(合肥)"; }
    // Stated outright, as the alias below pairs this form with a norm pricing grid and the
    // explanation is still to be shown.
    bool hasSidePane() const override { return true; }
};

/// Asks for the price of the electricity that the conversion adds.
class KPFDorvaChuzhouMortarForm : public KPFDorvaExplainedMortarForm<MortarExplanation::chuzhou2006>
{
public:
    using KPFDorvaExplainedMortarForm::KPFDorvaExplainedMortarForm;

    void accept() override;

protected:
    void initUI() override;

private:
    void initPowerFareUI();

    // Null until initUI() has run. The fare itself is kept in the project's options, not here.
    QLineEdit* m_powerFare = nullptr;
};

/// The 2009 book leaves the deductions to each city, so the user enters them.
class KPFDorva09MortarConvForm : public KPFDorva18BaseHSConvForm
{
public:
    /// `inputs` carries the confirmed entries to the next call.
    static void execute(QStringList* inputs, QWidget* parent, IZKRUIService* uiService)
    {
        // The form is a temporary that lives until showModal() returns, so `inputs` has to stay
        // valid only for this call.
        KPFDorva09MortarConvForm(inputs, parent, uiService).showModal();
    }

    // Keeps the pointer and not a copy: initUI() reads the list and accept() overwrites it.
    // Neither tests for null, so a list must be given, though it may be empty.
    KPFDorva09MortarConvForm(QStringList* inputs, QWidget* parent, IZKRUIService* uiService)
        : KPFDorva18BaseHSConvForm(parent, uiService), m_inputs(inputs)
    {
    }

    void accept() override;

protected:
    // Chooses the frame by pricing mode at run time, so this form serves both modes without an
    // alias below.
    KPFDorvaConvGridFrame* getConvGridFrame() const override;
    // Empty because initUI() puts the text into the side pane itself.
    QString explanation() const override { return {}; }
    void initUI() override;
    bool hasSidePane() const override { return true; }
    QString getLableName() const override { return "换算说明"; }
    // Does nothing, so moving to another row leaves the text from initUI() in place.
    void onCurRecordChange(const WLXRecord&) override {}

private:
    QLineEdit* createFactorEdit(const QString& name, const QString& text);

    // Owned by the caller. Holds labor, the index of the mixer share, mixer and electricity, in
    // this order; a list of any other length is ignored in favor of the defaults.
    QStringList* m_inputs;
    QLineEdit* m_labor = nullptr;
    QComboBox* m_mixerShare = nullptr;
    QLineEdit* m_mixer = nullptr;
    QLineEdit* m_electricity = nullptr;
};

using KPFDorvaGroutForm = KPFDorvaExplainedMortarForm<MortarExplanation::prefabricated>;
using KPFDorvaRepairMortarForm = KPFDorvaExplainedMortarForm<MortarExplanation::repair>;
using KPFDorvaHefei2006MortarForm = KPFDorvaExplainedMortarForm<MortarExplanation::hefei2006>;

using KPFDorva18MortarConvForm = KPFDorvaConvFormOver<KPFDorva18BaseHSConvForm, KPFDorva18MortarConvGridFrame>;
using KPFDorva18NormMortarConvForm =
    KPFDorvaConvFormOver<KPFDorva18NormBaseHSConvForm, KPFDorva18NormMortarConvGridFrame>;
using KPFDorva18NewMortarConvForm = KPFDorvaConvFormOver<KPFDorva18ShowMortarConv, KPFDorva18NewMortarConvGridFrame>;
using KPFDorva18NewNormMortarConvForm = KPFDorvaConvFormOver<KPFDorvaBooksExplainedForm<KPFDorva18NormBaseHSConvForm>,
                                                             KPFDorva18NewNormMortarConvGridFrame>;
using KPFDorva18ZPSMortarConvForm = KPFDorvaConvFormOver<KPFDorvaGroutForm, KPFDorva18ZPSMortarConvGridFrame>;
using KPFDorva18ZPSNormMortarConvForm =
    KPFDorvaConvFormOver<KPFDorvaExplainedMortarForm<MortarExplanation::prefabricated, KPFDorva18NormBaseHSConvForm>,
                         KPFDorva18ZPSNormMortarConvGridFrame>;
using KPFDorva21MortarConvForm = KPFDorvaConvFormOver<KPFDorvaRepairMortarForm, KPFDorva21MortarConvGridFrame>;
using KPFDorva21NormMortarConvForm =
    KPFDorvaConvFormOver<KPFDorvaExplainedMortarForm<MortarExplanation::repair, KPFDorva18NormBaseHSConvForm>,
                         KPFDorva21NormMortarConvGridFrame>;
using KPFDorva06MortarConvForm = KPFDorvaConvFormOver<KPFDorvaHefei2006MortarForm, KPFDorva06MortarConvGridFrame>;
using KPFDorva06MortarConvForm_CZ = KPFDorvaConvFormOver<KPFDorvaChuzhouMortarForm, KPFDorva06MortarConvGridFrame_CZ>;
using KPFDorva00NormMortarConvForm =
    KPFDorvaConvFormOver<KPFDorvaHefei2000MortarForm, KPFDorva00NormMortarConvGridFrame>;
