/*
 * Provides a form with OK and Cancel, and a titled window that hosts such a form for as long as it
 * is shown. run() lends the form to a window on the stack, and the form's finished signal ends
 * that window with the same result. Cancelling the window goes through the form's own reject(), so
 * both close together.
 */
#include "Host/UI/ZKRDialog.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

ZKRDialog::ZKRDialog(QWidget* parent, IZKRUIService* uiService)
    : QDialog(parent), m_uiService(uiService), m_mainLayout(new QVBoxLayout), m_buttonLayout(new QHBoxLayout),
      m_okButton(createButton("确定", [this] { accept(); })), m_cancelButton(createButton("取消", [this] { reject(); }))
{
    m_okButton->setDefault(true);
    m_buttonLayout->addStretch();
    m_buttonLayout->addWidget(m_okButton);
    m_buttonLayout->addWidget(m_cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addLayout(m_mainLayout, 1);
    layout->addLayout(m_buttonLayout);
}

QPushButton* ZKRDialog::createButton(const QString& caption, std::function<void()> work)
{
    auto* button = new QPushButton(caption, this);
    // In a QDialog a push button is autoDefault unless told otherwise, and would take Enter away
    // from OK once focused.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, work = std::move(work)] { runShowingErrors(work, window()); });
    return button;
}

KPFCustomTitleDialog::KPFCustomTitleDialog(QWidget* parent) : QDialog(parent), m_title(new QLabel)
{
    m_title->setObjectName("dialogTitle");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_title);
}

KPFCustomTitleDialog::~KPFCustomTitleDialog()
{
    // Left as a child, the borrowed form would be deleted along with this window. The pointer is
    // null if the form died first.
    if (m_form)
        m_form->setParent(m_formParent, Qt::Dialog);
}

bool KPFCustomTitleDialog::run(QDialog& form, QWidget* parent)
{
    KPFCustomTitleDialog dialog(parent);
    dialog.addDialog(&form);
    return dialog.dialogExec() == Accepted;
}

void KPFCustomTitleDialog::addDialog(QDialog* form)
{
    // Read before setParent() turns the form from a window into a child.
    const QSize size = form->testAttribute(Qt::WA_Resized) ? form->size() : form->sizeHint();
    m_form = form;
    m_formParent = form->parentWidget();
    form->setParent(this, Qt::Widget);
    static_cast<QBoxLayout*>(layout())->addWidget(form, 1);
    connect(form, &QDialog::finished, this, &QDialog::done);

    if (m_title->text().isEmpty())
        setTitleName(form->windowTitle());
    // The title is set by now, so its height counts: a 400 x 300 form under a 30 high title gives
    // 400 x 330.
    if (!testAttribute(Qt::WA_Resized))
        resize(size + QSize(0, m_title->sizeHint().height()));
}

void KPFCustomTitleDialog::setTitleName(const QString& title)
{
    m_title->setText(title);
    setWindowTitle(title);
}

int KPFCustomTitleDialog::dialogExec()
{
    // setParent() hides the form, and one hidden explicitly before would not appear with its
    // window.
    if (m_form)
        m_form->show();
    // The user goes on where the dialog was opened from, typically in a grid.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const int result = IKPFPrompt::current().run(*this);
    if (focus && focus->isVisible())
        focus->setFocus(Qt::OtherFocusReason);
    return result;
}

void KPFCustomTitleDialog::reject()
{
    // Through the form, which may have something to put back.
    if (m_form)
        runShowingErrors([this] { m_form->reject(); }, this);
    else
        QDialog::reject();
}
