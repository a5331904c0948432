#pragma once

#include "Host/UI/Grid/ZKRGridFrame.h"
#include "Source/Entry/Common/KPFDorvaExport.h"

/// The check list that drops down from a cell which holds several choices. Each click writes the cell's record.
/// A subclass says where the choices come from and how they are stored.
class KPF_DORVA_EXPORT KPFDorvaDropSelectMultiGridFrame : public KPFGridFrame
{
    Q_OBJECT
public:
    WLXRecord sourceRecord() const { return m_source; }
    void setSourceRecord(const WLXRecord& record) { m_source = record; }
    void onCheckedChanged(const WLXField& checked, const QVariant& value);

protected:
    virtual void getOptions(QStringList& options, QStringList& selected);
    virtual void setSelection(const QStringList& selected);

    void initialize() override;
    std::vector<WLXView> createViews() override { return {m_options.createView()}; }
    QString getGridSettingFileName() override;
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override;

private:
    void loadOptionModel();

    /// Empty when the region has no model for it.
    WLXTable m_options;
    WLXRecord m_source;
};

/// Makes the frame the box's drop-down window.
KPF_DORVA_EXPORT void popupMultiSelectFrame(IZKRUIService* uiService, ZKRWindowComboBoxEx* box, const WLXRecord& record,
                                            std::unique_ptr<KPFDorvaDropSelectMultiGridFrame> frame);
