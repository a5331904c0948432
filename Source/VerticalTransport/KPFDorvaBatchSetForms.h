// The dialogs that give many norm items one class at once.
#pragma once

#include "Host/UI/ZKRDialog.h"
#include "Source/VerticalTransport/KPFDorvaVerticalTransController.h"

class QComboBox;

/// A label and a list of dictionary rows.
class KPF_DORVA_EXPORT KPFDorvaBatchSetForm : public ZKRDialog
{
protected:
    // Leaves OK disabled, so a derived constructor has to call addChoice before the user can
    // confirm.
    KPFDorvaBatchSetForm(WLXRecordList rows, const QString& title, const QString& label, QWidget* parent,
                         IZKRUIService* uiService);

    void addChoice(const QString& text, const WLXRecord& entry);
    // The ID of the chosen dictionary row, not its list position; it means something only once a
    // choice was added.
    int chosenID() const;

    const WLXRecordList m_rows;
    QComboBox* const m_choices;
};

// Lists the filter types in their numeric order. The controller is not owned and must outlive the
// dialog, because accept calls it.
class KPF_DORVA_EXPORT KPFDorvaVerticalTransBatchSetFilterTypeForm : public KPFDorvaBatchSetForm
{
public:
    KPFDorvaVerticalTransBatchSetFilterTypeForm(const WLXRecordList& rows, KPFDorvaVerticalTransController* controller,
                                                QWidget* parent, IZKRUIService* uiService);
    void accept() override;

private:
    KPFDorvaVerticalTransController* const m_controller;
};

class KPF_DORVA_EXPORT KPFDorvaVerticalTransBatchSetStatTypeForm : public KPFDorvaBatchSetForm
{
public:
    KPFDorvaVerticalTransBatchSetStatTypeForm(const WLXRecordList& rows, KPFDorvaVerticalTransController* controller,
                                              QWidget* parent, IZKRUIService* uiService);
    void accept() override;

private:
    KPFDorvaVerticalTransController* const m_controller;
};

// Takes its dictionary from the given model, but needs uiService to supply the job as well: accept
// reads the job's items and logs the operation there.
class KPF_DORVA_EXPORT KPFDorvaBatchSetOverHighFilterTypeForm : public KPFDorvaBatchSetForm
{
public:
    KPFDorvaBatchSetOverHighFilterTypeForm(QWidget* parent, const WLXRecordList& rows, WLXModel model,
                                           IZKRUIService* uiService);
    void accept() override;

private:
    const WLXModel m_model;
};
