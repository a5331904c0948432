#pragma once

#include "Host/Base/KPFPrompt.h"

#include <QDialog>
#include <QPointer>

class IZKRUIService;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

/// A form with OK and Cancel. A subclass does its work in accept(); what that throws is shown, and the form stays open.
class ZKRDialog : public QDialog, public IZKRMessageBoxIntf
{
    Q_OBJECT

public:
    ZKRDialog(QWidget* parent, IZKRUIService* uiService);

    IZKRUIService* uiService() const { return m_uiService; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

protected:
    /// For the form's content; empty at first.
    QVBoxLayout* mainLayout() const { return m_mainLayout; }
    /// A stretch, OK and Cancel; what is inserted at 0 stands on the left.
    QHBoxLayout* buttonLayout() const { return m_buttonLayout; }
    /// A push button whose work may throw; the caller places it.
    QPushButton* createButton(const QString& caption, std::function<void()> work);
    QWidget* messageParent() override { return window(); }

private:
    IZKRUIService* m_uiService;
    QVBoxLayout* m_mainLayout;
    QHBoxLayout* m_buttonLayout;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
};

/// The titled window in which a form is shown. It borrows the form, and gives it back when it is destroyed.
class KPFCustomTitleDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KPFCustomTitleDialog(QWidget* parent = nullptr);
    ~KPFCustomTitleDialog() override;

    /// Shows the form under its own window title; true when it was accepted.
    static bool run(QDialog& form, QWidget* parent = nullptr);

    /// Takes the form's size and window title.
    void addDialog(QDialog* form);
    void setTitleName(const QString& title);
    /// 1 when the form was accepted.
    int dialogExec();

    void reject() override;

private:
    QLabel* m_title;
    QPointer<QDialog> m_form;
    QPointer<QWidget> m_formParent;
};
