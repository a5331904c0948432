#include "Workbench/Kit/KPFScriptedPrompt.h"

#include "Workbench/Kit/KPFDrivers.h"

#include <QDialog>

template<class Item>
Item KPFScriptedPrompt::next(std::deque<Item>& queue, const QString& occasion)
{
    if (queue.empty()) {
        m_surprises << occasion;
        return {};
    }
    Item item = std::move(queue.front());
    queue.pop_front();
    return item;
}

QStringList KPFScriptedPrompt::takeMessages()
{
    return std::exchange(m_messages, {});
}

KPFAnswer KPFScriptedPrompt::show(const KPFMessage& message)
{
    m_messages << message.text;
    if (onMessage)
        onMessage(message);
    return message.kind == KPFMessage::Kind::Question ? next(m_answers, "question: " + message.text) : kAnswerClosed;
}

QString KPFScriptedPrompt::chooseFile(const KPFFileRequest& request)
{
    fileSuggestions << request.suggestion;
    fileFilters << request.filter;
    return next(m_files, "file chooser: " + request.title);
}

int KPFScriptedPrompt::run(QDialog& dialog)
{
    const DialogScript script = next(m_scripts, "dialog: " + dialog.windowTitle());
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    settle();
    try {
        if (script)
            script(dialog);
    } catch (const std::exception& failure) {
        m_surprises << QString("script: ") + failure.what();
    }
    if (dialog.isVisible())
        dialog.reject();
    return dialog.result();
}

void KPFScriptedPrompt::BeginProgressForm(const QString& title)
{
    ++m_progressDepth;
    progressLog << title;
}

void KPFScriptedPrompt::UpdateProgressForm(const QString& text, int percent)
{
    progressLog << text + ' ' + QString::number(percent);
}
