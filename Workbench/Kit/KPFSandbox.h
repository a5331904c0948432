#pragma once

#include "Host/Features/Application/KPFApplication.h"
#include "Host/Project/KPFProjectFactory.h"
#include "Host/Screens/Job/KPFJobWindow.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Workbench/Kit/KPFBuildTree.h"
#include "Workbench/Kit/KPFDrivers.h"
#include "Workbench/Kit/KPFJobBuilder.h"
#include "Workbench/Kit/KPFScriptedPrompt.h"

/// The real host with the loaded edition, a scripted user, and one bid: a new one with an empty unit project, or a
/// sample. Tests and benchmarks start from it.
class KPFSandbox
{
public:
    explicit KPFSandbox(const KPFProjectOptions& options,
                        const QString& installation = KPFBuildTree::installationPath());
    explicit KPFSandbox(const QString& sample, const QString& installation = KPFBuildTree::installationPath());

    WLXTable table(const QString& name) const { return job.model().table(name); }
    /// The project's resource of this code; empty when it has none.
    WLXRecord resource(const QString& code) const { return table(ptnResource).locate(pfnCode, code); }

    /// The first unit project's window, opened and shown on first use.
    KPFJobWindow& window();
    KPFGridDriver grid(const QString& frameURL = KPFJobFrameURLUtils::bqGridFrameURL())
    {
        return KPFGridDriver::at(window(), frameURL);
    }
    /// Presses a button of the page that is in front.
    void press(const QString& caption) { ::press(*window().rootFrame(), caption); }

    KPFScriptedPrompt prompt;
    KPFApplication application;
    std::unique_ptr<IKPFBidService> bid;
    IKPFJobService& job;
    KPFJobBuilder add{job};

private:
    std::unique_ptr<KPFJobWindow> m_window;
};
