#pragma once

#include "Host/Base/KPFPrompt.h"

#include <QStringList>

#include <deque>
#include <utility>

/// Stands in for the user, in tests and in the tour. It answers from queues that are filled beforehand; what it was not
/// prepared for it closes, and notes among the surprises.
class KPFScriptedPrompt : public IKPFPrompt
{
public:
    using DialogScript = std::function<void(QDialog&)>;

    void willAnswer(KPFAnswer answer) { m_answers.push_back(answer); }
    void willChooseFile(const QString& path) { m_files.push_back(path); }
    /// The script gets the next dialog once it is on the screen, and ends it by pressing a button. A dialog that is
    /// still open afterwards is cancelled.
    void willRun(DialogScript script) { m_scripts.push_back(std::move(script)); }
    /// Whether every prepared answer, file and script has been used.
    bool isUsedUp() const { return m_answers.empty() && m_files.empty() && m_scripts.empty(); }

    /// The texts of all messages and questions since the last call.
    QStringList takeMessages();
    /// Questions, file choosers and dialogs that nothing was prepared for, and what dialog scripts threw.
    QStringList takeSurprises() { return std::exchange(m_surprises, {}); }
    /// Called for each message and question, before it is answered.
    std::function<void(const KPFMessage&)> onMessage;

    bool isProgressOpen() const { return m_progressDepth > 0; }
    /// The folder or file that each file chooser started from, and the filter it offered.
    QStringList fileSuggestions;
    QStringList fileFilters;
    /// "title", then "text percent" for each update.
    QStringList progressLog;

    KPFAnswer show(const KPFMessage& message) override;
    QString chooseFile(const KPFFileRequest& request) override;
    int run(QDialog& dialog) override;
    void BeginProgressForm(const QString& title) override;
    void UpdateProgressForm(const QString& text, int percent) override;
    void EndProgressForm() override { --m_progressDepth; }

private:
    template<class Item>
    Item next(std::deque<Item>& queue, const QString& occasion);

    std::deque<KPFAnswer> m_answers;
    std::deque<QString> m_files;
    std::deque<DialogScript> m_scripts;
    QStringList m_messages;
    QStringList m_surprises;
    int m_progressDepth = 0;
};
