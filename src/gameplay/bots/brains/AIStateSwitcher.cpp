/*
 * Watches the local player's share or kills, or the match clock, and raises OnProfileChanged when
 * the present phase ends. Create picks the class by the mapping's type and initialises it, which
 * sets the first threshold, calls Listen and plans a first Evaluate. Each Evaluate passes its
 * value to UpdatePlayerProgress, which calls SetPhase once _nextThreshold is reached.
 */
#include "gameplay/bots/brains/AIStateSwitcher.h"

#include "core/logging/VandorLogger.h"
#include "core/signals/EventBus.h"
#include "engine/runtime/Time.h"
#include "engine/tween/Tween.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/Player.h"

namespace Corvel {
namespace {

constexpr float FirstEvaluationDelay = 0.5f;
constexpr float TimerCheckInterval = 1.f;

Ref<AIStateSwitcherBase> MakeSwitcher(PhaseType type) {
    if (type == PhaseType::KillCountBasedPhase) {
        return MakeRef<KillsAIStateSwitcher>();
    }
    if (type == PhaseType::TimeBasedPhase) {
        return MakeRef<TimeAIStateSwitcher>();
    }
    return MakeRef<ProgressAIStateSwitcher>();
}

} // namespace

Ref<AIStateSwitcherBase> AIStateSwitcherBase::Create(const PhasesMapping& mapping) {
    const Ref<AIStateSwitcherBase> switcher = MakeSwitcher(mapping->Type);
    switcher->Initialize(mapping);
    return switcher;
}

void AIStateSwitcherBase::Initialize(const PhasesMapping& mapping) {
    _phasesMapping = mapping;
    // Without phases _nextThreshold stays empty, so SetPhase is never reached and its call to
    // back() never meets an empty list.
    if (mapping->Phases.empty()) {
        return;
    }
    // This bot has the phase's current profile, so the turn passes to the next bot.
    mapping->Phases.front().GetNextPhaseProfile();
    _nextThreshold = mapping->Phases.front().PhaseThreshold.y;
    Listen();
    // The caller can subscribe to OnProfileChanged only after Create has returned, so a change
    // raised right here would reach nobody.
    Tween::DelayedCall(this, FirstEvaluationDelay, [this] { Evaluate(); });
}

void AIStateSwitcherBase::UpdatePlayerProgress(float value) {
    if (_nextThreshold && value >= *_nextThreshold) {
        SetPhase(value);
    }
}

void AIStateSwitcherBase::SetPhase(float value) {
    // Stays empty unless a phase below holds the value, and that ends the switching.
    _nextThreshold.reset();
    for (PhaseProfileModel& phase : _phasesMapping->Phases) {
        // The upper end belongs to the next phase: with 0 to 10, 10 to 20 and 20 to 30, a value of
        // 20 picks the third, even straight from the first.
        if (value >= phase.PhaseThreshold.x && value < phase.PhaseThreshold.y) {
            _nextThreshold = phase.PhaseThreshold.y;
            OnProfileChanged.Raise(phase.GetNextPhaseProfile());
            return;
        }
    }
    if (value >= _phasesMapping->Phases.back().PhaseThreshold.y) {
        // The callback may replace the mapping, and with it this switcher.
        const Ref<AIStateSwitcherBase> self(this);
        if (const auto onCompleted = _phasesMapping->OnMappingCompleted) {
            onCompleted();
        }
        // If the callback made the bot's controller drop this switcher, the event has been
        // cleared, so the empty profile does not replace the new one.
        OnProfileChanged.Raise(nullptr);
    }
}

void ProgressAIStateSwitcher::Listen() {
    if (_gameplayController.TryGet() && _gameplayController->MainPlayer()) {
        _gameplayController->MainPlayer()->PercentUpdated.Subscribe(this, [this](const auto&...) { Evaluate(); });
    }
}

void ProgressAIStateSwitcher::Evaluate() {
    if (_gameplayController.TryGet() && _gameplayController->MainPlayer()) {
        UpdatePlayerProgress(_gameplayController->MainPlayer()->ZonePercent());
    }
}

void KillsAIStateSwitcher::Listen() {
    EventBus::LocalPlayerKilledOtherPlayer.Subscribe(this, [this](const Handle<IPlayer>&) { Evaluate(); });
    EventBus::ReviveSuccess.Subscribe(this, [this](GameMode) { Evaluate(); });
}

void KillsAIStateSwitcher::Evaluate() {
    if (_gameplayController.TryGet() && _gameplayController->MainPlayer()) {
        UpdatePlayerProgress(static_cast<float>(_gameplayController->MainPlayer()->KillCount()));
    }
}

void TimeAIStateSwitcher::Listen() {
    if (!_gameplayController.TryGet()) {
        VandorLogger::LogError("TimeAIStateSwitcher - GameplayController is null during initialization.",
                               LogCategory::Bots);
    }
}

void TimeAIStateSwitcher::Evaluate() {
    // A number compares greater than an empty optional, so this also passes when switching is
    // over; UpdatePlayerProgress then ignores the value.
    if (_gameplayController.TryGet() && _gameplayController->MatchDurationInSeconds() > _nextThreshold) {
        UpdatePlayerProgress(_gameplayController->MatchDurationInSeconds());
    }
}

void TimeAIStateSwitcher::Update() {
    if (Time::Now() - _lastTimerCheck >= TimerCheckInterval) {
        _lastTimerCheck = Time::Now();
        Evaluate();
    }
}

} // namespace Corvel
