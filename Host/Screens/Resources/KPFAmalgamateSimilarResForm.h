#pragma once

#include "Host/Engine/WLXModel.h"
#include "Host/UI/Grid/ZKRGridFrame.h"
#include "Host/UI/ZKRDialog.h"

class IKPFJobService;

/// The groups of similar resources, each a row above its resources, of which the ticked one is kept.
class KPFAmalgamateSimilarResGridFrame : public KPFGridFrame
{
    Q_OBJECT

public:
    explicit KPFAmalgamateSimilarResGridFrame(WLXModel groups) : m_groups(std::move(groups)) {}

protected:
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override { return hostSettingFile("AmalgamateSimilarRes.WLF"); }
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override;

private:
    WLXModel m_groups;
};

/// Merges resources alike in name, specification and unit: in each ticked group every use of the others moves onto the
/// resource kept, in one step that can be undone.
class KPFAmalgamateSimilarResForm : public ZKRDialog
{
    Q_OBJECT

public:
    KPFAmalgamateSimilarResForm(IKPFJobService& job, QWidget* parent, IZKRUIService* uiService);

    /// Whether the unit project has any similar resources to show.
    bool hasGroups() const;
    /// The rows shown: "Resource" for each group, "ResourceDetail" for each of its resources.
    WLXModel groups() const { return m_groups; }

protected:
    void accept() override;

private:
    IKPFJobService& m_job;
    WLXModel m_groups;
};
