/*
 * Builds a message box for a single use and runs it through the current IKPFPrompt, either with
 * the cancel button hidden or as a yes/no question.
 */
#include "Source/Bid/ServicePlugin/KPFDorvaErrMsgBox.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

void KPFDorvaErrMsgBox::refuse(const QString& text)
{
    KPFDorvaErrMsgBox box;
    box.cancelButton()->hide();
    box.setMessage(text);
    IKPFPrompt::current().run(box);
}

bool KPFDorvaErrMsgBox::ask(const QString& text)
{
    KPFDorvaErrMsgBox box;
    box.setBtnYesNo();
    box.setMessage(text);
    return IKPFPrompt::current().run(box) == Accepted;
}

void KPFDorvaErrMsgBox::setMessage(const QString& text)
{
    auto* tipLabel = new QLabel;
    tipLabel->setObjectName("tipLabel");
    tipLabel->setTextFormat(Qt::PlainText);
    tipLabel->setText(text);
    tipLabel->setWordWrap(true);
    tipLabel->setMinimumWidth(440);
    mainLayout()->addWidget(tipLabel);
    // The size must be final first, because the centring works from rect().
    adjustSize();
    centerOnCursorScreen();
}

void KPFDorvaErrMsgBox::setBtnYesNo()
{
    okButton()->setText("是");
    cancelButton()->setText("否");
}

void KPFDorvaErrMsgBox::centerOnCursorScreen()
{
    // screenAt gives null when no screen holds the cursor; the primary screen then serves.
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        move(screen->geometry().center() - rect().center());
}
