/*
 * Takes a match from countdown to clock to finish, counting in ticks. CountdownSystem creates the
 * timer that CheckMatchTimeSystem advances, and the finish event makes MatchEndSystem switch the
 * gameplay groups and bots off.
 */
#include "online/simulation/match/ClockSystems.h"

#include "online/simulation/DeterministicSystemSetup.h"
#include "online/simulation/Frame.h"

namespace Corvel::Simulation {
namespace {

/// Gives the first number of the countdown time to be seen.
constexpr int CountdownLeadTicks = 30;

void CreateMatchTimer(Frame& frame) {
    frame.Create(MatchTimer{0, frame.UpdateRate() * frame.Config().MatchTimeSeconds}, MatchRealDuration{});
}

} // namespace

void InitializeCountdownSystem::OnInit(Frame& frame) {
    const int seconds = frame.Settings().CountdownSeconds;
    const int startTick = frame.Number() + CountdownLeadTicks;
    frame.Create(Countdown{.CountdownStartTick = startTick,
                           .MatchStartTick = startTick + seconds * frame.UpdateRate(),
                           .Seconds = seconds});
}

void CountdownSystem::Update(Frame& frame) {
    const Entity holder = frame.Filter<Countdown>().First();
    auto* countdown = frame.TryGet<Countdown>(holder);
    if (!countdown) {
        return;
    }
    if (countdown->MatchStartTick <= frame.Number()) {
        CreateMatchTimer(frame);
        frame.Set<Destroyed>(holder);
        return;
    }
    // Whole division makes each number last a second. With 3 seconds at 30 ticks each, 120 ticks
    // left give 4, which is held back as above the count, and 119 give 3.
    const int seconds = (countdown->MatchStartTick - frame.Number()) / frame.UpdateRate();
    if (seconds == countdown->LastAnnouncedSecond || seconds > countdown->Seconds) {
        return;
    }
    countdown->LastAnnouncedSecond = seconds;
    frame.Emit(EventCountdownTick{seconds});
    // Zero comes up while less than a second is left, so this is raised before the match timer
    // exists.
    if (seconds == 0) {
        frame.Raise(&System::OnCountdownFinished);
    }
}

void CheckMatchTimeSystem::Update(Frame& frame) {
    auto* timer = frame.TryGetSingleton<MatchTimer>();
    auto* duration = frame.TryGetSingleton<MatchRealDuration>();
    if (!timer || !duration) {
        return;
    }
    // A pause holds both counts, so paused ticks use up no match time.
    if (!frame.ExistsAny<MatchPaused>()) {
        ++timer->ElapsedTicks;
        ++duration->Ticks;
    }
    if (timer->ElapsedTicks >= timer->TotalTicks) {
        // Removing the timer makes later updates return early, so the match finishes once.
        frame.RemoveSingleton<MatchTimer>();
        frame.Emit(EventOnMatchFinished{});
        frame.Raise(&System::OnMatchFinished);
    }
}

void PauseResumeSystem::OnMatchPaused(Frame& frame) {
    GameplayGroups::SetEnabled(frame, false);
}

void PauseResumeSystem::OnMatchResumed(Frame& frame) {
    GameplayGroups::SetEnabled(frame, true);
}

void MatchEndSystem::OnMatchFinished(Frame& frame) {
    GameplayGroups::SetEnabled(frame, false);
    frame.SetSystemEnabled<BotsSystemGroup>(false);
}

} // namespace Corvel::Simulation
