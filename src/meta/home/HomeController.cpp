/*
 * Prepares and opens the home screen, then carries its play and start-bigger requests through to a
 * running match. `OpenAsync` builds a fresh model for each opening and hands the screen callbacks
 * into this controller. Both requests meet in `OnPlayClicked`; the bigger start first passes the
 * flight mode check and a video. `_startRVPending` and the gameplay's own play request keep a
 * second start from slipping in, and `_playBlock` holds the screen's input meanwhile.
 */
#include "meta/home/HomeController.h"

#include "appservices/haptics/HapticGroups.h"
#include "core/camera/MainCameraController.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "engine/runtime/Log.h"
#include "features/FeatureManager.h"
#include "gameplay/hud/minimap/MinimapController.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/config/PowerUpsConfig.h"
#include "meta/home/HomeModel.h"
#include "meta/home/HomeSceneRecovery.h"
#include "meta/home/HomeScreenView.h"
#include "meta/home/flightmode/FlightModeController.h"
#include "meta/home/invite/FakeInviteController.h"
#include "meta/home/profile/PlayerProfilePopupView.h"
#include "meta/home/settings/SettingsPopupViewV2.h"
#include "meta/world/WorldController.h"
#include "meta/world/WorldDataModel.h"
#include "sdk/ads/Placement.h"
#include "sdk/ads/QuorvinTallixWrapper.h"
#include "sdk/analytics/TrackingHelper.h"
#include "skins/SkinController.h"
#include "ui/components/UIFeedback.h"
#include "ui/framework/UIController.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/navbar/NavBarController.h"

#include <utility>

