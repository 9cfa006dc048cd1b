#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Object.h"

#include <optional>
#include <vector>

namespace Corvel {

class ColorPumpItemBase;
class PlayerBase;

enum class EscapeType { None, PumpTower, EnemyTrail, OwnZone, CustomPosition };

/// A way out of danger. The lowest score is the best.
struct EscapeOption {
    EscapeType Type = EscapeType::None;
    Vector2 Position{};
    float Score = 0.f;
};

/// What the tasks of one bot's tree have seen and decided.
struct BotBlackboard {
    std::vector<EscapeOption> EscapeOptions;
    std::optional<EscapeOption> BestDefenseOption;
    std::vector<Handle<PlayerBase>> DetectedEnemies;
    Handle<PlayerBase> ClosestEnemy;
    std::optional<Vector2> ClosestEnemyTrailPosition;
    std::optional<Vector2> ClosestOwnZonePosition;
    Handle<ColorPumpItemBase> ClosestPumpTower;
    /// One that is painting the ground under the bot.
    Handle<ColorPumpItemBase> PumpingTower;
    float TrailLength = 0.f;
};

} // namespace Corvel
