/*
 * Runs the 3, 2, 1 count as one coroutine, one digit per unscaled second, each with a punch, a
 * sound and a haptic tap. Whether the digits' node is active is the only playing state, so Play,
 * Clear and IsPlaying all work through it.
 */
#include "gameplay/hud/notifications/ResumeCountdownView.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "engine/async/Waits.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "utils/ScopeExit.h"

#include <string>

namespace Corvel {

namespace {

constexpr float PunchSeconds = 0.3f;
constexpr Vector3 Punch{0.3f, 0.3f, 0.f};

void Cue(std::string_view sound) {
    AudioManager::TryPlay(sound);
    AbstractHapticController::TryPlay(HapticGroups::UiSmallImpact);
}

} // namespace

Task<> ResumeCountdownView::Play(CancellationToken token) {
    // Runs on every way out of the coroutine, cancellation included, so no exit leaves a digit on
    // screen.
    const ScopeExit clear([this] { Clear(); });
    _digits->Owner().SetActive(true);
    for (int left = From; left > 0; --left) {
        _digits->SetText(std::to_string(left));
        // The old punch is stopped before the scale is reset; otherwise it could write its own
        // scale over the 1 that the next punch starts from.
        Tween::KillAll(_digits->Owner());
        _digits->Owner().SetLocalScale(1.f);
        Tween::PunchScale(_digits->Owner(), Punch, PunchSeconds, 2, 0.5f).Unscaled();
        Cue(left > 1 ? "MultiplayerCountdownTick" : "MultiplayerCountdownStart");
        co_await Wait::UnscaledSeconds(1.f, token);
    }
}

bool ResumeCountdownView::IsPlaying() const {
    return _digits && _digits->Owner().ActiveSelf();
}

void ResumeCountdownView::Clear() const {
    if (_digits) {
        Tween::KillAll(_digits->Owner());
        _digits->Owner().SetActive(false);
    }
}

} // namespace Corvel
