#pragma once

#include "Host/UI/Grid/ZKRGridFrame.h"

/// A dialog's grid over one view of the dialog's own model.
class KPFModelGridFrame : public KPFGridFrame
{
public:
    KPFModelGridFrame(WLXView view, const QString& settingFile) : m_view(std::move(view)), m_settingFile(settingFile) {}

    /// Builds the frame inside a grey border of this width.
    void initInDialog(QWidget* dialog, IZKRUIService* uiService, const QString& name, int border)
    {
        init(dialog, uiService, {}, name);
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, QColor(191, 191, 191));
        setPalette(colours);
        setContentsMargins(border, border, border, border);
    }

protected:
    std::vector<WLXView> createViews() override { return {m_view}; }
    QString getGridSettingFileName() override { return m_settingFile; }

private:
    WLXView m_view;
    QString m_settingFile;
};
