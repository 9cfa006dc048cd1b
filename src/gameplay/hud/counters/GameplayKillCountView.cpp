/*
 * Keeps one kill announcement state for all callers, in which a generation number tells the newest
 * toast from those it replaced.
 */
#include "gameplay/hud/counters/GameplayKillCountView.h"

#include "engine/runtime/Engine.h"
#include "engine/runtime/UntilShutdown.h"

namespace Corvel {

namespace {

struct KillToastState {
    int Generation = 0;
    bool IsOngoing = false;
};

KillToastState& State() {
    return Engine::UntilShutdown<KillToastState>();
}

} // namespace

bool GameplayKillCountView::KillToastOngoing() {
    return State().IsOngoing;
}

int GameplayKillCountView::BeginKillToast() {
    State().IsOngoing = true;
    return ++State().Generation;
}

bool GameplayKillCountView::TryCompleteKillToast(int generation) {
    // If toast 2 begins while toast 1 still plays, the end of 1 changes nothing and only 2 clears
    // the flag.
    if (generation != State().Generation) {
        return false;
    }
    State().IsOngoing = false;
    return true;
}

void GameplayKillCountView::ClearKillToastState() {
    State().IsOngoing = false;
    // The new generation makes callbacks of toasts still playing fail their check.
    ++State().Generation;
}

} // namespace Corvel
