#include "engine/object/Event.h"
#include "engine/object/Lifetimes.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

namespace Corvel {
namespace {

using testing::ElementsAre;

class INamed {
public:
    virtual std::string Name() const = 0;

protected:
    ~INamed() = default;
};

struct Listener final : INamed, Object {
    std::vector<int> heard;

    std::string Name() const override { return "listener"; }
    void Hear(int value) { heard.push_back(value); }
    void HearNegated(int value) { heard.push_back(-value); }
};

using ObjectTest = EngineTest;

TEST_F(ObjectTest, AHandleToAnInterfaceOutlivesItsObjectSafely) {
    const size_t before = Object::LiveCount();
    auto owner = MakeRef<Listener>();
    const Handle<INamed> named = owner;
    EXPECT_EQ(named->Name(), "listener");
    EXPECT_TRUE(named == owner);
    EXPECT_TRUE(named.As<Listener>() == owner.Get());

    owner.Reset();
    EXPECT_FALSE(named);
    EXPECT_THROW(named->Name(), MissingObjectError);
    EXPECT_EQ(Object::LiveCount(), before);
}

TEST_F(ObjectTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    const auto owner = MakeRef<Listener>();
    const Handle<Listener> handle = owner;
    Destroy(owner);
    Destroy(owner);
    EXPECT_TRUE(handle);
    RunFrames();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(owner);
}

TEST_F(ObjectTest, MemoryLastsWhileACallbackMayStillRun) {
    const size_t before = Object::LiveCount();
    {
        const Lifetimes::Scope frame;
        auto owner = MakeRef<Listener>();
        Listener* running = owner.Get();
        owner.Reset();
        running->Hear(1);
        EXPECT_TRUE(running->IsDestroyed());
        const Ref<Listener> pinnedLate = running;
    }
    EXPECT_EQ(Object::LiveCount(), before);
}

TEST_F(ObjectTest, AnEventRemovesOnlyTheLatestMatchingSubscription) {
    Event<int> event;
    const auto listener = MakeRef<Listener>();
    event.Subscribe(listener.Get(), &Listener::Hear);
    event.Subscribe(listener.Get(), &Listener::HearNegated);
    event.Subscribe(listener.Get(), &Listener::Hear);
    event.Unsubscribe(listener.Get(), &Listener::Hear);
    event.Raise(1);
    event.UnsubscribeAll(listener);
    event.Raise(2);
    EXPECT_THAT(listener->heard, ElementsAre(1, -1));
}

TEST_F(ObjectTest, AnEventRaisesOverASnapshotButSkipsTheDestroyed) {
    auto event = std::make_unique<Event<int>>();
    const auto unsubscribed = MakeRef<Listener>();
    const auto late = MakeRef<Listener>();
    auto freed = MakeRef<Listener>();
    event->Subscribe([&](int) {
        event->Unsubscribe(unsubscribed.Get(), &Listener::Hear);
        event->Subscribe(late.Get(), &Listener::Hear);
        freed.Reset();
        event.reset();
    });
    event->Subscribe(freed.Get(), &Listener::Hear);
    event->Subscribe(unsubscribed.Get(), &Listener::Hear);
    event->Raise(7);
    EXPECT_THAT(unsubscribed->heard, ElementsAre(7));
    EXPECT_TRUE(late->heard.empty());
}

} // namespace
} // namespace Corvel
