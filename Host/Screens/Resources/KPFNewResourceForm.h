#pragma once

#include "Host/Engine/WLXModel.h"
#include "Host/Engine/WLXRecord.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Host/UI/Grid/ZKRGridFrame.h"
#include "Host/UI/ZKRDialog.h"

class IKPFJobService;

/// A grid of resources being entered, with their prices, before they go into the unit project.
class KPFTempResourceGridFrame : public KPFGridFrame
{
public:
    KPFTempResourceGridFrame(WLXTable rows, QString settingFile)
        : m_rows(std::move(rows)), m_settingFile(std::move(settingFile))
    {
    }

    /// The rows of a form as the model file of that name among the installation's templates lays them out, or the
    /// file that the region names in its place for the unit project; empty. A file that cannot be read throws.
    static WLXTable loadRows(IKPFJobService& job, const QString& modelFile);

protected:
    std::vector<WLXView> createViews() override { return {m_rows.createView()}; }
    QString getGridSettingFileName() override { return hostSettingFile(m_settingFile); }
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override;
    /// Shows only the columns whose fields the rows have.
    void customizeGridSetting(WLXGridSetting* setting) override;

private:
    WLXTable m_rows;
    QString m_settingFile;
};

/// A resource of the user's own, entered with its prices in a grid of one row and added to the unit project on OK.
class KPFNewResourceForm : public ZKRDialog
{
    Q_OBJECT

public:
    /// The grid is extended under the owner's address and the frame name.
    KPFNewResourceForm(IKPFJobService& job, QWidget* parent, IZKRUIService* uiService, const QString& owner = fnJob,
                       const QString& frameName = fnNewResourceTempResourceFrame);

    /// Adds the resource of an entered row, under its code, with what was typed in the fields that the row has.
    static WLXRecord addResource(IKPFJobService& job, const WLXRecord& row, const QString& code);

    /// The row being entered.
    WLXRecord entered() const;
    /// The resource that OK added; empty before.
    WLXRecord added() const { return m_added; }

protected:
    void accept() override;

private:
    IKPFJobService& m_job;
    const WLXTable m_rows;
    WLXRecord m_added;
};
