/*
 * Plays the banner for a completed mission: it is queued with Controller, and Play grows it in,
 * holds it, fades it out and finishes. Play and Deactivate both raise `_play`, so an older
 * PlayAsync sees at its next check that its number has passed and stops.
 */
#include "meta/missions/weekly/MissionsNotificationView.h"

#include "engine/async/Waits.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Ease.h"
#include "gameplay/match/notifications/GameplayNotificationController.h"

namespace Corvel {

namespace {

constexpr float EntranceSeconds = 0.35f;
constexpr float ExitSeconds = 0.25f;
constexpr float EntranceScale = 0.6f;

} // namespace

// Without a Controller the icon is set but nothing is queued.
void MissionsNotificationView::ShowInGameMissionCompleted(Ref<Sprite> icon) {
    _icon->SetEnabled(static_cast<bool>(icon));
    _icon->SetSprite(std::move(icon));
    if (Controller) {
        Controller->Enqueue(*this);
    }
}

void MissionsNotificationView::Play() {
    GameplayNotificationView::Play();
    _entrance.Kill();
    _banner->SetActive(true);
    _fade->SetAlpha(0.f);
    _banner->SetLocalScale(Vector3(EntranceScale));
    _entrance = Tween::Sequence()
                    .Insert(0.f, Tween::Fade(*_fade, 1.f, EntranceSeconds * 0.6f))
                    .Insert(0.f, Tween::Scale(*_banner, 1.f, EntranceSeconds).Ease(Ease::OutBack));
    PlayAsync(++_play, LifetimeToken()).Forget();
}

Task<> MissionsNotificationView::PlayAsync(int play, CancellationToken token) {
    // The hold is 2 - 0.25 = 1.75 s, entrance included, so the fade-out ends at 2 s.
    co_await Wait::Seconds(ShowSeconds - ExitSeconds, token);
    if (play != _play) {
        co_return;
    }
    _entrance.Kill();
    _entrance = Tween::Fade(*_fade, 0.f, ExitSeconds).Ease(Ease::InCubic);
    co_await Wait::Seconds(ExitSeconds, token);
    if (play == _play) {
        Finish();
    }
}

void MissionsNotificationView::Deactivate() {
    // Raised before Finish, so that a PlayAsync still waiting can't finish the banner a second
    // time.
    ++_play;
    if (IsPlaying()) {
        Finish();
    }
}

void MissionsNotificationView::Finish() {
    _entrance.Kill();
    _banner->SetActive(false);
    OnComplete();
}

} // namespace Corvel
