// The features page of cost-index bids, in which divisions have features too.
#pragma once

#include "Host/UI/ZKRFrameExtension.h"

/// Shows the feature-entry grid while the current row is a division, and the host's page otherwise. Each is made when
/// it is first needed.
class KPFDorvaTitleSpecFrame : public ZKRFrame
{
    Q_OBJECT
protected:
    virtual ZKRFrame* createTitleSpecGridFrame() = 0;
    virtual ZKRFrame* createSpecAndWorkScopeFrame() = 0;
    virtual bool isTitleRecord(const WLXRecord& record) const = 0;
    virtual QString slaveGroupFrameURL() const = 0;

    void innerDoMasterRecordChange(const WLXRecord& record) override;

private:
    void showTitleSpecGridFrame(const WLXRecord& division);
    void showSpecAndWorkScopeFrame(const WLXRecord& record);
    void showOnly(ZKRFrame* shown, const WLXRecord& record);

    ZKRFrame* m_titleSpecs = nullptr;
    ZKRFrame* m_specAndWorkScope = nullptr;
};

enum class TitleSpecKind { BQ = 0, Measure = 1 };

/// Puts the page in the place of the host's, in the unit projects of a cost-index bid.
void insertTitleSpecFrameFactory(IZKRUIService* uiService, IZKRFrameFactories* factories, TitleSpecKind kind);

class KPFDorvaBQSlaveGroupFrameExtension : public ZKRFrameExtension
{
public:
    using ZKRFrameExtension::ZKRFrameExtension;

    void customFrameFactory(IZKRFrameFactories* factories) override
    {
        insertTitleSpecFrameFactory(uiService(), factories, TitleSpecKind::BQ);
    }
};

/// Measures keep the host's page.
class KPFDorvaMeasureSlaveGroupFrameExtension : public ZKRFrameExtension
{
public:
    using ZKRFrameExtension::ZKRFrameExtension;
};
