#pragma once

#include "engine/data/Fields.h"
#include "engine/math/Vector.h"
#include "engine/scene/Node.h"
#include "gameplay/bots/profiles/BotCategory.h"

#include <memory>
#include <string>

namespace Corvel {

enum class AIControllerState { Looping, AvoidingTrail, HuntingTarget, Probing, MoveInsideOwnZone, FollowingWaypoints };

enum class AIControllerHuntingType {
    Default = 0,
    AvoidOwnTrail = 1,
    AvoidLocalPlayerTrail = 3,
    AvoidBotsTrails = 4,
    AvoidAllTrails = 5,
    TargetOwnTrail = 6,
    HuntLocalPlayer = 7,
    HuntBots = 8,
};

enum class StartZoneType { none, circle, spiral, bucket, splatter };

struct SensorsProfileModel {
    /// Seconds between two looks around.
    float SensorFrequency = 0.2f;
    float DetectionRadius = 5.f;
    /// A bot is blind to the trails that are not on these layers.
    LayerMask TrailLayer = 0;
    CORVEL_FIELDS(SensorFrequency, DetectionRadius, TrailLayer)
};

struct ProbingProfileModel {
    Vector2 ProbingDistanceRange{80.f, 100.f};
    CORVEL_FIELDS(ProbingDistanceRange)

    float ProbingDistance() const;
};

/// A side of a bot's character that comes in presets.
struct ProfileElementLevelModel {
    enum class Level { None, Custom, Low, Medium, High };

    Level level = Level::None;
    CORVEL_FIELDS(level)
};

struct LoopingProfileModel : ProfileElementLevelModel {
    /// The length of a tree bot's loop, or how far a state-machine bot's bulges.
    Vector2 LoopDistance{15.f, 25.f};
    Vector2Int LoopTurns{1, 2};
    float MaxTurnAngle = 120.f;
    /// From this share of the arena on, a loop may pass through the own zone.
    float RelaxExpansionAtPercentage = 50.f;
    CORVEL_DERIVED_FIELDS(ProfileElementLevelModel, LoopDistance, LoopTurns, MaxTurnAngle, RelaxExpansionAtPercentage)
};

struct AggressionProfileModel : ProfileElementLevelModel {
    bool AlwaysAvoidPlayer = false;
    float CanWinAttackRaceDecisionChance = 0.f;
    float AttackEnemyDecisionChance = 0.f;
    bool EscapeToFirstValidOption = false;
    // The wider its margin, the less a way out appeals.
    float PumpTowerEscapeSafeMargin = 0.f;
    float OwnZoneEscapeSafeMargin = 0.f;
    float AttackEscapeSafeMargin = 0.f;
    CORVEL_DERIVED_FIELDS(ProfileElementLevelModel, AlwaysAvoidPlayer, CanWinAttackRaceDecisionChance,
                          AttackEnemyDecisionChance, EscapeToFirstValidOption, PumpTowerEscapeSafeMargin,
                          OwnZoneEscapeSafeMargin, AttackEscapeSafeMargin)
};

struct PerceptionProfileModel : ProfileElementLevelModel {
    /// On the squared length of a way that crosses the own trail.
    float ObstaclePenaltyMultiplier = 2.f;
    float EnemyCloseDetectionChance = 0.f;
    float EnemyDetectionRange = 0.f;
    float LongTrailDetectionChance = 0.f;
    /// A factor on the longest loop.
    float LongTrailThresholdPrc = 0.f;
    float PumpTowerDetectionChance = 0.f;
    float PumpTowerDetectionRange = 0.f;
    CORVEL_DERIVED_FIELDS(ProfileElementLevelModel, ObstaclePenaltyMultiplier, EnemyCloseDetectionChance,
                          EnemyDetectionRange, LongTrailDetectionChance, LongTrailThresholdPrc,
                          PumpTowerDetectionChance, PumpTowerDetectionRange)
};

struct SpawnProfileModel {
    /// Unless it is zero, the profile is only used in an arena that holds this point.
    Vector2 SpawnPosition{};
    float MinDistanceFromPlayer = 0.f;
    StartZoneType SpawnZone = StartZoneType::none;
    float SpawnZoneScale = 1.f;
    CORVEL_FIELDS(SpawnPosition, MinDistanceFromPlayer, SpawnZone, SpawnZoneScale)

    bool HasPosition() const { return !Approximately(SpawnPosition, Vector2{}); }
};

struct BotProfileModel;
/// A profile, shared by the bots that play with it. It may be empty.
using BotProfile = std::shared_ptr<const BotProfileModel>;

/// The tunables that one kind of bot plays with.
struct BotProfileModel {
    enum class AIType { Default, StateMachine, BehaviorTree, PredefinedPath, AutoRunDefault };

    static BotProfile CreateDefault(AIType type);
    /// A profile whose brain can drive the local player.
    static BotProfile CloneForAutoRunPlayer(const BotProfile& source);

    BotCategory BotType = BotCategory::Default;
    AIControllerState State = AIControllerState::Looping;
    AIControllerHuntingType HuntingType = AIControllerHuntingType::Default;
    float SpeedMultiplier = 1.f;
    SensorsProfileModel Sensors;
    ProbingProfileModel Probing;
    LoopingProfileModel Looping;
    AggressionProfileModel Aggression;
    PerceptionProfileModel Perception;
    SpawnProfileModel Spawn;
    /// Seconds between a tree bot's decisions: its reaction time.
    float TreeUpdateInterval = 0.f;
    std::string BehaviorTreeName = "Defense_First";
    // For a tree editor. The game only carries them.
    bool PauseGameInCrucialSpots = false;
    bool LogNodesResults = false;
    bool DrawGizmos = false;
    AIType Type = AIType::Default;
    CORVEL_FIELDS(BotType, State, HuntingType, SpeedMultiplier, Sensors, Probing, Looping, Aggression, Perception,
                  Spawn, TreeUpdateInterval, BehaviorTreeName, PauseGameInCrucialSpots, LogNodesResults, DrawGizmos,
                  Named("<Type>k__BackingField", Type))
};

} // namespace Corvel
