#include "Host/Base/KPFPrompt.h"

#include "Host/Base/KPFException.h"
#include "Host/Base/KPFFailureText.h"

namespace {

IKPFPrompt* currentPrompt = nullptr;

} // namespace

IKPFPrompt::IKPFPrompt() : m_previous(currentPrompt)
{
    currentPrompt = this;
}

IKPFPrompt::~IKPFPrompt()
{
    IKPFPrompt** link = &currentPrompt;
    while (*link != this)
        link = &(*link)->m_previous;
    *link = m_previous;
}

IKPFPrompt& IKPFPrompt::current()
{
    if (!currentPrompt)
        throw KPFException("应用程序尚未准备好与用户交互。");
    return *currentPrompt;
}

void TXRBMessageBox::tip(const QString& text, QWidget* parent, const QString& title)
{
    IKPFPrompt::current().show({KPFMessage::Kind::Tip, text, title, parent});
}

void TXRBMessageBox::warn(const QString& text, QWidget* parent, const QString& title)
{
    IKPFPrompt::current().show({KPFMessage::Kind::Warning, text, title, parent});
}

void TXRBMessageBox::error(const QString& text, QWidget* parent, const QString& title)
{
    IKPFPrompt::current().show({KPFMessage::Kind::Error, text, title, parent});
}

KPFAnswer TXRBMessageBox::confirm(const QString& text, KPFButtons buttons, QWidget* parent, const QString& title)
{
    return IKPFPrompt::current().show({KPFMessage::Kind::Question, text, title, parent, buttons});
}

void showPrompt(const QString& text, QWidget* parent)
{
    IKPFPrompt::current().show({KPFMessage::Kind::Tip, text, "提示", parent});
}

bool runShowingErrors(const std::function<void()>& work, QWidget* parent)
{
    try {
        work();
        return true;
    } catch (const std::exception& failure) {
        TXRBMessageBox::error(userMessageOf(failure), parent);
        return false;
    }
}
