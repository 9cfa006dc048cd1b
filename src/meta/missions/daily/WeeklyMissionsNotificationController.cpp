/*
 * Shows mission completion banners one at a time, from a queue of icons. Show adds an icon,
 * TryShowNext starts PlayAsync if nothing plays, and PlayAsync calls TryShowNext again when its
 * banner is over. Outside a match the banner is this object's own; in a match the game screen's
 * notification view shows it. _playing guards the queue, and _dismissed tells the running task
 * that the banner was closed early.
 */
#include "meta/missions/daily/WeeklyMissionsNotificationController.h"

#include "appservices/audio/AudioManager.h"
#include "core/services/ServiceController.h"
#include "engine/async/Waits.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "features/FeatureManager.h"
#include "gameplay/hud/GameScreenView.h"
#include "gameplay/hud/config/GameplayReskinConfig.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/notifications/GameplayNotificationController.h"
#include "meta/missions/weekly/MissionsNotificationView.h"
#include "ui/framework/UIController.h"

namespace Corvel {

namespace {

constexpr float EntranceSeconds = 0.35f;
constexpr float ExitSeconds = 0.25f;
// Longer than ExitSeconds, so the fade ends before the object is switched off.
constexpr float ExitLead = 0.3f;

} // namespace

void WeeklyMissionsNotificationController::Show(Ref<Sprite> icon) {
    _queue.push_back(std::move(icon));
    TryShowNext();
}

void WeeklyMissionsNotificationController::TryShowNext() {
    if (_playing) {
        return;
    }
    if (_queue.empty() || !IsActiveAndEnabled()) {
        // While disabled, waiting icons are dropped, not kept for later.
        _queue.clear();
        return;
    }
    Ref<Sprite> icon = std::move(_queue.front());
    _queue.pop_front();
    _playing = true;
    PlayAsync(std::move(icon), LifetimeToken()).Forget();
}

void WeeklyMissionsNotificationController::Dismiss() {
    if (!_playing || _dismissed) {
        return;
    }
    // Only the picture goes early: PlayAsync still waits out its time, so the next banner comes no
    // sooner.
    _dismissed = true;
    _entrance.Kill();
    _entrance = Tween::Fade(*_fade, 0.f, ExitSeconds).Ease(Ease::InCubic);
}

Task<> WeeklyMissionsNotificationController::PlayAsync(Ref<Sprite> icon, CancellationToken token) {
    _dismissed = false;
    // The waits run on game time, so a paused game holds the queue. During a match the match screen shows the banner,
    // unless it is the reskinned one, which shows none.
    const auto match = ServiceController::TryGet<GameplayController>();
    // Read once, so the exit matches the entrance even if the match ends meanwhile.
    const bool inMatch = match && match->IsInGame();
    if (!inMatch) {
        PlayEntrance(icon);
    } else if (!FeatureManager::Configuration().GameplayReskin.IsEnabled()) {
        ShowInMatch(icon);
    }
    co_await Wait::Seconds(SoundDelaySeconds, token);
    if (const auto audio = ServiceController::TryGet<AudioManager>(); audio && !_dismissed) {
        audio->Play("MissionNotification");
    }
    // The three waits add up to ShowSeconds.
    co_await Wait::Seconds(ShowSeconds - SoundDelaySeconds - ExitLead, token);
    if (!_dismissed) {
        _entrance.Kill();
        if (!inMatch) {
            _entrance = Tween::Fade(*_fade, 0.f, ExitSeconds).Ease(Ease::InCubic);
        }
    }
    co_await Wait::Seconds(ExitLead, token);
    _object->SetActive(false);
    _playing = false;
    TryShowNext();
}

void WeeklyMissionsNotificationController::ShowInMatch(const Ref<Sprite>& icon) {
    const auto ui = ServiceController::TryGet<UIController>();
    if (!ui) {
        return;
    }
    // The icon is captured by value, as the callback may run after this method has returned.
    ui->WhenScreenOpen<GameScreenView>(LifetimeToken(), [icon](const Handle<GameScreenView>& screen) {
        const auto controller = screen->Owner().GetInChildren<GameplayNotificationController>(Search::IncludeInactive);
        if (const auto view = controller ? controller->Get<MissionsNotificationView>() : nullptr) {
            view->ShowInGameMissionCompleted(icon);
        }
    });
}

void WeeklyMissionsNotificationController::PlayEntrance(const Ref<Sprite>& icon) {
    _object->SetActive(true);
    _icon->SetSprite(icon);
    // Without an icon the image is turned off and the banner still plays.
    _icon->SetEnabled(static_cast<bool>(icon));
    _entrance.Kill();
    _fade->SetAlpha(0.f);
    _object->SetLocalScale(Vector3(0.6f));
    // Opaque after 0.21 seconds, while the scale takes the full 0.35.
    _entrance = Tween::Fade(*_fade, 1.f, EntranceSeconds * 0.6f);
    Tween::Scale(*_object, 1.f, EntranceSeconds).Ease(Ease::OutBack);
}

void WeeklyMissionsNotificationController::OnLateUpdate() {
    const auto ui = ServiceController::TryGet<UIController>();
    const bool isHeldBack = ui && ui->PopupSuppressesLiveNotifications();
    // Hides through a separate group, so the tween on _fade runs on underneath a popup.
    _layerGroup->SetAlpha(isHeldBack ? 0.f : 1.f);
    _layerGroup->SetBlocksRaycasts(!isHeldBack);
}

void WeeklyMissionsNotificationController::OnDisable() {
    _queue.clear();
    _playing = false;
    _entrance.Kill();
}

} // namespace Corvel
