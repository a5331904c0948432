/*
 * Checks how the edition library is loaded and how its parts attach to the host. The loading tests
 * cover the errors for missing files, the facades' answers to known and unknown objects, and how
 * long translations last. The hook tests use a miniature host feature with two hook lists and a
 * plug-in that fills them, then repeat the clean-up check on the sample projects. In both,
 * registering and unregistering must balance.
 */
#include "Host/UI/ZKRAction.h"
#include "Source/Entry/Common/KPFDorvaFeaturePlugin.h"
#include "Source/Entry/Facades/KPFDorvaServiceFacades.h"
#include "Source/Entry/Facades/KPFDorvaUIPlugins.h"
#include "Tests/Support/TestProject.h"

namespace {

KPF_HOOK(IFirstHook, doFirst(QString& log));
KPF_HOOK(ISecondHook, doSecond(QString& log));

class HostFeature : public KPFHookLists<IFirstHook, ISecondHook>
{};

// Appends its letter to the log, so that the finished string shows which hooks ran and in what
// order.
struct Letter : IFirstHook
{
    explicit Letter(char letter) : letter(letter) {}
    void doFirst(QString& log) override { log += letter; }
    char letter;
};

// One object that sits in both hook lists, so taking it out has to clear two places. It logs 'b'
// from the first list and 'B' from the second.
struct Both : Letter, ISecondHook
{
    Both() : Letter('b') {}
    void doSecond(QString& log) override { log += 'B'; }
};

struct Feature : KPFDorvaFeaturePlugin<HostFeature>
{
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    // Adds through m_hooks, not to the host's lists directly, which lets unRegister find these
    // hooks again and leave those of others alone.
    void doRegister() override
    {
        m_hooks.add<Letter>(*m_host, 'a');
        m_hooks.add<Both>(*m_host);
    }
};

} // namespace

TEST(Loading, WhatIsMissingIsNamed)
{
    const QString library = KPFBuildTree::libraryPath();
    const QString installation = KPFBuildTree::installationPath();
    // A library from the same folder that is no edition: the error has to name the entry point it
    // lacks, initEngine, and not the path.
    const QString notAnEdition = extractFilePath(library) + "libKPFHost.so";
    EXPECT_THAT(failureOf([&] { KPFApplication("/absent/libEdition.so", installation); }),
                Mentions("/absent/libEdition.so"));
    EXPECT_THAT(failureOf([&] { KPFApplication(notAnEdition, installation); }), Mentions("initEngine"));
    EXPECT_THAT(failureOf([&] { KPFApplication(library, "/absent/folder"); }), Mentions("/absent/folder"));
}

TEST(Loading, FacadesAnswerWhatTheyKnowAndNothingElse)
{
    TestProject p{Options(NormDB::Building2018)};
    // Plain host objects of kinds the edition does not serve. The facades must answer null for
    // them.
    IZKRService unknownService;
    HostFeature unknownFeature;
    EXPECT_EQ(p.application.serviceFacade()->createServicePlugin(&unknownService, nullptr), nullptr);
    for (const IKPFService* service : std::initializer_list<IKPFService*>{&p.job, p.bid.get()}) {
        IZKRRegionServicePlugin& plugin = *service->regionPlugins().at(0);
        // Asking twice must give the same facade, not a new one for each call.
        EXPECT_EQ(plugin.getBizServicePluginFacade(), plugin.getBizServicePluginFacade());
        EXPECT_EQ(plugin.getBizServicePluginFacade()->createServicePlugin(&unknownFeature), nullptr);
    }

    IKPFMergedBidEditorUIService mergedEditor(*p.bid);
    IZKRUIService unknownWindow(*p.bid);
    const std::unique_ptr<IZKRUIPlugin> plugin(p.application.uiFacade()->createUIPlugin(&mergedEditor));
    EXPECT_TRUE(dynamic_cast<KPFDorvaMergedBidEditorUIPlugin*>(plugin.get()));
    EXPECT_EQ(p.application.uiFacade()->createUIPlugin(&unknownWindow), nullptr);
}

TEST(Loading, NoTwoFeatureRowsServeOneHostPlugin)
{
    // A second row for the same host plug-in would never be asked: the first one wins.
    for (const int normDB : {NormDB::Building2018, NormDB::Building2000}) {
        TestProject p{Options(normDB)};
        ASSERT_FALSE(p.job.plugins().empty());
        for (const auto& hostPlugin : p.job.plugins())
            EXPECT_LE(KPFDorvaJobServiceFacade::rowsServing(hostPlugin.get()), 1) << typeid(*hostPlugin).name();
        for (const auto& hostPlugin : p.bid->plugins())
            EXPECT_LE(KPFDorvaBidServiceFacade::rowsServing(hostPlugin.get()), 1) << typeid(*hostPlugin).name();
    }
}

TEST(Loading, TranslationsLastAsLongAsSomeFacadeDoes)
{
    {
        const KPFRegionLibrary first(KPFBuildTree::libraryPath(), KPFBuildTree::installationPath());
        // A temporary, destroyed at the end of this statement. The translation must survive it
        // because the first library is still alive.
        KPFRegionLibrary(KPFBuildTree::libraryPath(), KPFBuildTree::installationPath());
        EXPECT_EQ(zkrTr("VDQ_Home"), "开始");
    }
    // With the last library gone, the look-up falls back to the key itself.
    EXPECT_EQ(zkrTr("VDQ_Home"), "VDQ_Home");
}

TEST(Hooks, PluginTakesOutExactlyWhatItPutIn)
{
    HostFeature host;
    // Hooks from outside the plug-in, one added before it registers and one after, so that its own
    // lie between them.
    Letter before('<'), after('>');
    Feature feature(&host, nullptr);
    const auto calls = [&] {
        QString log;
        host.call(&IFirstHook::doFirst, log);
        host.call(&ISecondHook::doSecond, log);
        return log;
    };

    addPluginIfAbsent<IFirstHook>(host.hooks<IFirstHook>(), &before);
    feature.doRegister();
    // Only the first of the three is new. The second is already in the list and the null is
    // ignored, so the log gains just '>'.
    for (IFirstHook* hook : std::initializer_list<IFirstHook*>{&after, &before, nullptr})
        addPluginIfAbsent(host.hooks<IFirstHook>(), hook);
    EXPECT_EQ(calls(), "<ab>B");
    feature.unRegister();
    // A second call must do no harm: the outside hooks stay, and the log reads "<>".
    feature.unRegister();
    EXPECT_EQ(calls(), "<>");
}

TEST(Hooks, ClosingASampleEmptiesEveryList)
{
    for (const char* sample : {"2018", "2021", "2009", "2006", "2000"}) {
        TestProject p{sample};
        for (IKPFService* service : std::initializer_list<IKPFService*>{&p.job, p.bid.get()}) {
            // Unregistered by hand while the project is still alive, so that the host plug-ins can
            // be asked for their remaining hooks.
            service->unregisterRegion();
            for (const auto& plugin : service->plugins())
                EXPECT_EQ(plugin->hookCount(), 0) << sample;
        }
    }
}
