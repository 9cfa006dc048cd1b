#pragma once

#include "gameplay/arena/mechanics/GameplayMechanicsController.h"
#include "gameplay/arena/mechanics/GameplayMechanicsData.h"
#include "gameplay/arena/mechanics/pads/GameplayMechanicsPad.h"
#include "journeys/MatchJourney.h"

namespace Corvel {

/// An empty arena with all three mechanics in force, on which a test lays its own pads.
class MechanicsJourney : public MatchJourney {
protected:
    static constexpr std::string_view Boost = GameplayMechanicsController::SpeedBoostSpawneeId;
    static constexpr std::string_view Ramp = GameplayMechanicsController::JumpingRampSpawneeId;
    static constexpr std::string_view Tunnel = GameplayMechanicsController::TunnelSpawneeId;
    /// The player drives up from here.
    static constexpr Vector2 Home{0.f, -25.f};
    static constexpr Vector2 Ahead{0.f, -15.f};

    /// `keys` go into each block of the plan, as `"exit": "Assist"`. `tune` comes before the plan is applied.
    void Start(std::string_view keys = {}, const std::function<void(GameplayMechanicsData&)>& tune = {});
    void Apply(std::string_view plan);
    static Handle<GameplayMechanicsPad> Lay(std::string_view id, Vector2 position);
    /// Lays a pad ahead, and returns as the player leaves the ground.
    void Take(std::string_view id);
    /// Answers the game seconds until the player is back on the ground.
    float WaitForArrival();
    /// Nothing of any mechanic is left on the player, or on the arena.
    static void ExpectAtRest(Player& player);

    static GameplayMechanicsController& Mechanics();
    static bool Owns(Vector2 point);
    /// Of the local player's model, above the ground.
    static float Height();
};

} // namespace Corvel
