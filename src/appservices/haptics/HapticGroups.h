#pragma once

namespace Corvel {

/// What a vibration is for. How each feels is in assets/config/haptics.json. Data stores these numbers.
enum class HapticGroups {
    UiDefaultClick = 0,
    UiFail = 1,
    Die = 2,
    Kill = 3,
    Unlock = 4,
    Paint = 6,
    Impact = 7,
    Heartbeat = 8,
    /// Held until it is stopped.
    MoveThroughZone = 9,
    None = 12,
    Currency = 13,
    UiNavigateClick = 14,
    UiCtaClick = 15,
    PumpTowerPump = 16,
    Confetti = 17,
    UiSmallImpact = 18,
    PaintbucketAppear = 19,
    HealthbarTick = 20,
    GameplayPickupSmall = 21,
    GameplayPickupLarge = 22,
    Spawn = 23,
    Respawn = 24,
    /// Held until it is stopped.
    EdgeSpark = 25,
    SlingshotReady = 26,
    SlingshotFired = 27,
    AbsorptionArrival = 29,
    GameplayPickupMedium = 30,
    Speedboost = 31,
};

/// An older naming, which callers and configurations may still carry and no controller reads.
enum class LegacyHapticGroups {
    None = 0,
    Light = 1,
    Medium = 2,
    ZoneEnter = 3,
    PlayerDie = 4,
    Failure = 5,
    Heavy = 7,
    Warning = 8,
};

} // namespace Corvel
