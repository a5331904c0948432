#pragma once

#include "Host/Engine/WLXTriggerSet.h"
#include "Host/UI/Grid/ZKRGridFrame.h"
#include "Source/Entry/Common/KPFDorvaExport.h"

/// A building's profile (工程特征): the items that its classification asks for. Items whose condition is not met are
/// hidden, required ones are marked, and the total floor area is kept as the sum of the areas above and below ground.
class KPF_DORVA_EXPORT KPFDorvaBuildingProfileGridFrame : public KPFGridFrame, public WLXAfterUpdateFieldImpl
{
    Q_OBJECT

public:
    ~KPFDorvaBuildingProfileGridFrame() override;

    IKPFBidService* bidService() const { return m_bid; }
    /// Whether the row's condition, another item of the same building holding one of the listed values, is met.
    static bool isShown(const WLXRecord& row);

protected:
    void initialize() override;
    IZKRToolBar* createToolBar() override { return nullptr; }
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override;
    bool needsGridSetting() const override { return false; }
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override;

    void attachContentTrigger();
    void detachContentTrigger();
    void afterUpdateField(WLXField& field, bool derived) override;

private:
    IKPFBidService* m_bid = nullptr;
    WLXModel m_model;
    WLXRecord m_node;
    WLXView m_view;
    std::unique_ptr<WLXTriggerSet> m_triggers;
};

/// The editor and check of each item by its type, the required marks, and the area sum.
class KPF_DORVA_EXPORT KPFDorvaBuildingProfileGridEventHandler : public KPFGridEventHandler
{
    Q_OBJECT

public:
    KPFDorvaBuildingProfileGridEventHandler(KPFDorvaBuildingProfileGridFrame* frame, IKPFBidService* bid)
        : m_frame(frame), m_bid(bid)
    {
    }

    void onQueryEditStyle(const WLXGridCell& cell, ZKREditStyle& style, bool& handled) override;
    void onGetDropDownList(const WLXGridCell& cell, QStringList& items, QStringList& values, bool& handled) override;
    void onGetDropDownWindow(const WLXGridCell& cell, ZKRWindowComboBoxEx* box, bool& handled) override;
    void onQueryCellValue(const WLXGridCell& cell, QVariant& value, bool& handled) override;
    void onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled) override;
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled) override;
    void onQueryCellAttribute(const WLXGridCell& cell, int role, QVariant& value, bool& handled) override;

private:
    KPFDorvaBuildingProfileGridFrame* m_frame;
    IKPFBidService* m_bid;
};
