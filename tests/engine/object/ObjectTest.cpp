/*
 * Checks how long objects live and how events treat the owners of their subscriptions. References
 * own an object, handles only watch it, and both turn false once it is destroyed, even while
 * memory is kept for code that is still running. Events raise over the subscriptions present at
 * the start, so handlers may change the list, destroy owners or free the event itself.
 */
#include "engine/object/Event.h"
#include "engine/object/Lifetimes.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

#include <array>
#include <vector>

namespace Corvel {
namespace {

using testing::ElementsAre;

class INamed {
public:
    virtual std::string Name() const = 0;

protected:
    // Protected and not virtual, so an object cannot be deleted through the interface.
    ~INamed() = default;
};

// The interface comes before Object among the bases, so pointers to the two may differ and handles
// must convert between them rather than reinterpret.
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
    // A second call in the same frame must do no harm.
    Destroy(owner);
    EXPECT_TRUE(handle);
    RunFrames();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(owner);
}

TEST_F(ObjectTest, MemoryLastsWhileACallbackMayStillRun) {
    const size_t before = Object::LiveCount();
    {
        // Keeps the memory of objects released inside it until it closes, which is what makes the
        // raw pointer below usable after the reset.
        const Lifetimes::Scope frame;
        auto owner = MakeRef<Listener>();
        Listener* running = owner.Get();
        owner.Reset();
        running->Hear(1);
        EXPECT_TRUE(running->IsDestroyed());
        // A reference taken after destruction must neither revive the object nor upset the count.
        // It goes before the scope does, as locals are destroyed in reverse order.
        const Ref<Listener> pinnedLate = running;
    }
    EXPECT_EQ(Object::LiveCount(), before);
}

TEST_F(ObjectTest, AnEventCallsEachSubscriberItselfAlsoOnceTheListWasCopied) {
    Event<int> event;
    const auto listener = MakeRef<Listener>();
    std::vector<int> counts;
    const std::array<int, 16> large{};
    // A counter, and a handler too large to lie beside its subscription: both keep their state across copies.
    event.Subscribe([&counts, calls = 0](int) mutable { counts.push_back(++calls); });
    event.Subscribe(listener.Get(), [&, large, calls = 100](int value) mutable {
        counts.push_back(++calls + large[0]);
        if (value == 1) {
            // Subscribing during the raise alters the list but not the round under way, so Hear
            // misses 1 and gets 2. The counters go on from 1 to 2 and from 101 to 102; a handler
            // run from a stale copy would repeat its number.
            event.Subscribe(listener.Get(), &Listener::Hear);
        }
    });
    event.Raise(1);
    event.Raise(2);
    EXPECT_THAT(counts, ElementsAre(1, 101, 2, 102));
    EXPECT_THAT(listener->heard, ElementsAre(2));
}

TEST_F(ObjectTest, AnEventLetsGoOfADestroyedOwnersSubscriptionsAsItTakesMore) {
    Event<int> event;
    const auto held = std::make_shared<int>(0);
    auto gone = MakeRef<Listener>();
    event.Subscribe(gone.Get(), [held](int) { ++*held; });
    gone.Reset();
    EXPECT_FALSE(event.HasSubscribers());
    std::vector<Ref<Listener>> listeners;
    // The handler's copy of the pointer makes the use count 2. It falls to 1 once the event drops
    // the dead subscription, which must happen within 64 new ones.
    for (int i = 0; i < 64 && held.use_count() > 1; ++i) {
        listeners.push_back(MakeRef<Listener>());
        event.Subscribe(listeners.back().Get(), &Listener::Hear);
    }
    EXPECT_EQ(held.use_count(), 1);
    event.Raise(3);
    EXPECT_EQ(*held, 0);
    EXPECT_THAT(listeners.front()->heard, ElementsAre(3));
}

TEST_F(ObjectTest, AnEventRemovesOnlyTheLatestMatchingSubscription) {
    Event<int> event;
    const auto listener = MakeRef<Listener>();
    event.Subscribe(listener.Get(), &Listener::Hear);
    event.Subscribe(listener.Get(), &Listener::HearNegated);
    event.Subscribe(listener.Get(), &Listener::Hear);
    // Takes away the third subscription and leaves the first, so the raise gives 1, then -1;
    // removing the first would give -1, then 1.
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
        // Comes last because the lines above still use the event. The raise under way must go on
        // without it: the unsubscribed listener still hears 7, the freed one is skipped and the
        // late one is not called.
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
