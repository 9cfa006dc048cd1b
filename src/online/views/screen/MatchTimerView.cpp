/*
 * Turns the ticks left in the match into a clock, polled from the runner's verified frame on each
 * update. The label changes just when the whole second changes, and the same change sets off the
 * punch, sound and haptic of the last seconds.
 */
#include "online/views/screen/MatchTimerView.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "online/simulation/Frame.h"
#include "online/views/kit/LockstepMatchRunner.h"
#include "ui/kit/Theme.h"

#include <fmt/format.h>

namespace Corvel::Online {

namespace {

constexpr float TickPunch = 0.25f;
constexpr float TickSeconds = 0.3f;

} // namespace

std::string MatchTimerView::Format(int seconds) {
    return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

void MatchTimerView::OnUpdate() {
    const auto& runner = _runner.TryGet();
    const Simulation::Frame* frame = runner ? runner->VerifiedFrame() : nullptr;
    const auto* timer = frame ? frame->TryGetSingleton<Simulation::MatchTimer>() : nullptr;
    _face->SetActive(timer != nullptr);
    if (!timer) {
        _label->SetText("");
        // No real count is negative, so the next clock refreshes the label even on the same second
        // as before.
        _currentSeconds = -1;
        return;
    }
    // Whole seconds, rounded down: at 60 ticks a second, 659 ticks left show 10, and 59 show 0.
    const int seconds = std::max(0, timer->TotalTicks - timer->ElapsedTicks) / frame->UpdateRate();
    if (seconds == std::exchange(_currentSeconds, seconds)) {
        return;
    }
    _label->SetText(Format(seconds));
    if (seconds > LAST_SECONDS_TRESHOLD) {
        _label->SetColor(Colors::White);
        return;
    }
    _label->SetColor(Kit::Tones::Danger.face);
    Tween::PunchScale(_label->Owner(), Vector3(TickPunch), TickSeconds, 2, 0.5f);
    // Gates just the sound and the haptic; text, colour and punch have already run.
    if (!CanTick) {
        return;
    }
    if (const auto audio = ServiceController::TryGet<AudioManager>()) {
        audio->Play("PR_Countdown_Tick");
    }
    if (const auto haptics = ServiceController::TryGet<AbstractHapticController>()) {
        haptics->Play(HapticGroups::UiSmallImpact);
    }
}

} // namespace Corvel::Online
