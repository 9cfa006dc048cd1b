#pragma once

#include "gameplay/arena/mechanics/GameplayMechanicsFtaType.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Corvel {

/// How a ramp or a tunnel ends. Skill: the arrival kills, and claims ground only when it did. Assist: it kills nobody
/// and always claims ground.
enum class GameplayMechanicsExitMode : std::uint8_t { Skill, Assist };

enum class GameplayMechanicsComboShape : std::uint8_t { Linear = 1, Circular, Zigzag, Mix };

/// The mechanics that a plan can name.
namespace GameplayMechanicsCatalog {

inline constexpr std::string_view PumpId = "pump";
inline constexpr std::array<std::string_view, 4> Ids{"speedBoost", "jumpingRamp", "tunnel", PumpId};
inline constexpr std::array<std::string_view, 4> Labels{"Speed Boost", "Jumping Ramp", "Tunnel", "Pump Tower"};

bool IsKnownId(std::string_view id);

} // namespace GameplayMechanicsCatalog

/// How often pads come in a group, and how the group is laid out.
struct GameplayMechanicsResolvedCombo {
    float Chance = 0.3f;
    /// The counts are of the whole group, its first pad included.
    int CountMin = 2;
    int CountMax = 3;
    GameplayMechanicsComboShape Shape = GameplayMechanicsComboShape::Linear;
    float Gap = 8.f;
};

/// The count over the levels `From` to `To`.
struct GameplayMechanicsCurveSegment {
    int From = 0;
    int To = 0;
    float ValueStart = 0.f;
    float ValueEnd = 0.f;
};

/// A fixed count for one level or, when `Looping`, for its every multiple.
struct GameplayMechanicsLevelCountOverride {
    int Level = 0;
    bool Looping = false;
    float Count = 0.f;
};

/// What a plan says of one mechanic.
struct GameplayMechanicsResolvedBlock {
    /// The most pads of one mechanic that a match gets, and the most in one group, whatever a plan asks for.
    static constexpr float MaxCount = 50.f;
    static constexpr int MaxComboCount = 8;

    /// The plan switches it on, though perhaps only from a later level.
    bool Authored = false;
    bool Enabled = false;
    GameplayMechanicsFtaType FtaType = GameplayMechanicsFtaType::Games;
    int FirstTimeAppearance = 0;
    /// Pads or groups to a match. A fraction carries over to the next match.
    float Count = 0.f;
    float MinDistance = 20.f;
    float EdgeOffset = 10.f;
    bool SpawnInZones = true;
    bool DespawnInZone = false;
    GameplayMechanicsExitMode Exit = GameplayMechanicsExitMode::Skill;
    bool ShowTrail = false;
    bool ShowTarget = true;
    std::optional<GameplayMechanicsResolvedCombo> Combo;

    // The rest only shapes `Count`, which difficulty tuning works out for each level.
    std::vector<GameplayMechanicsCurveSegment> CountCurve;
    int CountAttemptModifier = 0;
    int CountAttemptInterval = 0;
    int CountAttemptMin = 0;
    int CountAttemptMax = 10;
    bool CountAttemptClamp = false;
    std::vector<GameplayMechanicsLevelCountOverride> LevelOverrides;
    float CountModifierPerScoreChange = 0.f;
    int CountScoreMin = 3;
    int CountScoreMax = 20;

    /// `Count` within what a match can hold.
    float BoundedCount() const;
    /// Whether both put the same things on the arena.
    bool MatchesRuntime(const GameplayMechanicsResolvedBlock& other) const;
};

/// Which mechanics a match gets, and how many of each. A new plan has them all off.
struct GameplayMechanicsResolvedConfig {
    GameplayMechanicsResolvedBlock SpeedBoost;
    GameplayMechanicsResolvedBlock JumpingRamp;
    GameplayMechanicsResolvedBlock Tunnel;
    GameplayMechanicsResolvedBlock Pump;

    /// Null for an id that the catalogue lacks.
    GameplayMechanicsResolvedBlock* BlockFor(std::string_view id);
    bool MatchesRuntime(const GameplayMechanicsResolvedConfig& other) const;
};

} // namespace Corvel
