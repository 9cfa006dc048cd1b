/*
 * Runs the loading view through its shows and hides, checking pixels, tasks and callbacks.
 * ShowAsync and HideAsync return tasks that end with their transitions, while Show takes callbacks
 * and a condition and hides by itself. The tests share one rule: whatever is interrupted or
 * overridden, the view has to finish its tasks and leave nothing behind.
 */
#include "engine/data/Enum.h"
#include "engine/runtime/Time.h"
#include "support/Gallery.h"
#include "utils/loading/LoadingView.h"

namespace Corvel {

namespace {

using enum LoadingViewType;

class LoadingViewTest : public Gallery {
protected:
    Ref<LoadingView> _view = LoadingView::Build(Stage());
};

TEST_F(LoadingViewTest, EveryKindCoversTheGameAndLeavesNothingEvenWhilePaused) {
    // With game time stopped, the awaits below would not end if the transitions ran on scaled
    // time.
    Time::SetScale(0.f);
    for (const LoadingViewType type : Enum::Values<LoadingViewType>()) {
        const Task<> shown = _view->ShowAsync(type);
        // Stops partway through the show for a picture, with more frames for the cloud transition.
        RunFrames(type == CloudTransition ? 34 : 22);
        Shoot("loading-" + Enum::Name(type));
        Await(shown);
        Shoot("loading-" + Enum::Name(type) + "-shown");
        EXPECT_FALSE(Matches(PixelAt(0.f, 0.f), Backdrop)) << Enum::Name(type);
        Await(_view->HideAsync());
    }
    Shoot("loading-hidden");
    EXPECT_TRUE(Matches(PixelAt(0.f, 0.f), Backdrop));
}

TEST_F(LoadingViewTest, AShowDuringAHideCanStillBeHiddenAndNobodyIsLeftWaiting) {
    for (const LoadingViewType second : {Default, MaskedTransition}) {
        const Task<> cutShort = _view->ShowAsync(Default);
        // Both hides start before a frame has run, and the next show interrupts them. Tasks that
        // were cut short must still complete, or their awaiting callers would hang.
        const Task<> firstHide = _view->HideAsync();
        const Task<> secondHide = _view->HideAsync();
        Await(_view->ShowAsync(second));
        RunSeconds(1.f);
        EXPECT_TRUE(cutShort.IsCompleted() && firstHide.IsCompleted() && secondHide.IsCompleted());
        EXPECT_TRUE(_view->IsVisible());

        Await(_view->HideAsync());
        EXPECT_FALSE(_view->IsVisible());
        // After the last hide no kind may stay active, including the one whose show was cut short.
        for (const Ref<Node>& view : _view->Owner().Child(0).Children()) {
            EXPECT_FALSE(view->ActiveSelf()) << view->Name();
        }
    }
}

// The world map's fill-country action paints its one show in the player's colour; the next masked show is as before.
TEST_F(LoadingViewTest, AMaskColourForOneShowIsPutBackWhenItsHideEnds) {
    const Color pink = Color::Hex(0xFF5C8A);
    const Color green = Color::Hex(0x2FBF71);
    _view->SetCustomMaskColor(green, /*forOnce=*/false);
    // Pink, green, pink: the middle pass proves the lasting colour has come back, and the last
    // that a new override still works.
    for (const bool isOverridden : {true, false, true}) {
        if (isOverridden) {
            _view->SetCustomMaskColor(pink, /*forOnce=*/true);
        }
        Await(_view->ShowAsync(MaskedTransition));
        Shoot(isOverridden ? "loading-masked-for-once" : "loading-masked");
        // Near a corner: the closed curtain's own drop stands in the middle, lighter than its colour.
        EXPECT_TRUE(Matches(PixelAt(-2.f, 4.f), isOverridden ? pink : green));
        Await(_view->HideAsync());
    }
}

TEST_F(LoadingViewTest, HidesByItsConditionAndIgnoresASecondShow) {
    std::string calls;
    bool isLoaded = false;
    _view->Show([&] { calls += "in "; }, [&] { return isLoaded; }, [&] { calls += "out"; });
    // The view is already showing, so this call starts no cloud transition, yet its callback runs
    // at once, ahead of the first show's \"in\".
    _view->Show(CloudTransition, [&] { calls += "second "; });
    // The condition is false for this whole second, so \"out\" can follow after it turns true.
    RunSeconds(1.f);
    isLoaded = true;
    RunSeconds(0.3f);
    EXPECT_EQ(calls, "second in out");
}

} // namespace

} // namespace Corvel
