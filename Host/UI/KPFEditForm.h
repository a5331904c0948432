#pragma once

#include "Host/Engine/WLXRecord.h"
#include "Host/UI/ZKRDialog.h"

class QPlainTextEdit;

/// A long text edited in a form of its own, where a grid cell is too narrow for it. OK hands the text back; Cancel, or
/// closing the window, leaves it as it was.
class KPFEditForm : public ZKRDialog
{
    Q_OBJECT

public:
    /// The hint, when given, stands above the text; the field, when given, names the form if the caption does not.
    KPFEditForm(QWidget* parent, IZKRUIService* uiService, const QString& caption, const QString& text,
                const QString& hint = {}, const WLXField& field = {});

    QString text() const;

    /// Shows the form modally over the active window; true, with the edited text, when the user pressed OK.
    static bool execute(IZKRUIService* uiService, const QString& caption, const QString& text, QString& result,
                        const QString& hint = {}, const WLXField& field = {});

private:
    QPlainTextEdit* m_editor;
};
