#pragma once

#include "Host/Features/Conversion/KPFConcreteLinkService.h"
#include "Host/UI/Grid/ZKRGridFrame.h"
#include "Host/UI/ZKRDialog.h"

class QComboBox;
class QLineEdit;

/// The concrete items, each with the formwork or rebar norm that it is to get, the content, and the location.
class KPFConcreteLinkGridFrame : public KPFGridFrame
{
public:
    explicit KPFConcreteLinkGridFrame(WLXModel relationModel) : m_model(std::move(relationModel)) {}

    /// Shows or hides the column of locations.
    void updateGridViewUi(bool showsLocations);

protected:
    std::vector<WLXView> createViews() override { return {m_model.table(ptnConcreteLink).createView()}; }
    QString getGridSettingFileName() override { return hostSettingFile("ConcreteLink.WLF"); }
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override;

private:
    WLXModel m_model;
};

/// Extracts formwork items from the concrete items of the sub-item works.
class KPFFormboardLinkForm : public ZKRDialog
{
public:
    KPFFormboardLinkForm(IKPFJobService& job, QWidget* parent, IZKRUIService* uiService);

    /// Builds the form and runs it; true when items were extracted.
    bool showModal();
    void accept() override;

protected:
    virtual void initUI();
    /// Fills the rows' locations for the current type.
    virtual void updateLocations(bool isTypeChanged);
    /// May change the project. A refusal, like a failed extraction, takes that back.
    virtual bool checkAccept();

    WLXRecordList links() const { return IKPFConcreteLinkService::links(m_relationModel); }
    bool isSetPositionComplete() const;
    bool refuseIncompletePositions();
    void setTempNormItemToBQItem(const WLXRecordList& rows) const;
    /// Gives every row the chosen location.
    void applyChosenLocation();

    IKPFJobService& m_job;
    IKPFConcreteLinkService& m_service;
    LinkLocation m_locationType;
    /// Empty until the user has browsed for one.
    WLXRecord m_location;

private:
    void fillLocationTypes();
    void locationIndexChanged(int index);
    void btnBrowseSlot();
    bool doExtract();

    const WLXModel m_relationModel;
    KPFConcreteLinkGridFrame* m_grid = nullptr;
    QComboBox* m_types = nullptr;
    QWidget* m_panel = nullptr;
    QLineEdit* m_locationText = nullptr;
};
