#include "Tests/Engine/Shop.h"

#include <functional>

// A trigger may detach itself, or attach another, while it is being told of a write: the list it was called from keeps
// it alive to the end of its call, and one attached meanwhile hears only of later writes.

namespace {

struct Hook : WLXAfterUpdateFieldImpl
{
    std::function<void(Hook&)> act;
    int calls = 0;

    void afterUpdateField(WLXField&, bool) override
    {
        ++calls;
        if (act)
            act(*this);
        ++calls; // still alive after the act
    }
};

} // namespace

TEST_F(Shop, TriggerThatDetachesItselfLivesToTheEndOfItsCall)
{
    auto& events = resources.tableSchema().findFieldSchema("Code").events().afterUpdate;
    std::weak_ptr<Hook> watched;
    {
        auto hook = std::make_shared<Hook>();
        hook->act = [&events](Hook& self) { events.detach(&self); };
        watched = hook;
        events.attach(hook);
    }
    resources[0].setValue("Code", "X1");
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(events.count(), 0);
    resources[0].setValue("Code", "X2");
}

TEST_F(Shop, TriggerAttachedDuringACallHearsOnlyLaterWrites)
{
    auto& events = resources.tableSchema().findFieldSchema("Code").events().afterUpdate;
    Hook first;
    Hook second;
    first.act = [&](Hook&) { events.attach(&second); };
    events.attach(&first);
    resources[0].setValue("Code", "X1");
    EXPECT_EQ(first.calls, 2);
    EXPECT_EQ(second.calls, 0);

    // With two attached, one that the first detaches is left out at once.
    first.act = [&](Hook&) { events.detach(&second); };
    resources[0].setValue("Code", "X2");
    EXPECT_EQ(first.calls, 4);
    EXPECT_EQ(second.calls, 0);
    events.detach(&first);
}
