/*
 * Styles a grid frame, puts it into a dialog's main layout and selects its first record; the frame
 * must be initialised beforehand, since its data source and grid are used here.
 */
#include "Source/CostIndex/KPFDorvaIndexDialogs.h"

#include "Host/UI/Grid/WLXGridDataSource.h"

#include <QDialog>
#include <QVBoxLayout>

void placeIndexGrid(QDialog& dialog, QVBoxLayout* mainLayout, ZKRGridFrame& frame)
{
    frame.setFrameShape(QFrame::StyledPanel);
    frame.setAutoFillBackground(true);
    QPalette palette = frame.palette();
    palette.setColor(QPalette::Window, QColor(191, 191, 191));
    frame.setPalette(palette);
    frame.setContentsMargins(1, 1, 1, 1);
    if (IZKRToolBar* toolBar = frame.getToolBar())
        toolBar->setVisible(false);
    auto* layout = new QVBoxLayout;
    layout->addWidget(&frame);
    // Index 0 with stretch 1 gives the grid the spare height.
    mainLayout->insertLayout(0, layout, 1);
    dialog.setWindowFlags(Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    if (frame.getDataSource()->rowCount() > 0)
        frame.getGrid()->setCurrentRecord(frame.getDataSource()->recordAt(0));
}
