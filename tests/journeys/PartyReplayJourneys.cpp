/*
 * Starts a party match from a snapshot that cannot be decoded and checks that the failure ends in
 * the default mode with a message, not in a match that waits forever.
 */
#include "flow/GameFlowController.h"
#include "flow/states/PartyModeState.h"
#include "gameplay/match/GameManager.h"
#include "journeys/HomeJourney.h"
#include "online/lockstep/core/ByteStream.h"
#include "online/party/replays/LockstepSnapshotService.h"
#include "online/party/replays/VandorSnapshotFile.h"
#include "online/simulation/content/SimulationAssets.h"

namespace Corvel {
namespace {

using PartyReplayJourney = HomeJourney;

/// A snapshot whose frame passes its seal but does not read as a frame: written by another build, or edited by hand.
VandorSnapshotFile UnreadableSnapshot() {
    const auto config = Simulation::SimulationAssets::Load()->ConfigFor(Simulation::MultiplayerGameMode::PaintBrawl);
    return VandorSnapshotFile(Lockstep::Seal({1, 2, 3}), 120, std::nullopt, config, 6, {}, -1);
}

TEST_F(PartyReplayJourney, ASnapshotThatCannotBeReadEndsItsMatchWithAnErrorInsteadOfStalling) {
    OpenHome();
    // The task stays in a named local so that it outlives both waits; its result is not read, and
    // the outcome is judged by the game's mode.
    const Task<> started =
        ServiceController::Get<LockstepSnapshotService>()->StartGameFromSnapshot(UnreadableSnapshot(), "unreadable");
    // Proves that the match was entered at all: without this step the wait below could pass before
    // the start had taken effect.
    ASSERT_TRUE(_game->WaitUntil([] { return !GameManager::IsInDefaultMode(); }, 10.f));
    ExpectErrors(1);

    ASSERT_TRUE(_game->WaitUntil([] { return GameManager::IsInDefaultMode(); }, 20.f))
        << "the failed session takes the player out of party mode";
    EXPECT_TRUE(Reaches("Connection lost! Please try again."));
    const auto& state = ServiceController::Get<GameFlowController>()->GameFsm().CurrentState();
    EXPECT_FALSE(state.As<PartyModeState>()) << "the match's state was left";
}

} // namespace
} // namespace Corvel
