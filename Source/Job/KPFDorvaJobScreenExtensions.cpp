/*
 * Adjusts the unit project's workspace by the job's series: it hides one automatic update action
 * and answers one option on import.
 */
#include "Source/Job/KPFDorvaJobScreenExtensions.h"

#include "Host/Base/KPFText.h"
#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Host/Screens/Job/KPFJobWindow.h"

namespace {

using Utils = KPFDorvaUtils;

} // namespace

void KPFDorvaJobWorkSpaceFrameExtension::customizeAction(IZKRActionContainer* actions)
{
    // The 2009 books measure the main items by hand.
    if (!Utils::is2009SeriesID(m_job))
        return;
    if (ZKRAction* update = actions->find(actAutoUpdateFWQQuantity))
        update->setVisible(false);
}

QVariant KPFDorvaJobWorkSpaceFrameExtension::queryOption(const QString& key, const QString& /*argument*/)
{
    // An empty QVariant means that this extension has no answer, which is not the same as the
    // false given for the 2006 series below.
    if (!sameText(key, c_sIsNeedImportFWQNTZF))
        return {};
    if (Utils::is2018SeriesIDOr2019BQEsti(m_job) || Utils::is2000SeriesID(m_job) || Utils::is2009SeriesID(m_job))
        return true;
    if (Utils::is2006SeriesID(m_job))
        return false;
    return {};
}

void KPFDorvaJobWorkSpaceFrameExtension::customFrameFactory(IZKRFrameFactories* /*factories*/) {}
