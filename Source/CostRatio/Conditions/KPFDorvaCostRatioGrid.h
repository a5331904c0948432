#pragma once

#include "Host/UI/ZKRFrameExtension.h"
#include "Source/Entry/Common/KPFDorvaExport.h"

class KPFDorvaCostConditionsEvaluatorEvent;

/// The grid of the trades' ratios: which cells apply, and in the 2018 series the switch between the sewage fee and the
/// environmental protection tax that replaced it.
class KPF_DORVA_EXPORT KPFDorvaCostRatioGridFrameExtension : public KPFGridFrameExtension
{
public:
    explicit KPFDorvaCostRatioGridFrameExtension(IZKRUIService* uiService);
    ~KPFDorvaCostRatioGridFrameExtension() override;

    void customizeGridSetting(WLXGridSetting* setting) override;
    void activeEvent() override { createObserver(); }
    void deactiveEvent() override;

protected:
    std::unique_ptr<ZKRGridEventHandler> createHandler() override;
    virtual void createObserver();

private:
    std::unique_ptr<KPFDorvaCostConditionsEvaluatorEvent> m_event;
    WLXExprEvaluator m_evaluator;
};
