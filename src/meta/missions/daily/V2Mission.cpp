/*
 * Holds the progress, claim and save state that the mission kinds share, and two bases built on
 * it: one limited to a match, one that times a streak. Signal handlers feed GainProgress, which
 * raises MissionProgressed; once the goal is met, Claim raises RewardClaimed and refuses further
 * claims. StartMonitoring must run before signals count, and Dispose undoes its subscriptions. The
 * streak timer is an async task tied to _streakCts, which is set only while a streak runs.
 */
#include "meta/missions/daily/V2Mission.h"

#include "appservices/localization/LocalizationParametersController.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "engine/async/Waits.h"
#include "engine/data/Strings.h"
#include "engine/runtime/Time.h"
#include "engine/text/Localization.h"

#include <algorithm>

namespace Corvel {

float V2Mission::ProgressRatio() const {
    return _goal == 0 ? 0.f : static_cast<float>(_progress) / static_cast<float>(_goal);
}

bool V2Mission::Claim(Vector3 position) {
    if (!Complete() || _claimed) {
        return false;
    }
    // The flag is set before the event, so a listener that claims again gets false.
    _claimed = true;
    _dirty = true;
    RewardClaimed.Raise(Handle<V2Mission>(this), position);
    return true;
}

void V2Mission::Dispose() {
    // A mission may listen to one signal twice, and unique drops only adjacent repeats, hence the
    // sort.
    std::ranges::sort(_signals);
    const auto [first, last] = std::ranges::unique(_signals);
    _signals.erase(first, last);
    for (Detail::EventBase* signal : _signals) {
        signal->UnsubscribeAll(Handle<const Object>(this));
    }
    _signals.clear();
}

void V2Mission::LoadProgress(int progress, bool claimed) {
    _progress = progress;
    _claimed = claimed;
    _dirty = false;
}

void V2Mission::GainProgress(int gain) {
    if (gain < 1 || Complete()) {
        return;
    }
    _progress += gain;
    _dirty = true;
    MissionProgressed.Raise(Handle<V2Mission>(this), gain);
}

void V2Mission::ResetProgress() {
    if (_progress == 0) {
        return;
    }
    const int old = _progress;
    _progress = 0;
    _dirty = true;
    MissionProgressed.Raise(Handle<V2Mission>(this), -old);
}

std::string V2Mission::BuildDescription(std::string_view key, int parameter) {
    // For "kills" and 5 this sets KILLS_PARAMETER to "5"; the text is then WeeklyMissions/kills
    // translated with count 5.
    if (const auto parameters = ServiceController::TryGet<LocalizationParametersController>()) {
        parameters->SetParameter(Strings::ToUpper(key) + "_PARAMETER", std::to_string(parameter));
    }
    return Localization::TranslateCount(std::string("WeeklyMissions/").append(key), parameter);
}

void V2MissionInOneGame::StartMonitoring() {
    // Unfinished progress from an earlier match is dropped; a completed mission keeps its progress
    // so that it can still be claimed.
    if (!Complete()) {
        ResetGameProgress();
    }
    Listen(EventBus::GameStartedAllModes, this, &V2MissionInOneGame::OnGameBoundary);
    Listen(EventBus::GameFinishedAllModes, this, &V2MissionInOneGame::OnGameBoundary);
    MonitorSignal();
}

void V2MissionInOneGame::OnGameBoundary(GameMode) {
    if (!Complete()) {
        ResetGameProgress();
    }
}

void V2MissionConsecutiveSeconds::StartMonitoring() {
    Listen(EventBus::LocalPlayerKilled, this, &V2MissionConsecutiveSeconds::OnLocalPlayerKilled);
    Listen(EventBus::GameFinishedAllModes, this, &V2MissionConsecutiveSeconds::OnGameFinished);
    MonitorZones();
}

void V2MissionConsecutiveSeconds::Dispose() {
    // Unsubscribing first means no signal can start a new streak after the break.
    V2Mission::Dispose();
    BreakStreak();
}

void V2MissionConsecutiveSeconds::OnLocalPlayerKilled(const Handle<IPlayer>&, const Handle<IPlayer>&) {
    BreakStreak();
}

void V2MissionConsecutiveSeconds::OnGameFinished(GameMode) {
    BreakStreak();
}

void V2MissionConsecutiveSeconds::StartStreak() {
    // Noted even while a timer runs, because GraceAsync compares it with the stop frame.
    _lastStreakStartFrame = Time::FrameCount();
    if (_streakCts || Complete()) {
        return;
    }
    _streakCts.emplace();
    RunStreakAsync(_streakCts->Token()).Forget();
}

void V2MissionConsecutiveSeconds::StopStreak() {
    if (!_streakCts) {
        return;
    }
    GraceAsync(Time::FrameCount(), _streakCts->Token()).Forget();
}

void V2MissionConsecutiveSeconds::BreakStreak() {
    if (!_streakCts) {
        return;
    }
    _streakCts->Cancel();
    _streakCts.reset();
}

Task<> V2MissionConsecutiveSeconds::RunStreakAsync(CancellationToken token) {
    // Game time: a paused match does not count towards the stay.
    co_await Wait::Seconds(static_cast<float>(Goal()), token);
    // Clears the finished timer before listeners hear of the gain.
    BreakStreak();
    GainProgress(Goal());
}

Task<> V2MissionConsecutiveSeconds::GraceAsync(int stopFrame, CancellationToken token) {
    co_await Wait::Frames(GraceFrames, token);
    // Stop at frame 100, start at 101: 101 is not below 100, so the timer lives on. With the last
    // start at 40, the streak breaks.
    if (_lastStreakStartFrame < stopFrame) {
        BreakStreak();
    }
}

} // namespace Corvel
