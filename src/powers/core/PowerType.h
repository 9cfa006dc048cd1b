/*
 * Numbers the powers; the powers configuration keys its settings and views by these values, and
 * config entries are made by them.
 */
#pragma once

#include <cstdint>

namespace Corvel {

/// The numbers are stored in configurations.
enum class PowerType : std::uint8_t {
    None = 0,
    CoinDrop = 1,
    HiddenTreasure = 2,
    ObjectMagnet = 3,
    ElectricTerrain = 4,
    ElectricField = 5,
    StaticElectricField = 6,
    Sprinter = 7,
    PaintMines = 8,
    InstantDash = 9,
    Explorer = 10,
    ShockField = 11,
    PaintCircle = 12,
    ExpandingPaint = 13,
    PaintCone = 14,
    PaintHose = 15,
    RockTail = 16,
    FasterInPaintedTerritory = 17,
    FasterInNeutralTerritory = 18,
    TerritoryViscosity = 19,
    BetterVision = 20,
    ShockWave = 21,
    ShieldedArea = 22,
    TowerRadar = 23,
    MiniMapRadar = 24,
    FireTail = 25,
    FlameThrower = 26,
    PaintThrow = 27,
    PaintBowling = 28,
    TrailPulse = 29,
    MuddyTerrain = 30,
    Disruptor = 31,
    TeslaTower = 32,
    LavaSplatter = 33,
    FreezingField = 34,
    FreezingStaticField = 35,
    FrozenWave = 36,
    Firecracker = 37,
    Bomb = 38,
    FireBomb = 39,
    PaintEraserBomb = 40,
    FireMeteoriteRain = 41,
    FireWave = 42,
    // `AddUncarriedEntries` walks the numbers from `CoinDrop` to this one, 1 to 43 without a gap,
    // so a power added as 44 is passed over until that loop's bound moves too.
    Inferno = 43,
};

} // namespace Corvel
