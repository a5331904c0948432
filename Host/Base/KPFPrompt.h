#pragma once

#include <QString>

#include <functional>

class QDialog;
class QWidget;

/// The answers to a question; the values are Qt's standard buttons.
enum KPFAnswer { kAnswerClosed = 0, kAnswerYes = 0x4000, kAnswerNo = 0x10000, kAnswerCancel = 0x400000 };
/// The buttons of a question.
enum KPFButtons { kYesNo = 0, kYesNoCancel = 1 };

struct KPFMessage
{
    enum class Kind { Tip, Warning, Error, Question };

    Kind kind = Kind::Tip;
    QString text;
    QString title;
    QWidget* parent = nullptr;
    KPFButtons buttons = kYesNo;
};

struct KPFFileRequest
{
    enum class Kind { Open, Save, Folder };

    Kind kind = Kind::Open;
    QString title;
    QString suggestion;
    QString filter;
    QWidget* parent = nullptr;
};

class IKPFProgressForm
{
public:
    virtual ~IKPFProgressForm() = default;

    virtual void BeginProgressForm(const QString& title) = 0;
    virtual void UpdateProgressForm(const QString& text, int percent) = 0;
    virtual void EndProgressForm() = 0;
};

/// The one way to the user: every message, question, file chooser, progress form and modal dialog goes through the
/// current prompt, so that a script can stand in for the person. The prompt made last is the current one while it
/// lives.
class IKPFPrompt : public IKPFProgressForm
{
public:
    IKPFPrompt();
    ~IKPFPrompt() override;
    Q_DISABLE_COPY_MOVE(IKPFPrompt)

    /// Throws when the application has set none up.
    static IKPFPrompt& current();

    virtual KPFAnswer show(const KPFMessage& message) = 0;
    /// An empty text when the user cancels.
    virtual QString chooseFile(const KPFFileRequest& request) = 0;
    /// Runs the dialog modally and gives its result.
    virtual int run(QDialog& dialog) = 0;

private:
    IKPFPrompt* m_previous;
};

class TXRBMessageBox
{
public:
    static void tip(const QString& text, QWidget* parent = nullptr, const QString& title = {});
    static void warn(const QString& text, QWidget* parent = nullptr, const QString& title = {});
    static void error(const QString& text, QWidget* parent = nullptr, const QString& title = {});
    static KPFAnswer confirm(const QString& text, KPFButtons buttons = kYesNo, QWidget* parent = nullptr,
                             const QString& title = {});
};

/// A short notice while the user edits, such as why a typed value was refused. It needs no answer.
void showPrompt(const QString& text, QWidget* parent = nullptr);

/// Message boxes for extensions, frames, dialogs and the controllers that they lend themselves to.
class IZKRMessageBoxIntf
{
public:
    virtual ~IZKRMessageBoxIntf() = default;

    virtual void tip(const QString& text) { TXRBMessageBox::tip(text, messageParent()); }
    virtual void warn(const QString& text) { TXRBMessageBox::warn(text, messageParent()); }
    virtual void error(const QString& text) { TXRBMessageBox::error(text, messageParent()); }
    virtual KPFAnswer confirm(const QString& text, KPFButtons buttons = kYesNo)
    {
        return TXRBMessageBox::confirm(text, buttons, messageParent());
    }

protected:
    virtual QWidget* messageParent() { return nullptr; }
};

/// Keeps a progress form open for its own lifetime.
class KPFProgressScope
{
public:
    explicit KPFProgressScope(const QString& title, IKPFProgressForm& form = IKPFPrompt::current()) : m_form(form)
    {
        m_form.BeginProgressForm(title);
    }
    ~KPFProgressScope() { m_form.EndProgressForm(); }
    Q_DISABLE_COPY_MOVE(KPFProgressScope)

    void update(const QString& text, int percent) { m_form.UpdateProgressForm(text, percent); }

private:
    IKPFProgressForm& m_form;
};

/// Runs what the user asked for. An exception is shown as an error instead of reaching the event loop; the result
/// tells whether the work ran to its end.
bool runShowingErrors(const std::function<void()>& work, QWidget* parent = nullptr);
