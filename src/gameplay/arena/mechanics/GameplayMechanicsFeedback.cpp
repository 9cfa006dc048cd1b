/*
 * Passes the mechanics' sounds and haptics on to the services that play them, and decides whether
 * an effect is shown. AudioFor and HapticsFor fold two cases into one null handle, nothing to play
 * and no service to play it, so the callers need a single test. Playing also requires the local
 * player, while stopping and preloading take no player and make no such check.
 */
#include "gameplay/arena/mechanics/GameplayMechanicsFeedback.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "core/services/ServiceController.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/vfx/utilities/VFXUtilities.h"

namespace Corvel {

namespace {

constexpr float VfxRange = 25.f;

Handle<AudioManager> AudioFor(std::string_view name) {
    return name.empty() ? nullptr : ServiceController::TryGet<AudioManager>();
}

Handle<AbstractHapticController> HapticsFor(HapticGroups group) {
    return group == HapticGroups::None ? nullptr : ServiceController::TryGet<AbstractHapticController>();
}

} // namespace

// The local player's effects pass at any distance. For other players the given position is what
// gets tested, not where the player stands.
bool GameplayMechanicsFeedback::ShouldPlayVfx(const Player& player, Vector3 position) {
    return player.IsLocalPlayer() || VFXUtilities::IsCloseToMainPlayer(position, VfxRange);
}

void GameplayMechanicsFeedback::PlaySfx(const Player& player, std::string_view name) {
    if (const auto audio = AudioFor(name); audio && player.IsLocalPlayer()) {
        audio->Play(name);
    }
}

void GameplayMechanicsFeedback::StopSfx(std::string_view name) {
    if (const auto audio = AudioFor(name)) {
        audio->Stop(name);
    }
}

void GameplayMechanicsFeedback::PreloadSfx(std::string_view name) {
    if (const auto audio = AudioFor(name)) {
        audio->Preload(name);
    }
}

void GameplayMechanicsFeedback::PlayHaptic(const Player& player, HapticGroups group, LegacyHapticGroups legacyGroup) {
    if (const auto haptics = HapticsFor(group); haptics && player.IsLocalPlayer()) {
        haptics->Play(group, legacyGroup);
    }
}

void GameplayMechanicsFeedback::StopHaptic(HapticGroups group) {
    if (const auto haptics = HapticsFor(group)) {
        haptics->Stop(group);
    }
}

} // namespace Corvel
