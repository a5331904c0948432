#pragma once

#include "Host/Project/KPFProject.h"

// Taking items from elsewhere: the clipboard between unit projects, and history projects.

KPF_HOOK(IKPFReuseClipboardCanCopyNormPlugin, doCanCopyNorm(const WLXRecord& normItem, bool& canCopy));
KPF_HOOK(IKPFQueryNeedCopyQuantityExprsPlugin, doQueryNeedCopyQuantityExprs(QStringList& fieldNames));
/// The first model is the one that is pasted; it needs new hash codes when its items were priced otherwise.
KPF_HOOK(IKPFQueryNeedRefreshHashCodePlugin,
         doQueryNeedRefreshHashCode(const WLXModel& pasted, const WLXModel& project, bool& refresh));
KPF_HOOK(IKPFAfterBuildClipboardModelPlugin, doAfterBuildClipboardModel(const WLXModel& clipboard));
KPF_HOOK(IKPFNeedRefreshTplNamePlugin, doNeedRefreshTplName(bool& refresh));

class IKPFReuseClipboardServicePlugin
    : public KPFHookLists<IKPFReuseClipboardCanCopyNormPlugin, IKPFQueryNeedCopyQuantityExprsPlugin,
                          IKPFQueryNeedRefreshHashCodePlugin, IKPFAfterBuildClipboardModelPlugin,
                          IKPFNeedRefreshTplNamePlugin>
{};

/// The project's row that took the history's item, and the history's row.
KPF_HOOK(IKPFAfterReplaceBQHistoricalDataPlugin,
         doAfterReplaceBQHistoricalData(const WLXRecord& replaced, const WLXRecord& history));
KPF_HOOK(IKPFAddPromptInfoPlugin, doAddPromptInfo(QString& prompt));

class IKPFReuseHistoryDataServicePlugin
    : public KPFHookLists<IKPFAfterReplaceBQHistoricalDataPlugin, IKPFAddPromptInfoPlugin>
{};
