/*
 * Exercises the controller that opens and closes screens and popups: requests that overlap, fail,
 * get cancelled or arrive in the middle of a transition, and the helpers around it, such as
 * slides, background capture and prewarming. A request returns a task. A test either awaits it
 * through a shared helper that also lets the transitions end, or keeps it and reads the result
 * later to see which of several requests won. Whether a view type is cached decides if a handle
 * kept across a close still points to a view.
 */
#include "core/signals/EventBus.h"
#include "core/storage/VandorStorage.h"
#include "engine/assets/Assets.h"
#include "engine/canvas/Canvas.h"
#include "engine/runtime/Time.h"
#include "features/devicetier/DeviceTierService.h"
#include "meta/home/availability/AvailabilityCondition.h"
#include "support/Finger.h"
#include "ui/UITest.h"
#include "ui/framework/UIViewActivationWorker.h"
#include "ui/framework/capture/UIPopupBackgroundBlit.h"
#include "ui/framework/capture/UIPopupBackgroundBlitIgnore.h"
#include "ui/framework/prewarm/UIPrewarmController.h"
#include "ui/widgets/GenericConfirmationPopup.h"
#include "utils/loading/LoadingView.h"

#include <random>

namespace Corvel {

namespace {

using ScreenA = SampleView<UIScreenView, 0>;
using ScreenB = SampleView<UIScreenView, 1>;
using CachedScreen = SampleView<UIScreenView, 2>;
using PopupA = SampleView<UIPopupView, 0>;
using PopupB = SampleView<UIPopupView, 1>;
using CachedPopup = SampleView<UIPopupView, 2>;

struct Switch final : AvailabilityCondition {
    bool IsAvailable() const override { return IsOn; }
    bool IsOn = true;
};

class Navigation : public UIFixture<> {
protected:
    Navigation() {
        _views->AddScreen<ScreenA>();
        _views->AddScreen<ScreenB>();
        _views->AddScreen<CachedScreen>().Cached();
        _views->AddPopup<PopupA>();
        _views->AddPopup<PopupB>();
        _views->AddPopup<CachedPopup>().Cached();
        _views->AddPopup<GenericConfirmationPopup>();
        StartUI();
    }

    // Picks the popup or the screen path by the base class of T, though both calls are compiled
    // for every T. The task may end while the view is still moving, hence the wait after it. A
    // request that was refused, overtaken or failed gives an empty handle, which tests use as the
    // sign of it.
    template <class T>
    Handle<T> Open(UIOpenOptions options = {}) {
        const auto view =
            Await(std::derived_from<T, UIPopupView> ? _ui->OpenPopup<T>({}, options) : _ui->OpenScreen<T>({}, options));
        Settle();
        return view;
    }

