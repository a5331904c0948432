#pragma once

#include "Host/UI/Grid/ZKRGridFrame.h"
#include "Source/Entry/Common/KPFDorvaExport.h"

#include <QMap>

/// A building's information: one row per item, seeded from the region's list the first time the building is shown.
/// Four of the rows are its classification, picked level by level from the bid's catalogue of buildings.
class KPF_DORVA_EXPORT KPFDorvaBuildingInfoGridFrame : public KPFGridFrame
{
    Q_OBJECT

public:
    IKPFBidService* bidService() const { return m_bid; }
    WLXModel bidModel() const { return m_model; }
    WLXRecord bidNode() const { return m_node; }

protected:
    void initialize() override;
    void loadTemplate();
    IZKRToolBar* createToolBar() override { return nullptr; }
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override;
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override;

private:
    IKPFBidService* m_bid = nullptr;
    WLXModel m_model;
    WLXRecord m_node;
    /// Empty when the region has no template: the building then gets no rows and no profile.
    WLXModel m_templateModel;
    WLXTable m_templateInfo;
};

/// Offers each level of the classification the classes below the level above, resets the lower levels when one
/// changes, and rebuilds the building's profile when the whole classification has changed.
class KPF_DORVA_EXPORT KPFDorvaBuildingInfoGridEventHandler : public KPFGridEventHandler
{
    Q_OBJECT

public:
    KPFDorvaBuildingInfoGridEventHandler(KPFDorvaBuildingInfoGridFrame* frame, const WLXModel& templateModel);

    void onQueryEditStyle(const WLXGridCell& cell, ZKREditStyle& style, bool& handled) override;
    void onGetDropDownList(const WLXGridCell& cell, QStringList& items, QStringList& values, bool& handled) override;
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled) override;

    void getLevelOptions(QStringList& options, const WLXRecord& levelRow, const QString& upperLevel) const;
    void resetLowerLevels(const WLXRecord& levelRow) const;
    QString getClassificationPath() const;
    /// Rebuilds the node's profile from the templates of the path; a change of the first level keeps no value.
    void applyClassification(const QString& path, bool firstLevelChanged) const;
    void regenerateProfile(const QMap<QString, QString>& contents, const WLXRecordList& templates,
                           const WLXTable& templateTable) const;

private:
    /// The classification level that the item is, or -1.
    static int levelOf(const QString& description);
    /// 开工日期, 竣工日期 and the like.
    static bool isDateItem(const QString& description);
    WLXRecord levelRow(int nodeID, const QString& level) const;
    WLXRecord node() const { return m_frame->bidNode(); }

    KPFDorvaBuildingInfoGridFrame* m_frame;
    WLXTable m_catalog;
    WLXModel m_templateModel;
    QString m_path;
};
