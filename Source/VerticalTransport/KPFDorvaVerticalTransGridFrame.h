/*
 * Pairs a grid frame with the event handler it creates, both working on one controller. The frame
 * decides which rows and which column settings the grid gets; the handler decides how type cells
 * are shown, edited and filled. Neither keeps types itself: they live in the controller's
 * temporary model.
 */
#pragma once

#include "Host/UI/Grid/ZKRGridFrame.h"
#include "Source/VerticalTransport/KPFDorvaVerticalTransController.h"

/// The titles and items of the controller's temporary model, with their statistic and filter types.
class KPFDorvaVerticalTransGridFrame : public KPFGridFrame
{
    Q_OBJECT
public:
    KPFDorvaVerticalTransGridFrame(KPFDorvaVerticalTransController* controller, WLXModel project)
        : m_controller(controller), m_project(std::move(project))
    {
    }

protected:
    void initialize() override;
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override;
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override;

private:
    // Not owned, and shared with the event handler, so it must outlive both.
    KPFDorvaVerticalTransController* const m_controller;
    // The job's model, not the temporary one; it is asked only which kind of pricing selects the
    // settings file.
    const WLXModel m_project;
};

/// Shows inherited types in brackets, and hands what the user enters to the controller.
class KPFDorvaVerticalTransGridFrameEventHandler : public KPFGridEventHandler
{
public:
    explicit KPFDorvaVerticalTransGridFrameEventHandler(KPFDorvaVerticalTransController* controller)
        : m_controller(controller)
    {
    }

    void onQueryEditStyle(const WLXGridCell& cell, ZKREditStyle& style, bool& handled) override;
    void onQueryCellValue(const WLXGridCell& cell, QVariant& value, bool& handled) override;
    void onGetEditText(const WLXGridCell& cell, QVariant& value, bool& handled) override;
    // The accept flag is left as the grid passes it, even if the controller ignores the text.
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled) override;
    void onQueryCanFill(const WLXGridRect& range, bool& canFill, bool& handled) override;
    void onRangeFill(const WLXGridRect& source, const WLXGridRect& target, bool& handled) override;

private:
    KPFDorvaVerticalTransController* const m_controller;
};
