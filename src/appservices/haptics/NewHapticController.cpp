/*
 * Plays one-shot groups as they come and lets at most one continuous group vibrate between them.
 * Playing or stopping a continuous group only changes its count of holds; EvaluateContinuous then
 * decides which held group sounds. A one-shot silences that group, and the end of its tween brings
 * back whichever is due by then.
 */
#include "appservices/haptics/NewHapticController.h"

#include "core/lifecycle/AppLifecycleService.h"
#include "core/logging/VandorLogger.h"
#include "engine/data/JsonSerializer.h"

#include <fmt/format.h>

namespace Corvel {

NewHapticController::NewHapticController()
    : NewHapticController(JsonSerializer::LoadAsset<HapticControllerSettings>("config/haptics.json")) {}

// The groups keep pointers to the models inside the settings, so those vectors must not be resized
// after this.
NewHapticController::NewHapticController(HapticControllerSettings settings) : _settings(std::move(settings)) {
    AddGroups(_settings.OneShotGroupModels, /*areContinuous=*/false);
    AddGroups(_settings.ContinuousGroupModels, /*areContinuous=*/true);
}

void NewHapticController::Activate() {
    HardStopInternal();
    _appLifecycle->OnPauseChanged.Subscribe(this, &NewHapticController::OnPauseChanged);
    HapticPlayer::SetOutputLevel(_settings.HapticOutputLevel);
}

void NewHapticController::Dispose() {
    if (const auto& lifecycle = _appLifecycle.TryGet()) {
        lifecycle->OnPauseChanged.Unsubscribe(this, &NewHapticController::OnPauseChanged);
    }
    HardStopInternal();
    AbstractHapticController::Dispose();
    HapticPlayer::SetOutputLevel(1.f);
}

void NewHapticController::PlayInternal(HapticGroups hapticGroup) {
    if (hapticGroup == HapticGroups::None) {
        return;
    }
    const auto found = _groups.find(hapticGroup);
    if (found == _groups.end()) {
        VandorLogger::LogWarning(
            fmt::format("[{}] Haptic group {} not implemented", TypeName(), Enum::Name(hapticGroup)));
        return;
    }
    GroupState& group = found->second;
    if (group.isContinuous) {
        ++group.holds;
        EvaluateContinuous();
        return;
    }
    // This comes before Execute because it may stop the player, which would otherwise cut off the
    // new vibration.
    Action end = BeginOneShot();
    group.model->Execute();
    _oneShotTween = Tween::DelayedCall(this, group.model->Duration(), std::move(end));
}

Tween NewHapticController::PlayDurationInternal(float duration) {
    Action end = BeginOneShot();
    // Progress runs from 0 to 1, so the interval is a share of the duration: at 0.1, a pulse
    // follows each tenth, however long the whole takes. The end hangs on the kill, so that ending
    // the tween early also lets held groups return.
    auto pulse = [interval = _settings.FillInterval, lastPulse = 0.f](float progress) mutable {
        if (progress - lastPulse >= interval) {
            lastPulse = progress;
            HapticPlayer::PlayPreset(HapticPreset::LightImpact);
        }
    };
    _oneShotTween = Tween::Progress(this, duration, pulse).OnKill(this, std::move(end));
    return _oneShotTween;
}

void NewHapticController::PauseContinuousInternal() {
    _isSuspended = true;
    Detach();
}

void NewHapticController::ResumeContinuousInternal() {
    _isSuspended = false;
    EvaluateContinuous();
}

void NewHapticController::RestoreNativeEngineInternal() {
    // Without this stop, EvaluateContinuous would find the same group already marked as playing
    // and would not start it again.
    StopContinuous();
    EvaluateContinuous();
}

void NewHapticController::HardStopInternal() {
    // The one-shot is forgotten before its tween is killed, since the kill can run its end action,
    // which would otherwise start a held group again while its holds still count.
    ForgetOneShot();
    _oneShotTween.Kill();
    for (auto& [name, group] : _groups) {
        group.holds = 0;
    }
    StopContinuous();
    _isSuspended = false;
}

void NewHapticController::StopInternal(HapticGroups hapticGroup) {
    // A stop can come without a counted play, for instance when vibration was off at the time, so
    // the count is kept from going below zero.
    if (const auto found = _groups.find(hapticGroup); found != _groups.end() && found->second.holds > 0) {
        --found->second.holds;
        EvaluateContinuous();
    }
}

void NewHapticController::AddGroups(std::vector<HapticGroupModel>& models, bool areContinuous) {
    for (HapticGroupModel& model : models) {
        // For a group listed twice, the first entry stays and the later one is only logged.
        if (!_groups.emplace(model.Group, GroupState{&model, areContinuous}).second) {
            VandorLogger::LogError(
                fmt::format("[{}] Haptic group {} is configured more than once", TypeName(), Enum::Name(model.Group)));
        }
    }
}

Action NewHapticController::BeginOneShot() {
    _oneShotInFlight = true;
    StopContinuous();
    // If a second one-shot takes token 2 while the first still runs, the end of the first, holding
    // 1, does nothing. Only the end of the second lets the held groups back in.
    return [this, token = ++_oneShotToken] {
        if (token == _oneShotToken) {
            _oneShotInFlight = false;
            EvaluateContinuous();
        }
    };
}

void NewHapticController::ForgetOneShot() {
    ++_oneShotToken;
    _oneShotInFlight = false;
}

void NewHapticController::EvaluateContinuous() {
    if (_isSuspended || _oneShotInFlight) {
        return;
    }
    // In rising order of group, so that of equal priorities the higher group wins.
    HapticGroupModel* best = nullptr;
    for (const auto& [name, group] : _groups) {
        const bool isHeld = group.holds > 0 && group.model->IsLoopedContinuousEffect();
        if (isHeld && (!best || group.model->Priority >= best->Priority)) {
            best = group.model;
        }
    }
    // The group that already plays is left running, so further holds on it do not restart its
    // vibration.
    if (best == _playingContinuousModel) {
        return;
    }
    // Also while vibration is off, or a group let go meanwhile would buzz on when it is switched back on.
    StopContinuous();
    if (best && IsVibrationActive()) {
        _playingContinuousModel = best;
        best->Execute();
    }
}

void NewHapticController::StopContinuous() {
    if (HapticGroupModel* playing = std::exchange(_playingContinuousModel, nullptr)) {
        playing->StopPlayback();
    }
}

// The holds are kept, so EvaluateContinuous can bring the held group back later. The one-shot is
// forgotten, so its end cannot do so too early.
void NewHapticController::Detach() {
    StopContinuous();
    HapticPlayer::Stop();
    ForgetOneShot();
}

void NewHapticController::OnPauseChanged(bool isPaused) {
    if (isPaused) {
        Detach();
    } else {
        // A suspension by PauseContinuousInternal outlasts the app's own pause, since
        // EvaluateContinuous still checks for it.
        EvaluateContinuous();
    }
}

} // namespace Corvel
