#include "Host/UI/KPFEditForm.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

KPFEditForm::KPFEditForm(QWidget* parent, IZKRUIService* uiService, const QString& caption, const QString& text,
                         const QString& hint, const WLXField& field)
    : ZKRDialog(parent, uiService), m_editor(new QPlainTextEdit(this))
{
    setWindowTitle(caption.isEmpty() && field ? field.fieldName() : caption);
    if (!hint.isEmpty()) {
        auto* label = new QLabel(hint, this);
        label->setWordWrap(true);
        mainLayout()->addWidget(label);
    }
    m_editor->setPlainText(text);
    m_editor->moveCursor(QTextCursor::End);
    mainLayout()->addWidget(m_editor);
    resize(480, 320);
    m_editor->setFocus();
}

QString KPFEditForm::text() const
{
    return m_editor->toPlainText();
}

bool KPFEditForm::execute(IZKRUIService* uiService, const QString& caption, const QString& text, QString& result,
                          const QString& hint, const WLXField& field)
{
    KPFEditForm form(QApplication::activeWindow(), uiService, caption, text, hint, field);
    if (IKPFPrompt::current().run(form) != QDialog::Accepted)
        return false;
    result = form.text();
    return true;
}
