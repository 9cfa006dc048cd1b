/*
 * Shows short-lived particles and gives the local player sound and haptics; each effect node is
 * destroyed after the seconds it is given.
 */
#include "gameplay/arena/towers/TowerEffects.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "engine/particles/ParticleSystem.h"
#include "gameplay/GameLayers.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"

namespace Corvel::TowerEffects {
namespace {

Node& Play(Node& parent, const ParticleEffect& effect, float seconds) {
    const Handle<ParticleSystem> particles = ParticleSystem::Build(parent, "TowerEffect", effect);
    Node& node = particles->Owner();
    node.SetLayer(GameLayers::IngameOnly);
    particles->Play();
    // The delay follows the time scale, so slowed play also keeps the effect for longer.
    Tween::DelayedCall(&node, seconds, [&node] { Destroy(node); }, /*ignoreTimeScale=*/false);
    return node;
}

} // namespace

void PlayFeedback(const Player& player, std::string_view soundName, HapticGroups haptic) {
    if (!player.IsLocalPlayer()) {
        return;
    }
    if (!soundName.empty()) {
        ServiceController::Get<AudioManager>()->Play(soundName);
    }
    // Felt even when there is no sound to play.
    ServiceController::Get<AbstractHapticController>()->Play(haptic);
}

void PlayAt(const Player& player, const ParticleEffect& effect, float seconds) {
    Node& container = ServiceController::Get<GameplayContainerController>()->GetContainer(ContainerEnum::Level);
    // Hangs in the level's container, so it stays where the player was while the player moves on.
    Play(container, effect, seconds).SetPosition(player.Position());
}

void PlayOn(Node& carrier, const ParticleEffect& effect, float seconds) {
    Play(carrier, effect, seconds);
}

} // namespace Corvel::TowerEffects
