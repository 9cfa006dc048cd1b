/*
 * Plays the closing click and takes the party out of its results: the podiums start hiding
 * together, the wait lasts as long as their animation, and then the game mode changes.
 */
#include "online/lobby/results/PartyResultsExit.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "core/services/ServiceController.h"
#include "core/signals/GameMode.h"
#include "engine/async/Waits.h"
#include "gameplay/match/GameManager.h"
#include "online/lobby/results/GameEndPodium.h"

namespace Corvel {

void PartyResultsExit::PlayClick() {
    AudioManager::TryPlay("Tap");
    AbstractHapticController::TryPlay(HapticGroups::UiDefaultClick, LegacyHapticGroups::Light);
}

Task<> PartyResultsExit::HidePodiumsAndLeave(std::vector<Handle<GameEndPodium>> podiums, CancellationToken token) {
    for (const auto& podium : podiums) {
        // Empty handles are skipped, so a caller may pass podiums that are already gone.
        if (podium) {
            podium->Hide(HideSeconds);
        }
    }
    co_await Wait::Seconds(HideSeconds, token);
    // Without a GameManager the podiums still hide, but the mode stays as it is.
    if (const auto games = ServiceController::TryGet<GameManager>()) {
        // Leaving the party's mode brings the party back to its lobby.
        games->SetGameModeWithTransition(GameMode::Default);
    }
}

} // namespace Corvel
