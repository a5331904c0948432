#pragma once

#include "Host/UI/ZKRDialog.h"
#include "Source/Bid/ServicePlugin/KPFDorvaEBiddingCommon.h"

#include <QButtonGroup>

class QCheckBox;
class QGridLayout;
class QLineEdit;

/// Asks where a bid goes, which of its files, and for which city.
class KPFDorvaEBiddingExportForm : public ZKRDialog
{
public:
    KPFDorvaEBiddingExportForm(IKPFBidService* bid, QWidget* parent, IZKRUIService* uiService, KPFBidType bidType)
        : ZKRDialog(parent, uiService), m_bid(bid), m_bidType(bidType)
    {
    }

    void initForm();
    void createFileTypeBoxes(const KPFExportFileList& files);
    void writeBack(QString& folder, KPFExportFileList& files) const;

    void accept() override;

private:
    void createWidgets();
    void createRegionButtons();
    void loadRememberedRegion();
    void onBtnExportClicked();
    void storeFileTypeChecks(KPFExportFileList& files) const;
    void saveRememberedRegion() const;
    void applyRegionToBidOption() const;
    bool answersImportedTender() const;
    /// The region of the list that is the city's; empty when the list has none.
    WLXRecord regionOfCity(const QString& city) const;
    const char* regionKey() const;

    IKPFBidService* m_bid;
    KPFBidType m_bidType;
    WLXTable m_regions;
    QLineEdit* m_folderEdit = nullptr;
    QGridLayout* m_fileTypeGrid = nullptr;
    QGridLayout* m_regionGrid = nullptr;
    QList<QCheckBox*> m_fileTypeBoxes;
    /// By the ids of the regions' rows.
    QButtonGroup m_regionButtons;
};
