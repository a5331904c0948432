/*
 * Extends the host's steel bar form with a red note and two buttons that open reference charts. A
 * chart is a separate dialog that shows one picture in a scroll area. It is created at the first
 * click and kept as a child of the form.
 */
#include "Source/Job/KPFDorvaSteelBarLinkForm.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

KPFSteelBarImage::KPFSteelBarImage(QWidget* parent, const QString& imagePath) : QDialog(parent)
{
    const QImage image(imagePath);
    auto* picture = new QLabel;
    picture->setPixmap(QPixmap::fromImage(image));
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setWidget(picture);
    (new QVBoxLayout(this))->addWidget(area);
    // The width follows the picture with 38 pixels to spare, so one of 800 gives 838. The height
    // is fixed, and a taller picture is scrolled.
    setFixedSize(image.width() + 38, 590);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

bool KPFDorvaSteelBarLinkForm::execute(IZKRUIService* uiService, IKPFJobService* job, QWidget* parent)
{
    KPFDorvaSteelBarLinkForm form(job, parent, uiService);
    return KPFCustomTitleDialog::run(form, parent);
}

KPFDorvaSteelBarLinkForm::KPFDorvaSteelBarLinkForm(IKPFJobService* job, QWidget* parent, IZKRUIService* uiService)
    : KPFSteelBarLinkForm(job, parent, uiService)
{
    auto* note = new QLabel("提供98定额钢筋含量表，仅供参考！");
    note->setStyleSheet("QLabel{color:red}");
    auto* row = new QHBoxLayout;
    row->addWidget(note);
    row->addWidget(
        createChartButton("显示98定额现浇钢筋含量表", "现浇钢筋砼构件钢筋含量参考表", ":/Icons/SituSteel.png"));
    row->addWidget(
        createChartButton("显示98定额预制钢筋含量表", "预制钢筋砼构件钢筋含量参考表", ":/Icons/PreCastSteel.png"));
    row->addStretch();
    mainLayout()->addLayout(row);
}

QPushButton* KPFDorvaSteelBarLinkForm::createChartButton(const QString& caption, const QString& title,
                                                         const QString& imagePath)
{
    // The strings are captured by value because the click comes after this call has returned. The
    // image path doubles as the object name, so a second click finds the existing chart and shows
    // it again.
    QPushButton* button = createButton(caption, [this, title, imagePath] {
        auto* chart = findChild<KPFSteelBarImage*>(imagePath);
        if (!chart) {
            chart = new KPFSteelBarImage(this, imagePath);
            chart->setObjectName(imagePath);
            chart->setWindowTitle(title);
        }
        chart->show();
    });
    button->setStyleSheet("color:red");
    // No narrower than its caption, which a wide font would otherwise lose.
    button->setFixedWidth(std::max(150, button->sizeHint().width()));
    return button;
}
