#pragma once

#include "Host/Project/KPFService.h"

#include <QDialog>

class QListWidget;
class QRadioButton;

/// Which unit projects of a project file come in, and whether into the open unit project or each as a unit project of
/// its own beside it.
class KPFProjectFileImportForm : public QDialog
{
    Q_OBJECT

public:
    /// Every unit project is chosen to begin with; taking them as unit projects of their own needs a bid.
    KPFProjectFileImportForm(const QStringList& unitProjects, bool canAddUnitProjects, QWidget* parent = nullptr);

    /// Places in the file, in the file's order.
    QList<int> chosen() const;
    void choose(const QList<int>& places);
    bool intoOpenUnitProject() const;
    void setIntoOpenUnitProject(bool into);

    void accept() override;

private:
    QListWidget* m_list;
    QRadioButton* m_into;
    QRadioButton* m_asNew;
};

/// 导入工程文件 as the user runs it from a unit project: the file chooser, the choice of unit projects and where they
/// go, for an import into the unit project the question whether its prices stay, then the import and its report. A
/// norm-priced unit project takes the file's works by the transfer instead, without the question. False when the user
/// cancelled or the import was refused, which the user was told.
bool importChosenProjectFile(IKPFJobService& job, QWidget* parent);