    // Counts inactive views too, so one that lost a race and stayed hidden in the scene would be
    // noticed.
    static size_t InstanceCount() { return Scenes::FindAll<UIView>(Search::IncludeInactive).size(); }
};

TEST_F(Navigation, TheNewestScreenWinsAndLeavesNothingBehind) {
    const auto first = _ui->OpenScreen<ScreenA>({});
    const auto second = _ui->OpenScreen<ScreenB>({});
    // Asked for while a screen is still on its way, so it ends without a view and leaves a log
    // line.
    const auto popup = _ui->OpenPopup<PopupA>({});
    Settle();
    EXPECT_FALSE(first.Result());
    EXPECT_FALSE(popup.Result());
    EXPECT_TRUE(WasLogged("screen navigation in progress"));
    EXPECT_TRUE(second.Result() == _ui->CurrentScreen() && second.Result()->IsOpen());
    EXPECT_EQ(InstanceCount(), 1u);
}

TEST_F(Navigation, AFailedScreenStillSupersedesAndFreesTheGate) {
    // ScreenB's template now builds a ScreenA, so the load itself works and the request fails only
    // when its own view type is looked for. By then it has already displaced the earlier request.
    // The popup at the end opens only if the failure has released the navigation.
    Assets::RegisterTemplate("Views/" + UIViewId::Of<ScreenB>().Name(), ScreenA::Build);
    const auto first = _ui->OpenScreen<ScreenA>({});
    EXPECT_FALSE(Open<ScreenB>());
    EXPECT_FALSE(first.Result());
    EXPECT_TRUE(TakeError("not found in scene"));
    EXPECT_EQ(InstanceCount(), 0u);
    EXPECT_TRUE(Open<PopupA>());
}

TEST_F(Navigation, PopupsOpenOneAtATimeAndGiveWayToAScreen) {
    // Opened once to put an instance into the cache. The later request for it can then finish
    // within the call, and its result is read without running a frame.
    Open<CachedScreen>();
    Open<ScreenA>();
    const auto overtaken = _ui->OpenPopup<PopupA>({});
    EXPECT_FALSE(_ui->OpenPopup<PopupB>({}).Result());
    EXPECT_TRUE(TakeError("already in progress"));

    EXPECT_TRUE(_ui->OpenScreen<CachedScreen>({}).Result());
    EXPECT_TRUE(Open<PopupB>());
    EXPECT_FALSE(overtaken.Result());
}

TEST_F(Navigation, OnlyTheTopOfTheStackReactsAndAScreenClosesItTopFirst) {
    const auto lower = Open<CachedPopup>();
    Open<PopupA>({.Stack = true});
    EXPECT_FALSE(lower->GetCanvasGroup().IsInteractable());
    // CachedPopup is already open at the bottom of the stack, and a second request for an open
    // type gives nothing.
    EXPECT_FALSE(Open<CachedPopup>({.Stack = true}));
    _ui->CloseCurrentPopup();
    EXPECT_TRUE(lower->GetCanvasGroup().IsInteractable());

    const auto upper = Open<PopupB>({.Stack = true});
    EXPECT_TRUE(_ui->TryGetOpenPopup<UIPopupView>() == upper);
    EXPECT_TRUE(_ui->TryGetOpenPopup<CachedPopup>() == lower);
    EXPECT_FALSE(_ui->TryGetOpenPopup<PopupA>());
    std::vector<Handle<UIPopupView>> forced;
    // A screen that clears the stack reports each popup through this event, and the ordinary one
    // has to stay silent. Afterwards the handle of the uncached upper popup is empty, while the
    // cached lower one still exists and is merely closed.
    _ui->PopupForciblyClosed.Subscribe([&](const auto& popup) { forced.push_back(popup); });
    _ui->PopupClosed.Subscribe([](const auto&) { ADD_FAILURE(); });
    Open<ScreenA>();
    EXPECT_TRUE(forced.size() == 2 && forced[0] == upper && forced[1] == lower);
    EXPECT_FALSE(upper);
    EXPECT_FALSE(lower->IsOpen());
}

TEST_F(Navigation, AScreenWaiterCallsBackOnceForItsOwnTypeUnlessCancelled) {
    Open<ScreenA>();
    int calls = 0;
    // A real screen adds 1 and an empty handle 100, so a total of 1 means one call with a screen.
    // ScreenA is already open, so that call comes at once.
    _ui->WhenScreenOpen<ScreenA>({}, [&](const Handle<ScreenA>& screen) { calls += screen ? 1 : 100; });
    EXPECT_EQ(calls, 1);

    std::vector<Handle<ScreenB>> opened;
    _ui->WhenScreenOpen<ScreenB>({}, [&](const Handle<ScreenB>& screen) { opened.push_back(screen); });
    Open<CachedScreen>();
    EXPECT_TRUE(opened.empty());
    const auto screenB = Open<ScreenB>();
    EXPECT_TRUE(opened.size() == 1 && opened.front() == screenB);
    // Leaves ScreenB and returns to it, to show that the first visit used the waiter up.
    Open<ScreenA>();
    Open<ScreenB>();
    EXPECT_EQ(opened.size(), 1u);

    // A cancelled waiter never calls, and lets go of what its callback holds at once.
    const CancellationSource source;
    const auto held = std::make_shared<int>(0);
    _ui->WhenScreenOpen<ScreenA>(source.Token(), [held](const auto&) { ADD_FAILURE(); });
    // One owner is the local variable, the other the copy captured by the waiting callback.
    EXPECT_EQ(held.use_count(), 2);
    source.Cancel();
    EXPECT_EQ(held.use_count(), 1);
    Open<ScreenA>();
}

TEST_F(Navigation, AMatchVoidsTheHomeScreensRequests) {
    const UIOpenOptions fromHome{.Origin = UINavigationOrigin::Home};
    // Left running on purpose, so that the start of the match finds it unfinished and cancels it.
    // New requests from the same origin are refused until the match has finished.
    const auto pending = _ui->OpenPopup<CachedPopup>({}, fromHome);
    EventBus::FireGameStartedAllModes(GameMode::Default);
    EXPECT_EQ(pending.Status(), TaskStatus::Cancelled);
    EXPECT_FALSE(Open<PopupA>(fromHome));
    EventBus::FireGameFinishedAllModes(GameMode::Default);
    EXPECT_TRUE(Open<PopupA>(fromHome));
}

TEST_F(Navigation, APopupCanBeOpenedAgainAtAnyMomentOfItsClosing) {
    for (const bool useTransition : {true, false}) {
        // The next request follows without a frame in between, so it meets the popup while it is
        // closing, once with a transition and once without.
        _ui->ClosePopup(Open<PopupA>(), true, useTransition);
        const auto again = Open<PopupA>();
        EXPECT_TRUE(again && again->IsOpen() && again == _ui->CurrentPopup());
        _ui->CloseCurrentPopup();
    }
    Open<CachedPopup>()->Close();
    Settle();
    // Opens without a transition, so no animation brings the panel back to full size. A scale left
    // over from the closing would show here.
    EXPECT_EQ(Open<CachedPopup>({.UseTransition = false})->PopupPanel().Owner().LocalScale(), Vector3(1.f));
}

TEST_F(Navigation, RacingRequestsNeverLeaveInputBlockedOrAStrayView) {
    Time::SetScale(0.f);
    // The fixed seed repeats the same 400 steps on every run, so a failure can be reproduced.
    std::minstd_rand random(7);
    for (int step = 0; step < 400; ++step) {
        const UIOpenOptions options{.Stack = random() % 2 == 0, .UseTransition = random() % 3 != 0};
        const Action requests[] = {
            [&] { _ui->OpenScreen<ScreenA>({}, options).Forget(); },
            [&] { _ui->OpenScreen<CachedScreen>({}, options).Forget(); },
            [&] { _ui->OpenPopup<PopupA>({}, options).Forget(); },
            [&] { _ui->OpenPopup<PopupB>({}, options).Forget(); },
            [&] { _ui->OpenPopup<CachedPopup>({}, options).Forget(); },
            [&] { _ui->CloseCurrentPopup(); },
        };
        requests[random() % std::size(requests)]();
        // Waits 0 to 3 frames, so that many requests land in the middle of the work of earlier
        // ones.
        RunFrames(static_cast<int>(random() % 4));
    }
    RunFrames(60);
    // Popup requests that met another one may have logged this error. It is taken without a check,
    // since the test does not depend on how many were refused.
    TakeError("already in progress");
    EXPECT_FALSE(_ui->IsInputBlocked());
    const auto views = Scenes::FindAll<UIView>();
    // One screen is open besides the popups: with two popups in the stack, three views must be
    // open.
    EXPECT_EQ(std::ranges::count_if(views, &UIView::IsOpen), std::ssize(_ui->OpenPopups()) + 1);
}

TEST_F(Navigation, AViewThatClosesItselfAsItOpensEndsClosed) {
    const auto popup = Open<CachedPopup>();
    popup->Close();
    // The popup was opened and closed once before, to have an instance to subscribe to. Closing it
    // from within Opening comes before the opening is complete, so Opened must not follow and the
    // token of this opening must be cancelled.
    popup->Opening.Subscribe([popup] { popup->Close(); });
    popup->Opened.Subscribe([] { ADD_FAILURE(); });
    Open<CachedPopup>();
    EXPECT_FALSE(popup->IsOpen() || _ui->CurrentPopup() || _ui->IsInputBlocked());
    EXPECT_TRUE(popup->OpenToken().IsCancelled());
}

TEST_F(Navigation, ALateMaskDoesNotBlankAViewThatWasReopened) {
    ServiceController::Register(LoadingView::Build(Scenes::Active().Root()));
    const auto screen = Open<CachedScreen>();
    UITransitions::Masked()->OutTransitionSequence(*screen, nullptr).Kill();
    _ui->CloseTopScreen();
    Open<CachedScreen>();
    EXPECT_EQ(screen->GetCanvasGroup().Alpha(), 1.f);
}

TEST_F(Navigation, AnInputBlockEndsWithItsLastLeaseOrWithTheView) {
    const auto popup = Open<CachedPopup>();
    const UILease first = popup->AcquireInputBlock();
    popup->AcquireInputBlock().Dispose();
    EXPECT_FALSE(Finger::Tap("Ok"));

    popup->Close();
    Open<CachedPopup>();
    EXPECT_TRUE(Finger::Tap("Ok"));
    const UILease second = popup->AcquireInputBlock();
    // This lease belongs to the previous opening, whose end already lifted its block. Disposing it
    // now must leave the block of the second lease alone. A bare count shared by both openings
    // would drop from 1 to 0 here and let the tap through.
    first.Dispose();
    EXPECT_FALSE(Finger::Tap("Ok"));
}

TEST_F(Navigation, ACohortIsFrozenAtTheFirstResolution) {
    using Varied = SampleView<UIPopupView, 3>;
    const auto condition = MakeRef<Switch>();
    const auto named = [](std::string name) {
        return [name](Node& parent) {
            const auto view = Varied::Build(parent);
            view->Owner().SetName(name);
            return view;
        };
    };
    // The controller shares this configuration, so a type added after the start can still be
    // opened. The popup is not cached, so the second opening builds it anew. With the condition
    // off by then, it is High again only because the first choice was kept.
    _views->AddPopup<Varied>().Variant("Low", 5, named("Low"), {}).Variant("High", 7, named("High"), {}, condition);
    for (int opening = 0; opening < 2; ++opening) {
        EXPECT_EQ(Open<Varied>()->Owner().Name(), "High");
        _ui->ClosePopup<Varied>(true, false);
        condition->IsOn = false;
    }
}

TEST_F(Navigation, ACapturedBackgroundStandsInForTheScreenUntilThePopupCloses) {
    const auto screen = Open<ScreenA>();
    const auto popup = Open<CachedPopup>();
    popup->Close();
    // Added while the popup is closed, so that the next opening is the first one with a capture.
    const auto& blit = UIPopupBackgroundBlit::AddTo(*popup);
    Node& ignored = Node::Create("Ignored");
    ignored.Add<UIPopupBackgroundBlitIgnore>();

    Open<CachedPopup>();
    EXPECT_TRUE(blit.HasCapture() && screen->IsRenderingSuspended() && ignored.ActiveSelf());
    EXPECT_TRUE(Finger::Tap("Ok"));
    popup->Close();
    EXPECT_FALSE(blit.HasCapture() || screen->IsRenderingSuspended());
    EXPECT_TRUE(Canvas::Shows(screen->Content()));
}

TEST(BackgroundCapture, FitsThePictureToTheScreen) {
    using Service = UIPopupBackgroundBlitService;
    // The longer side is brought down to 1024: 2400 becomes 1024, and 1080 * 1024 / 2400 = 460.8
    // rounds to 461. A limit of 0 gives this result too, and a picture within its limit keeps its
    // size.
    EXPECT_EQ(Service::TryGetCaptureSize({1080, 2400}, 0), Vector2Int(461, 1024));
    EXPECT_EQ(Service::TryGetCaptureSize({800, 600}, 1024), Vector2Int(800, 600));
    EXPECT_FALSE(Service::TryGetCaptureSize({0, 600}, 1024));
    // The picture is narrower in shape than its target, so its full width is used and its height
    // is cropped: (461 / 1024) / (1080 / 1920) = 0.8003. The rest is split evenly, which puts the
    // lower edge at 0.0998.
    const Rect uv = Service::GetCoverUvRect({461.f, 1024.f}, {1080.f, 1920.f});
    EXPECT_LT(Distance(uv.Min(), {0.f, 0.0998f}) + Distance(uv.Size(), {1.f, 0.8003f}), 0.001f);
}

TEST_F(Navigation, AWorkerSwitchesOneListAFrameAndALaterCallWins) {
    using List = UIViewActivationWorker::ActivationList;
    Node& content = Node::Create("Content");
    auto& canvas = content.Add<Canvas>();
    auto& behaviour = content.Add<CanvasGroup>();
    auto& worker = content.Add<UIViewActivationWorker>(content);
    worker.Gather();
    worker.Add(List::Behaviours, behaviour);

    worker.Hide();
    // One frame is enough for the canvas but not yet for the behaviour list, so Show arrives while
    // the hiding is half done and has to win over the rest of it.
    RunFrames();
    EXPECT_TRUE(!canvas.IsEnabled() && behaviour.IsEnabled());
    worker.Show();
    RunFrames(3);
    EXPECT_TRUE(canvas.IsEnabled() && behaviour.IsEnabled());
}

TEST_F(Navigation, ScreensSlideEdgeToEdgeInTheOrderOfTheirTabs) {
    const auto old = Open<CachedScreen>();
    const auto params = std::make_shared<UISlideTransitionParams>(2, 4);
    const auto next = Open<ScreenA>();
    UITransitions::Slide()->OutTransitionSequence(*old, params.get());
    UITransitions::Slide()->InTransitionSequence(*next, params.get());
    // Stops in the middle of the slide. Both screens must be exactly one screen width apart there,
    // or a gap or an overlap would show between them.
    RunFrames(5);
    EXPECT_LT(old->Owner().LocalPosition().x, 0.f);
    EXPECT_NEAR(next->Owner().LocalPosition().x - old->Owner().LocalPosition().x, Kit::Theme::ScreenWidth, 0.1f);
    Settle();
    EXPECT_EQ(next->Owner().LocalPosition().x, 0.f);
}

TEST_F(Navigation, PrewarmingLoadsWhatTheDeviceAllowsOnceAndGoesOnAfterAFailure) {
    using Broken = SampleView<UIScreenView, 4>;
    using Common = SampleView<UIPopupView, 4>;
    using Extended = SampleView<UIPopupView, 5>;
    // No template has this name, so the load fails each time it is tried.
    _views->AddScreen<Broken>().Cached(UIPrewarmLevel::Core).AssetTemplate = "Nowhere";
    _views->AddPopup<Common>().Cached(UIPrewarmLevel::Common);
    _views->AddPopup<Extended>().Cached(UIPrewarmLevel::Extended);
    VandorStorage::Initialize();
    VandorStorage::SetBool("DeviceTier.UIPrewarmOverrideEnabled", true);
    VandorStorage::SetInt("DeviceTier.UIPrewarmOverrideLevel", static_cast<int>(UIPrewarmLevel::Common));
    ServiceController::Register(MakeRef<DeviceTierService>());
    ServiceController::Register(MakeRef<UIPrewarmController>());

    std::string loads;
    EventBus::UIPrewarmCompleted.Subscribe(_ui.Get(), [&](const UIPrewarmReport& report) {
        for (const UIPrewarmTiming& timing : report.Timings) {
            // A negative time marks a view that could not be loaded.
            loads += timing.ElapsedMs < 0 ? "failed " : "loaded ";
        }
    });
    for (int pass = 0; pass < 2; ++pass) {
        EventBus::FireCharacterPowersDiscovered();
        Settle();
    }
    EXPECT_TRUE(TakeError("Nowhere"));
    // The first pass fails on Broken and still goes on to load Common. The second tries Broken
    // again but skips Common, which is in the cache by then.
    EXPECT_EQ(loads, "failed loaded failed ");
    EXPECT_TRUE(_ui->CachedPopup<Common>() && !_ui->CachedPopup<Extended>());
}

TEST_F(Navigation, AConfirmationAnswersOnce) {
    std::vector<bool> answers;
    const auto record = [&](bool confirmed) { answers.push_back(confirmed); };
    const auto popup = Await(_ui->OpenPopup<GenericConfirmationPopup>({}, {{}, "A", "B", "C", "D", record, false}));
    Settle();
    const auto confirm = popup->Content().Find("Panel/Row/Confirm")->Get<UIButtonView>();
    EXPECT_TRUE(Finger::Tap("Confirm"));
    // Stands for a second click that reaches the button after the first has answered and closed
    // the popup. It must not add another answer.
    confirm->Click.Raise();
    EXPECT_EQ(answers, std::vector{true});
    EXPECT_FALSE(_ui->CurrentPopup());
}

} // namespace

} // namespace Corvel
