#include "Workbench/Kit/KPFSandbox.h"

#include "Host/Features/Job/KPFBidProjectService.h"

namespace {

std::unique_ptr<IKPFBidService> announced(std::unique_ptr<IKPFBidService> bid)
{
    announceNewBid(*bid);
    return bid;
}

} // namespace

KPFSandbox::KPFSandbox(const KPFProjectOptions& options, const QString& installation)
    : application(KPFBuildTree::libraryPath(), installation),
      bid(announced(KPFProjectFactory::newBid(application, "测试项目", options))),
      job(bid->addUnitProject(bid->addBuilding("单项工程"), "单位工程",
                              KPFProjectFactory::newJobModel(application, options)))
{
}

KPFSandbox::KPFSandbox(const QString& sample, const QString& installation)
    : application(KPFBuildTree::libraryPath(), installation),
      bid(IKPFBidService::open(application, KPFBuildTree::samplePath(sample))), job(*bid->jobs().at(0))
{
}

KPFJobWindow& KPFSandbox::window()
{
    if (!m_window) {
        m_window = std::make_unique<KPFJobWindow>(job, application.uiFacade());
        m_window->rootFrame()->resize(1060, 740);
        m_window->rootFrame()->show();
        settle();
    }
    return *m_window;
}
