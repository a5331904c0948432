#pragma once

#include "Host/UI/ZKRDialog.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

#include <QMap>

class QDomElement;
class QLineEdit;
class QPushButton;

/// The owner's control price of every BQ item, read from the owner's e-bid control-price file into the bidder's copy
/// of the bid. The file must describe the same project, single projects and unit projects as the bid; only the
/// composite unit prices of the sub-item works are taken over.
class KPF_DORVA_EXPORT KPFDorvaImportKZJEBidingForm : public ZKRDialog
{
    Q_OBJECT

public:
    KPFDorvaImportKZJEBidingForm(QWidget* parent, IZKRUIService* uiService);
    ~KPFDorvaImportKZJEBidingForm() override;

    /// What the bid's workspace offers: the dialog in the titled window, as one logged user action.
    static void execute(QWidget* parent, IZKRUIService* uiService);

    /// The key under which a BQ item of the file and one of the bid meet: code, name, unit, features and quantity.
    static QString matchKey(const QString& code, const QString& name, const QString& unit, const QString& features,
                            const QString& quantity);

public slots:
    void onBtnExportClicked();
    void accept() override;

private:
    /// What the file says of the project's sections.
    struct TenderData
    {
        QString projectName;
        QString filePath;
        /// By the position of the single project among the root's children.
        QMap<int, QString> singleProjects;
        /// By single project, then by unit number.
        QMap<int, QMap<int, QString>> unitProjects;
    };

    bool validateTenderFile();
    bool readTenderXml();
    void readBQNodes(int unit, const QDomElement& element);
    void readBQItem(int unit, const QDomElement& item);
    bool checkSectionStructure() const;
    void importControlPrices();
    void applyUnitControlPrices(const QMap<QString, double>& prices, IKPFJobService* unit) const;
    QMap<QString, double> unitControlPrices(const WLXRecord& unit) const;
    IKPFProgressForm& progressForm();

    QVBoxLayout* m_layout = nullptr;
    QHBoxLayout* m_fileRow = nullptr;
    QLineEdit* m_pathField = nullptr;
    QPushButton* m_browseButton = nullptr;
    TenderData m_tender;
    QMap<int, QMap<QString, double>> m_unitPrices;
    IKPFBidService* const m_bid;
};
