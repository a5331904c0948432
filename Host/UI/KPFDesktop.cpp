#include "Host/UI/KPFDesktop.h"

#include "Host/Project/KPFContext.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTranslator>
#include <QTreeView>

namespace {

constexpr char kStyleSheet[] = R"(
#ribbon { background: #f5f7fa; border-bottom: 1px solid #d0d6de; }
#ribbonGroup { border-right: 1px solid #d0d6de; }
#ribbonGroup QLabel { color: #6b7480; font-size: 11px; }
#dialogTitle { background: #2f6fb3; color: white; font-weight: bold; padding: 6px 10px; }
QTableView { gridline-color: #dde2e8; selection-background-color: #cfe4fb; selection-color: black; }
)";

/// Keeps a closed question apart from No, which Qt would answer for it.
class MessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void closeEvent(QCloseEvent*) override { done(kAnswerClosed); }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Cancel))
            done(kAnswerClosed);
        else
            QMessageBox::keyPressEvent(event);
    }
};

std::pair<QMessageBox::Icon, const char*> iconAndTitle(KPFMessage::Kind kind)
{
    switch (kind) {
    case KPFMessage::Kind::Warning:
        return {QMessageBox::Warning, "警告"};
    case KPFMessage::Kind::Error:
        return {QMessageBox::Critical, "错误"};
    case KPFMessage::Kind::Question:
        return {QMessageBox::Question, "确认"};
    default:
        return {QMessageBox::Information, "提示"};
    }
}

} // namespace

void applyHostStyle(QApplication& application)
{
    QFont font("Noto Sans CJK SC");
    font.setPixelSize(12);
    QApplication::setStyle("Fusion");
    QApplication::setFont(font);
    application.setStyleSheet(kStyleSheet);
}

bool applyHostLanguage(QApplication& application)
{
    // The catalogue of all of Qt's modules; it brings in the base module's texts, which the dialogs use.
    auto* translator = new QTranslator(&application);
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), "qt", "_",
                          QLibraryInfo::location(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QApplication::installTranslator(translator);
}

std::unique_ptr<QMessageBox> createMessageBox(const KPFMessage& message)
{
    const auto [icon, title] = iconAndTitle(message.kind);
    auto box = std::make_unique<MessageBox>(icon, message.title.isEmpty() ? title : message.title, message.text,
                                            QMessageBox::NoButton, message.parent);
    // Messages quote names from files, which must not pass for markup.
    box->setTextFormat(Qt::PlainText);
    const auto addButton = [&](QMessageBox::StandardButton which, const char* caption) {
        box->addButton(which)->setText(caption);
    };
    if (message.kind != KPFMessage::Kind::Question) {
        addButton(QMessageBox::Ok, "确定");
        return box;
    }
    addButton(QMessageBox::Yes, "是");
    addButton(QMessageBox::No, "否");
    if (message.buttons == kYesNoCancel)
        addButton(QMessageBox::Cancel, "取消");
    return box;
}

namespace {

/// A user who exports again usually goes back to the folder of the last export, so each folder chooser starts
/// where the same question was last answered, as long as that folder is still there.
QString chooseFolder(const KPFFileRequest& request)
{
    constexpr char kSection[] = "LastFolder";
    KPFSettings settings;
    const QString last = settings.value(kSection, request.title).toString();
    const QString start = !last.isEmpty() && QFileInfo(last).isDir() ? last : request.suggestion;
    const QString chosen = QFileDialog::getExistingDirectory(request.parent, request.title, start);
    if (!chosen.isEmpty())
        settings.setValue(kSection, request.title, chosen);
    return chosen;
}

/// Qt's own file dialog, its list's columns as wide as what they show, so that sizes and dates are never cut short.
QString chooseFileIn(QFileDialog& dialog)
{
    if (auto* files = dialog.findChild<QFileSystemModel*>()) {
        QObject::connect(files, &QFileSystemModel::directoryLoaded, &dialog, [&dialog] {
            if (auto* list = dialog.findChild<QTreeView*>("treeView"))
                list->header()->resizeSections(QHeaderView::ResizeToContents);
        });
    }
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

} // namespace

KPFDesktopPrompt::KPFDesktopPrompt() = default;

KPFDesktopPrompt::~KPFDesktopPrompt() = default;

KPFAnswer KPFDesktopPrompt::show(const KPFMessage& message)
{
    const int result = createMessageBox(message)->exec();
    return message.kind == KPFMessage::Kind::Question ? KPFAnswer(result) : kAnswerClosed;
}

QString KPFDesktopPrompt::chooseFile(const KPFFileRequest& request)
{
    if (request.kind == KPFFileRequest::Kind::Folder)
        return chooseFolder(request);
    QFileDialog dialog(request.parent, request.title, request.suggestion, request.filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (request.kind == KPFFileRequest::Kind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    return chooseFileIn(dialog);
}

int KPFDesktopPrompt::run(QDialog& dialog)
{
    return dialog.exec();
}

void KPFDesktopPrompt::BeginProgressForm(const QString& title)
{
    if (m_progressDepth++ > 0)
        return;
    m_progress = std::make_unique<QProgressDialog>(title, QString(), 0, 100);
    m_progress->setWindowTitle(title);
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    m_progress->show();
    m_sincePainted.start();
}

void KPFDesktopPrompt::UpdateProgressForm(const QString& text, int percent)
{
    constexpr int kMillisecondsBetweenPaints = 200;
    if (!m_progress || m_sincePainted.elapsed() < kMillisecondsBetweenPaints)
        return;
    m_progress->setLabelText(text);
    m_progress->setValue(percent);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_sincePainted.restart();
}

void KPFDesktopPrompt::EndProgressForm()
{
    if (m_progressDepth > 0 && --m_progressDepth == 0)
        m_progress.reset();
}
