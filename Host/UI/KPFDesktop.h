#pragma once

#include "Host/Base/KPFPrompt.h"

#include <QElapsedTimer>

#include <memory>

class QApplication;
class QMessageBox;
class QProgressDialog;

/// The host's look: style, Chinese font and style sheet.
void applyHostStyle(QApplication& application);
/// Qt's own texts in Chinese: file dialogs, standard buttons and system errors. False where the translation is missing.
bool applyHostLanguage(QApplication& application);

/// The box that shows a message, with Chinese buttons whose result is a KPFAnswer.
std::unique_ptr<QMessageBox> createMessageBox(const KPFMessage& message);

/// Talks to a person at the screen.
class KPFDesktopPrompt : public IKPFPrompt
{
public:
    KPFDesktopPrompt();
    ~KPFDesktopPrompt() override;

    KPFAnswer show(const KPFMessage& message) override;
    /// A folder chooser starts in the folder last chosen for the same title, remembered in the user's settings.
    QString chooseFile(const KPFFileRequest& request) override;
    int run(QDialog& dialog) override;

    void BeginProgressForm(const QString& title) override;
    void UpdateProgressForm(const QString& text, int percent) override;
    void EndProgressForm() override;

private:
    std::unique_ptr<QProgressDialog> m_progress;
    int m_progressDepth = 0;
    QElapsedTimer m_sincePainted;
};
