/*
 * Runs the visible side of ads on one canvas that is made on demand and kept between scenes.
 * PlayCard is a coroutine that redraws a countdown every frame until it runs out, is closed or
 * loses its card. The banner's strip and background have separate switches that meet in
 * UpdateBannerBackground. Each frame OnUpdate compares HasHouseBanner with the last answer, and
 * raises an event only when it differs.
 */
#include "sdk/placeholder/AdCanvas.h"

#include "core/services/ServiceController.h"
#include "engine/async/Waits.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "gameplay/match/GameManager.h"
#include "meta/events/teambattle/TeamBattleController.h"
#include "meta/events/teambattle/TeamBattleScreenViewV2.h"
#include "ui/framework/UIController.h"

#include <cmath>

namespace Corvel::Sdk {

namespace {

/// A hitch, or a minimised window, does not count as watching.
constexpr float LongestCountedFrame = 0.25f;

} // namespace

bool AdCanvas::HasHouseBanner() {
    const auto games = ServiceController::TryGet<GameManager>();
    if (!games || !GameManager::IsInDefaultMode() || games->IsInGame()) {
        return false;
    }
    // On the battle's own screen the banner has nothing left to ask the player to.
    if (const auto ui = ServiceController::TryGet<UIController>();
        ui && ui->TryGetCurrentScreen<TeamBattleScreenViewV2>()) {
        return false;
    }
    return ServiceController::TryGet<TeamBattleController>() && TeamBattleController::IsBattleInProgress();
}

AdCanvas& AdCanvas::Instance() {
    auto& instance = Engine::UntilShutdown<Handle<AdCanvas>>();
    if (!instance) {
        instance = Build(Scenes::Active().Root());
        // The canvas is built under the active scene's root, so without this it would go away with
        // that scene.
        Scenes::KeepAcrossScenes(instance->Owner());
    }
    return *instance;
}

Task<bool> AdCanvas::PlayCard(float seconds, bool isRewarded) {
    const CardView card = BuildCard(isRewarded);
    const CompletionSource<> closed;
    if (card.Close) {
        card.Close->Clicked.Subscribe([closed] { closed.TrySetResult(); });
    }
    float secondsLeft = seconds;
    // The root is checked too, because the card can be destroyed from elsewhere during the wait;
    // the countdown then stops with time left and the result is false.
    while (secondsLeft > 0.f && card.Root && !closed.IsCompleted()) {
        card.Ring->SetFillAmount(secondsLeft / seconds);
        // Rounded up, so 2.1 seconds left reads 3 and 0.4 reads 1; the label never shows 0 while
        // the card is up.
        card.Seconds->SetText(std::to_string(static_cast<int>(std::ceil(secondsLeft))));
        co_await Wait::NextFrame();
        // A frame of 2 seconds takes off only 0.25, so a 3 second card lasts at least 12 frames.
        secondsLeft -= std::min(Time::UnscaledDelta(), LongestCountedFrame);
    }
    Destroy(card.Root);
    // The time left decides, not the button: a close in the same frame that the countdown ends
    // still counts as watched.
    co_return secondsLeft <= 0.f;
}

void AdCanvas::ShowLoadingAdScreen() {
    if (!_cover) {
        BuildCover();
    }
}

void AdCanvas::HideLoadingAdScreen() {
    Destroy(std::exchange(_cover, {}));
}

void AdCanvas::SetBannerBackgroundVisibility(bool isVisible) {
    _isBannerBackgroundWanted = isVisible;
    UpdateBannerBackground();
}

void AdCanvas::SetBannerVisible(bool isVisible) {
    _banner->SetActive(isVisible);
    UpdateBannerBackground();
}

void AdCanvas::UpdateBannerBackground() {
    // Asks for the strip's own flag because the strip is a child of this background: whether it is
    // active in the hierarchy would depend on the very node being switched here.
    _bannerBackground->SetActive(_isBannerBackgroundWanted && _banner->ActiveSelf());
}

void AdCanvas::OnUpdate() {
    if (HasHouseBanner() != _hadHouseBanner) {
        // The two bools differ here, so flipping the stored one gives the new answer without
        // asking again. It is stored before the event goes out.
        _hadHouseBanner = !_hadHouseBanner;
        HouseBannerChanged.Raise();
    }
}

void AdCanvas::OnBannerTapped() {
    // The banner goes with the moment that it was for, a frame late at most.
    if (!HasHouseBanner()) {
        return;
    }
    BannerTapped.Raise();
    ServiceController::Get<TeamBattleController>()->ShowMainPanel();
}

} // namespace Corvel::Sdk