namespace Corvel {

namespace {

constexpr int AlwaysOffered = -1;

Ref<HomeModel> CreateModel() {
    const auto world = ServiceController::Get<WorldController>();
    const Ref<HomeModel> model = MakeRef<HomeModel>();
    // In a completed world the model keeps its defaults: no country and a fill of 0.
    if (!world->IsInWorldCompletedMode()) {
        model->CountryModel = world->CurrentPlayerFillingCountry();
        // The cast comes before the division, which would otherwise drop the fraction if both
        // sides are integers.
        model->Fill = static_cast<float>(world->CurrentPlayerFillingProgressInt()) / WorldDataModel::FullProgress;
    }
    // Any other setting leaves `RvType` at `None`.
    if (FeatureManager::Configuration().PowerUps.Config().ForceHideStartBiggerAfter == AlwaysOffered) {
        model->RvType = HomeModel::RvTypes::StartBigger;
    }
    model->SetSkinModel(ServiceController::Get<SkinController>()->GetCurrentSkin());
    return model;
}

void CountGameForInvite() {
    const auto invite = ServiceController::TryGet<FakeInviteController>();
    if (!invite) {
        Log::Error("HomeController.OnPlayClicked() : FakeInviteController is null or not registered.");
    } else if (FakeInviteController::IsEnabled()) {
        invite->AddGameCount();
    }
}

} // namespace

template <class Popup>
Task<> HomeController::OpenHeaderPopup(std::string clickName) {
    // The click is tracked only once the popup has really opened.
    if (co_await _ui->OpenPopup<Popup>(LifetimeToken(), {.Origin = UINavigationOrigin::Home})) {
        TrackingHelper::TrackClick(clickName);
    }
}

void HomeController::Initialize() {
    // Called on every opening, but only the first one subscribes; a second subscription would open
    // each popup twice.
    if (std::exchange(_isInitialized, true)) {
        return;
    }
    EventBus::SettingsClick.Subscribe(this,
                                      [this] { OpenHeaderPopup<SettingsPopupViewV2>("settings_button").Forget(); });
    EventBus::ProfileClick.Subscribe(this,
                                     [this] { OpenHeaderPopup<PlayerProfilePopupView>("profile_button").Forget(); });
}

void HomeController::Open(HomeOpeningOrigin origin, UITransitionParamsPtr transitionParams) {
    OpenAsync(origin, std::move(transitionParams)).Forget();
}

Task<Handle<HomeScreenView>> HomeController::OpenAsync(HomeOpeningOrigin origin,
                                                       UITransitionParamsPtr transitionParams) {
    Initialize();
    // Checked before the camera, the minimap or the screen is touched. The caller gets an empty
    // handle, since home is not opened by this call.
    if (HomeSceneRecovery::NeedsRecovery()) {
        HomeSceneRecovery::Request();
        co_return nullptr;
    }
    ServiceController::Get<MainCameraController>()->Disable();
    if (const auto minimap = ServiceController::TryGet<MinimapController>()) {
        minimap->Disable();
    }

    // `WhileAlive` ties the callbacks to this controller, because the screen that holds them has a
    // lifetime of its own.
    const HomeScreenData data{.Model = CreateModel(),
                              .Origin = origin,
                              .PlayClicked = WhileAlive(this, [this] { OnPlayClicked(); }),
                              .StartBiggerUsed = WhileAlive(this, [this] { OnStartBiggerUse(); })};
    const auto view =
        co_await _ui->OpenScreen<HomeScreenView>(LifetimeToken(), data, {.TransitionParams = transitionParams});
    if (view) {
        ServiceController::Get<NavBarController>()->RefreshCharacterScreenNotification();
    }
    co_return view;
}

bool HomeController::IsStartUnderWay() const {
    return _startRVPending || (_gameplay.TryGet() && _gameplay->IsPlayRequested());
}

void HomeController::OnPlayClicked() {
    if (IsStartUnderWay()) {
        return;
    }
    // Releases a block left from an earlier attempt; `OnStartingGame` takes a new one once the
    // match really starts.
    SetPlayBlocked(false);
    if (_gameplay.TryGet()) {
        _gameplay->Play(/*fromWorldV3=*/false, WhileAlive(this, [this] { OnStartingGame(); }));
    } else {
        Log::Error("HomeController.OnPlayClicked() : GameplayController is null or not registered.");
    }
    // Reached by every accepted click, even when no gameplay controller was found. Clicks ignored
    // above are not counted.
    CountGameForInvite();
}

void HomeController::OnStartingGame() {
    SetPlayBlocked(true);
    // Unsubscribing first leaves a single subscription, however many starts were announced before
    // one went through.
    _gameplay->OnGameStart.UnsubscribeAll(this);
    _gameplay->OnGameStart.Subscribe(this, &HomeController::OnGameStarted);
}

void HomeController::OnGameStarted() {
    _gameplay->OnGameStart.UnsubscribeAll(this);
    SetPlayBlocked(false);
}

void HomeController::SetPlayBlocked(bool isBlocked) {
    // The old block goes first, so at most one is held. Without a current home screen there is
    // nothing to block, and the lease stays empty.
    _playBlock.Dispose();
    if (const auto home = _ui->TryGetCurrentScreen<HomeScreenView>(); home && isBlocked) {
        _playBlock = home->AcquireInputBlock();
    }
}

void HomeController::OnStartBiggerUse() {
    if (!IsStartUnderWay()) {
        // The video is passed on as a continuation, so the flight mode check decides whether it is
        // shown at all.
        ServiceController::Get<FlightModeController>()->TryStartGame([this] { ShowStartBiggerVideo(); });
    }
}

void HomeController::ShowStartBiggerVideo() {
    SetPlayBlocked(true);
    UIFeedback::Play(HapticGroups::UiCtaClick);
    // Raised before `ShowRv`, so that an answer arriving at once clears it and is not overwritten
    // afterwards.
    _startRVPending = true;
    ServiceController::Get<QuorvinTallixWrapper>()->ShowRv(
        WhileAlive(this, [this](bool success) { OnStartBiggerVideoEnded(success); }), Placement::start_bigger, nullptr);
}

void HomeController::OnStartBiggerVideoEnded(bool success) {
    // Has to be cleared before `OnPlayClicked`, which would otherwise take the start as already
    // under way and return.
    _startRVPending = false;
    SetPlayBlocked(false);
    if (success) {
        // Set before play is requested, so the match being started can pick it up. A failed video
        // only lifts the block.
        _gameplay->SetStartRV(true);
        OnPlayClicked();
    }
}

} // namespace Corvel
