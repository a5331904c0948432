#pragma once

#include "Host/Features/Wizard/KPFNewProjectWizard.h"
#include "Host/UI/ZKRDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTableWidget;

/// The pages of the new-project wizard (新建项目): the kind of estimate and the BQ specification, then the city, tax
/// method and cost way, then the names of the project and its unit projects.
class KPFNewProjectForm : public ZKRDialog
{
public:
    /// Null when the user cancels. A new bid is saved into the folder under its own name.
    static std::unique_ptr<IKPFBidService> newBid(IKPFContextService& context, IKPFNewWizardUIPlugin* ui,
                                                  const QString& folder, QWidget* parent = nullptr);
    /// The unit projects added; none when the user cancels.
    static std::vector<IKPFJobService*> addUnits(IKPFBidService& bid, IKPFNewWizardUIPlugin* ui,
                                                 QWidget* parent = nullptr);

    KPFNewProjectWizard& wizard() { return m_wizard; }
    int pageIndex() const;

protected:
    void accept() override;

private:
    KPFNewProjectForm(IKPFContextService& context, IKPFNewWizardUIPlugin* ui, IKPFBidService* openBid,
                      const QString& folder, QWidget* parent);

    QWidget* createSpecPage();
    QWidget* createChoicesPage();
    QWidget* createNamesPage();
    void turnPage(int step);
    void refreshSpecs();
    void refreshChoices();
    void refreshUnits();
    void addUnitRow(const QString& name, int normDBID);
    void takeUnits();
    void chooseFilingFile();
    void chooseBidDocument();
    /// Makes the bid of the file that the user picks, where `choose` takes it; the other file's choice is then closed.
    void chooseSourceFile(const KPFFileRequest& request, QLineEdit* shown, QWidget* other,
                          const std::function<void(const QString&)>& choose);

    IKPFContextService& m_context;
    KPFNewProjectWizard m_wizard;
    QString m_folder;
    QStackedWidget* m_pages;
    QPushButton* m_back;
    QPushButton* m_next;
    QComboBox* m_estiType;
    QComboBox* m_spec;
    QLabel* m_interface;
    QLabel* m_instruction;
    QLabel* m_cityCaption;
    QComboBox* m_city;
    QComboBox* m_taxMethod;
    QLabel* m_costWayCaption;
    QComboBox* m_costWay;
    QLabel* m_taxAdjustCaption;
    QComboBox* m_taxAdjust;
    QLineEdit* m_filingFile = nullptr;
    QLineEdit* m_bidDocument = nullptr;
    QLineEdit* m_name;
    QWidget* m_unitButtons;
    QLabel* m_normDBCaption;
    QTableWidget* m_units;
    std::unique_ptr<IKPFBidService> m_bid;
    std::vector<IKPFJobService*> m_added;
};
