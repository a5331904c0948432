/*
 * Switches the features page between two child frames as the current row changes.
 * insertTitleSpecFrameFactory replaces the host's factory with one for the BQ or the measure
 * variant; the variants supply the frames, the test for a division row and the URL, while the base
 * class does the switching. A row change goes through innerDoMasterRecordChange to one of the two
 * show methods, and both end in showOnly.
 */
#include "Source/Job/Features/KPFDorvaTitleSpecFrame.h"

#include "Host/Screens/Job/KPFItemSlaveFrames.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"
#include "Source/Job/Features/KPFDorvaTitleSpecGridFrame.h"

#include <QLayout>

namespace {

class KPFDorvaBQTitleSpecFrame : public KPFDorvaTitleSpecFrame
{
protected:
    ZKRFrame* createTitleSpecGridFrame() override { return new KPFDorvaBQItemTitleSpecGridFrame; }
    ZKRFrame* createSpecAndWorkScopeFrame() override { return new KPFBQSpecAndWorkScopeFrame; }
    bool isTitleRecord(const WLXRecord& record) const override { return record.isSelfName(ptnFBFXBQItemTitle); }
    QString slaveGroupFrameURL() const override { return KPFJobFrameURLUtils::bqSlaveGroupFrameURL(); }
};

class KPFDorvaMeasureTitleSpecFrame : public KPFDorvaTitleSpecFrame
{
protected:
    ZKRFrame* createTitleSpecGridFrame() override { return new KPFDorvaMeasureTitleSpecGridFrame; }
    ZKRFrame* createSpecAndWorkScopeFrame() override { return new KPFMeasureSpecAndWordScopeFrame; }
    bool isTitleRecord(const WLXRecord& record) const override { return record.isSelfName(ptnCSXMMeasureItemTitle); }
    QString slaveGroupFrameURL() const override { return KPFJobFrameURLUtils::measureSlaveGroupFrameURL(); }
};

using KPFDorvaBQTitleSpecFrameFactory = ZKRFrameFactory<KPFDorvaBQTitleSpecFrame>;
using KPFDorvaMeasureTitleSpecFrameFactory = ZKRFrameFactory<KPFDorvaMeasureTitleSpecFrame>;

} // namespace

// The host's page stays in place unless the service is a job of the cost-index kind whose model
// has the FBFX:TitleSpec table. That table is required for both kinds, measures included.
void insertTitleSpecFrameFactory(IZKRUIService* uiService, IZKRFrameFactories* factories, TitleSpecKind kind)
{
    constexpr char kCaption[] = "特征及内容";
    auto* job = dynamic_cast<IKPFJobService*>(uiService->getService());
    if (!job || !KPFDorvaUtils::is18Index(job) || !job->model().findTable("FBFX:TitleSpec"))
        return;
    if (kind == TitleSpecKind::BQ)
        factories->replace(std::make_unique<KPFDorvaBQTitleSpecFrameFactory>(fnSpecAndWorkScopeSlaveFrame, kCaption));
    else
        factories->replace(
            std::make_unique<KPFDorvaMeasureTitleSpecFrameFactory>(fnSpecAndWorkScopeSlaveFrame, kCaption));
}

void KPFDorvaTitleSpecFrame::innerDoMasterRecordChange(const WLXRecord& record)
{
    if (isTitleRecord(record))
        showTitleSpecGridFrame(record);
    else
        showSpecAndWorkScopeFrame(record);
}

// The division is set before init, so the grid already has its record while it is being set up.
// The unique_ptr holds the frame until the layout takes it, so an exception from init does not
// leak it.
void KPFDorvaTitleSpecFrame::showTitleSpecGridFrame(const WLXRecord& division)
{
    if (!m_titleSpecs) {
        std::unique_ptr<ZKRFrame> frame(createTitleSpecGridFrame());
        frame->setMasterRecord(division);
        frame->init(this, uiService(), getFrameURL(), fnSpecGridFrame);
        layout()->addWidget(m_titleSpecs = frame.release());
    }
    showOnly(m_titleSpecs, division);
}

// The host's frame is initialised with the URL of the slave group it normally belongs to, not with
// this page's own URL as the grid is.
void KPFDorvaTitleSpecFrame::showSpecAndWorkScopeFrame(const WLXRecord& record)
{
    if (!m_specAndWorkScope) {
        std::unique_ptr<ZKRFrame> frame(createSpecAndWorkScopeFrame());
        frame->init(this, uiService(), slaveGroupFrameURL(), fnSpecAndWorkScopeSlaveFrame);
        layout()->addWidget(m_specAndWorkScope = frame.release());
    }
    showOnly(m_specAndWorkScope, record);
}

// Only the frame about to be shown receives the record; the hidden one keeps its old record until
// its next turn. The other frame is null until a row of its kind has been current, hence the test
// before hiding it.
void KPFDorvaTitleSpecFrame::showOnly(ZKRFrame* shown, const WLXRecord& record)
{
    shown->setMasterRecord(record);
    if (ZKRFrame* other = shown == m_titleSpecs ? m_specAndWorkScope : m_titleSpecs)
        other->hide();
    shown->show();
}
