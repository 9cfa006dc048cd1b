/*
 * Drives buttons, a tab bar and a loadable view variant inside the real interface scene, with
 * simulated touches and a set number of frames between the steps. Events go into one shared
 * string, so a single comparison shows which ones came, how often and in what order. Listeners
 * therefore have to be attached before the first touch, and frames have to pass before an animated
 * value is read.
 */
#include "engine/assets/Assets.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/runtime/Time.h"
#include "support/Finger.h"
#include "ui/UITest.h"
#include "ui/components/tabs/TabBarView.h"
#include "ui/widgets/variants/ActivatableVariantView.h"

namespace Corvel {

namespace {

using namespace Kit;

class Controls : public UIFixture<> {
protected:
    Controls() { StartUI(); }

    Node& Page() const { return *_ui->LayerRoot(UIViewLayerType::Screens); }

    // Needs the button's view on the given node itself. Each event adds a word and a space, so two
    // refused taps read "locked locked ". The frames at the end let the new button settle in
    // before a test looks it up or touches it.
    UIButtonView& Watch(Node& button) {
        UIButtonView& view = *button.Get<UIButtonView>();
        view.Click.Subscribe([this] { _heard += "click "; });
        view.LockClicked.Subscribe([this] { _heard += "locked "; });
        RunFrames();
        return view;
    }

    std::string _heard;
};

TEST_F(Controls, AButtonShrinksAndSpringsBackAlsoWhileTheGameIsPaused) {
    const auto button = TextButton(Page(), "Go", Literal("Go"));
    Watch(button);
    // Game time stands still from here on, so the shrinking and the spring back must run on
    // unscaled time.
    Time::SetScale(0.f);
    Finger::Press(CanvasQuery::FindButton("Go")->reach);
    RunFrames(20);
    EXPECT_LT(button.GetNode().LocalScale().x, 0.95f);
    Finger::Release();
    RunFrames(30);
    EXPECT_EQ(button.GetNode().LocalScale(), Vector3(1.f));
    EXPECT_EQ(_heard, "click ");
}

TEST_F(Controls, ADragInAListIsNoClick) {
    const auto list = ScrollColumn(Page());
    Watch(TextButton(list.content, "Go", Literal("Go")));
    const Vector2 start = CanvasQuery::FindButton("Go")->reach;
    Finger::Drag(start, start - Vector2(0.f, 30.f));
    EXPECT_EQ(_heard, "");
}

TEST_F(Controls, ALockedButtonRattlesAndPutsItsLockBack) {
    const auto button = TextButton(Page(), "Go", Literal("Go"));
    Node& lock = Icon(button, "lock");
    Watch(button).SetLockIcon(lock);
    button->SetInteractable(false);
    // Taken before the first tap, because the second comes three frames later, when the rattle may
    // still be moving the icon. A rattle that took its starting point from there would end away
    // from this place.
    const Vector3 rest = lock.LocalPosition();
    for (int tap = 0; tap < 2; ++tap) {
        Finger::Tap("Go");
        RunFrames(3);
    }
    Settle();
    EXPECT_EQ(_heard, "locked locked ");
    EXPECT_LT(glm::distance(lock.LocalPosition(), rest), 0.001f);
}

TEST_F(Controls, AVideoButtonWithoutAVideoSaysSo) {
    Watch(TextButton(Page(), "Free", Literal("Free"))).SetRvLook({.ToastIfNoRv = true});
    Finger::Tap("Free");
    Settle();
    EXPECT_EQ(_heard, "");
    EXPECT_TRUE(CanvasQuery::Texts().back().text.starts_with("Video not available"));
}

TEST_F(Controls, ATabBarShowsOnePageAndNoBadgeOnItsTab) {
    const auto strip = Tabs(Page());
    auto& bar = strip.Add<TabBarView>();
    const auto first = FadeGroup(Page());
    const auto second = Tab(strip, "Second", Literal("2"));
    Node& badge = Badge(second);
    // Indices follow the order of these calls, not that of the strip, where Second was made first:
    // First is 0 and Second is 1.
    bar.AddTab(*Tab(strip, "First", Literal("1")), first);
    bar.AddTab(*second, nullptr, {.Notification = badge});
    bar.TabActivated.Subscribe([this](int index) { _heard += std::to_string(index); });
    bar.SetNotificationActive(1, true);
    // There are only tabs 0 and 1, and the bar is expected to fall back to 0.
    bar.SetActiveTab(2);
    Settle();
    EXPECT_TRUE(first->Alpha() == 1.f && badge.ActiveSelf());

    Finger::Tap("Second");
    Finger::Tap("Second");
    EXPECT_FALSE(first.GetNode().ActiveSelf() || badge.ActiveSelf());
    EXPECT_EQ(_heard, "01");
}

struct Counter final : Activable {
    void Activate() override { ++Activations; }
    int Activations = 0;
};

TEST_F(Controls, AVariantLoadsOnceFollowsTheLatestWishAndItsCohort) {
    Assets::RegisterTemplate("Counter",
                             [](Node& parent) { return Ref<Object>(parent.CreateChild("Counter").Add<Counter>()); });
    auto& view = Page().CreateChild("Slot").Add<ActivatableVariantView<Counter>>();
    view.SetCohorts({{"Old", 0, "Counter"}});
    view.Activate();
    view.Activate();
    // The last wish before the load ends is to be inactive, so the counter arrives with no
    // activation at all, in spite of the two calls before.
    view.Deactivate();
    const Handle<Counter> old = Await(view.Ensure({}));
    EXPECT_TRUE(old->Activations == 0 && !old->Owner().ActiveSelf());

    view.SetCohorts({{"New", 0, "Counter"}});
    view.Activate();
    Settle();
    EXPECT_TRUE(!old && view.Current()->Activations == 1 && view.Owner().ChildCount() == 1);

    view.SetCohorts({});
    view.ResetVariant();
    EXPECT_FALSE(Await(view.Ensure({})));
    EXPECT_TRUE(TakeError("No template available"));
}

} // namespace

} // namespace Corvel
