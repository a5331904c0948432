/*
 * Declares the event handler that decides what the grid's cells show and accept, and a template
 * that adjusts copied bill items. The handler reads the job and its options and passes the editing
 * of the accuracy range back to the extension; it holds both as plain pointers, so they must
 * outlive it. The copy handlers derive from the host's own and work on the clipboard's model after
 * a copy, not on the job's.
 */
#pragma once

#include "Source/Job/KPFDorvaFBFXGridFrameExtension.h"

/// What the province's rows and columns of the sub-item works grid show and accept.
class KPFDorvaFBFXGridFrameExtensionHandler : public KPFBaseCommonGridEventHandler
{
public:
    KPFDorvaFBFXGridFrameExtensionHandler(IKPFJobService* job, KPFDorvaFBFXGridFrameExtension* extension)
        : m_job(job), m_extension(extension), m_option(job->option())
    {
    }

    void attachGridEvent(IZKRUIService* uiService, WLXGridDataSource* dataSource) override;
    void onQueryCellValue(const WLXGridCell& cell, QVariant& value, bool& handled) override;
    void onQueryCellAttribute(const WLXGridCell& cell, int role, QVariant& value, bool& handled) override;
    void onQueryEditorMode(const WLXGridCell& cell, bool& editable, bool& handled) override;
    void onGetEditText(const WLXGridCell& cell, QVariant& value, bool& handled) override;
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled) override;
    void onMouseDoubleClick(const WLXGridCell& cell, bool& handled) override;

protected:
    // Called by onQueryCellValue once the cell has been matched, so an override needs only to
    // produce the value.
    virtual void onAccuracyRangeCellValue(const WLXGridCell& cell, QVariant& value, bool& handled);
    virtual void onRatioCellValue(const WLXGridCell& cell, QVariant& value, bool& handled);

private:
    bool isReadOnly(const WLXGridCell& cell) const;
    double riskScope(const char* bound) const { return KPFDorvaUtils::getRiskScope(m_job, bound); }

    IKPFJobService* const m_job;
    KPFDorvaFBFXGridFrameExtension* const m_extension;
    const WLXPropTable m_option;
};

/// The owner's control price belongs to the item that was tendered, not to its copies.
template<class HostHandler>
class KPFDorvaCopyHandler : public HostHandler
{
public:
    // HostHandler needs a default constructor, since the job goes no further than this class.
    explicit KPFDorvaCopyHandler(IKPFJobService* job) : m_job(job) {}

    void afterCopy(const WLXModel& clipboardModel) override
    {
        // In a job that is not a bill estimate the copies are left as the host made them.
        if (KPFDorvaUtils::isBQEsti(m_job))
            KPFDorvaUtils::dealBQItemOwnerRate(clipboardModel, ptnFBFXBQItem);
    }

private:
    IKPFJobService* const m_job;
};

using KPFDorvaCopyBQItemHandler = KPFDorvaCopyHandler<KPFCopyBQItemHandler>;
using KPFDorvaCopyBQItemTitleHandler = KPFDorvaCopyHandler<KPFCopyBQItemTitleHandler>;
