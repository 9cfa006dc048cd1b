#include "gameplay/arena/mechanics/tunnel/TunnelCollisionSensor.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Node.h"
#include "gameplay/GameLayers.h"
#include "gameplay/GameTags.h"
#include "gameplay/arena/mechanics/jumps/GameplayMechanicsKillSensor.h"
#include "gameplay/match/player/Player.h"

#include <algorithm>
#include <array>

namespace Corvel {

namespace {

constexpr std::size_t OverlapCapacity = 16;
constexpr LayerMask NoPickups = GameLayers::TrailsMask | LayerBit(GameLayers::Zone) | LayerBit(GameLayers::Playground) |
                                LayerBit(GameLayers::PlayerHead) | LayerBit(GameLayers::PlayerWall) |
                                LayerBit(GameLayers::PlayerKill);

} // namespace

bool TunnelCollisionSensor::TouchesOpponent(const Player& player) const {
    using enum TunnelCollisionMode;
    return (_mode >= TrailOnly && GameplayMechanicsKillSensor::TouchesTrail(player, player.BodyRadius())) ||
           (_mode >= TrailAndBody && GameplayMechanicsKillSensor::TouchesBody(player, player.BodyRadius()));
}

void TunnelCollisionSensor::CollectPickups(const Player& player) {
    if (_mode != TunnelCollisionMode::Everything) {
        return;
    }
    const std::vector<Handle<Collider>> before = std::exchange(_touched, {});
    std::array<Collider*, OverlapCapacity> buffer{};
    for (Collider* other : Physics::OverlapCircle(player.Position2D(), player.BodyRadius(), buffer, ~NoPickups)) {
        const Handle<Collider> trigger = _touched.emplace_back(other);
        if (trigger && trigger->Owner().Tag() != GameTags::DeathCollider && std::ranges::count(before, trigger) == 0) {
            trigger->TriggerEntered.Raise(player.Owner().Get<Collider>());
        }
    }
}

} // namespace Corvel
