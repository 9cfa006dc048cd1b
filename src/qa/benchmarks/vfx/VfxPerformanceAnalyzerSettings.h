#pragma once

#include "engine/data/Fields.h"
#include "qa/benchmarks/vfx/VfxPerformanceReporter.h"

#include <string>
#include <vector>

namespace Corvel {

/// How an effect under test moves: it stays, rides on a player, or is a player. 2 is not used.
enum class VfxTestType { UnDefined = 0, AttachedToPlayer = 1, Player = 3 };

/// What the effect stands on: a player's zone, or the plain arena floor.
enum class GroundType { Zone, Playground };

/// One effect of a suite.
struct VfxTestEntry {
    /// The key of the effect's template; empty when there is none.
    std::string Template;
    /// The child, or slash-separated path, that is the effect's root; empty for the instance itself.
    std::string ParticleSystemChildName;
    /// An animation state to play when the effect starts; empty for none.
    std::string AnimatorStateName;
    VfxTestType VfxType = VfxTestType::UnDefined;
    /// For effects that ride on a player: turned to (-90, 90, 90) and orbiting about another axis.
    bool UseWeirdRotation = false;
    float ParentScale = 1.f;
    /// The entry that the others are compared with.
    bool IsControl = false;

    CORVEL_FIELDS(Template, ParticleSystemChildName, AnimatorStateName, VfxType, UseWeirdRotation, ParentScale,
                  IsControl)
};

/// One suite of the effect analyser: the effects to measure, and how long and how fast to measure each.
struct VfxPerformanceAnalyzerSettings {
    static constexpr float DefaultIdleWarmupDuration = 0.5f;
    static constexpr float DefaultIdleDuration = 3.f;
    static constexpr float DefaultActiveWarmupDuration = 0.5f;
    static constexpr float DefaultActiveDuration = 3.f;
    static constexpr float DefaultMaxTestDuration = 15.f;
    static constexpr float DefaultPauseDuration = 3.f;
    static constexpr int DefaultRunFps = 30;
    static constexpr int DefaultPauseFps = 5;

    /// The suites that ship with the game.
    static std::vector<VfxPerformanceAnalyzerSettings> Shipped();

    std::string Id;
    bool ActiveDurationFromParticleSystemDuration = false;
    float IdleWarmupDuration = DefaultIdleWarmupDuration;
    float IdleDuration = DefaultIdleDuration;
    float ActiveWarmupDuration = DefaultActiveWarmupDuration;
    float ActiveDuration = DefaultActiveDuration;
    /// Kept with the suite; no step reads it.
    float MaxTestDuration = DefaultMaxTestDuration;
    float PauseDuration = DefaultPauseDuration;
    /// World units.
    float OrbitRadius = 3.f;
    /// Turns a second.
    float OrbitSpeed = 1.f;
    int RunFps = DefaultRunFps;
    int PauseFps = DefaultPauseFps;
    GroundType Ground = GroundType::Zone;
    TestMode Mode = TestMode::IdleAndActive;
    std::vector<VfxTestEntry> TestEntries;

    CORVEL_FIELDS(Id, ActiveDurationFromParticleSystemDuration, IdleWarmupDuration, IdleDuration, ActiveWarmupDuration,
                  ActiveDuration, MaxTestDuration, PauseDuration, OrbitRadius, OrbitSpeed, RunFps, PauseFps, Ground,
                  Mode, TestEntries)
};

} // namespace Corvel
