#include "gameplay/bots/brains/tree/PerceptionTasks.h"

#include "core/services/ServiceController.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/pump/ColorPumpItemBase.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/spawning/SpawnManager.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/territory/zones/ZoneBase.h"

namespace Corvel::BotTasks {
namespace {

using namespace BehaviorTreeUtils;

constexpr float ScanInterval = 0.25f;
constexpr std::size_t OutlineSamples = 10;
constexpr float HomeDepth = 2.5f;

} // namespace

bool GetEnemiesInRange::Perform(BehaviorTreeAIController& brain) {
    // TODO(meta/events/teambattle): the team battle's enemies
    const auto roster = ServiceController::TryGet<ZoneManager>();
    if (!roster || Time::Now() < _nextScanTime) {
        return true;
    }
    _nextScanTime = Time::Now() + ScanInterval;

    const PlayerBase& bot = *brain.GetPlayer();
    auto& enemies = brain.AIBlackboard.DetectedEnemies;
    enemies.clear();
    for (const Handle<Player>& other : roster->Players()) {
        if (other && !other->IsDead() && other->OwnerID() != bot.OwnerID() &&
            Distance(other->Position2D(), bot.Position2D()) <= brain.Model()->Perception.EnemyDetectionRange) {
            enemies.emplace_back(other);
        }
    }
    return true;
}

bool GetClosestEnemy::Perform(BehaviorTreeAIController& brain) {
    BotBlackboard& board = brain.AIBlackboard;
    board.ClosestEnemy = nullptr;
    float best = Math::MaxFloat;
    for (const Handle<PlayerBase>& enemy : board.DetectedEnemies) {
        if (!enemy) {
            continue;
        }
        const Vector2 threat = enemy->Position2D();
        if (const float score = PenalisedDistance(brain, threat, ClosestTrailPoint(*brain.GetPlayer(), threat));
            score < best) {
            best = score;
            board.ClosestEnemy = enemy;
        }
    }
    return true;
}

bool GetEnemyClosestTrailPosition::Perform(BehaviorTreeAIController& brain) {
    BotBlackboard& board = brain.AIBlackboard;
    if (!IsEnemyExposed(brain)) {
        board.ClosestEnemyTrailPosition.reset();
    } else if (!brain.HasCustomTarget()) {
        board.ClosestEnemyTrailPosition = ClosestTrailPoint(*board.ClosestEnemy, brain.GetPlayer()->Position2D());
    }
    return true;
}

bool GetClosestOwnZonePosition::Perform(BehaviorTreeAIController& brain) {
    const Handle<ZoneBase> zone = brain.GetPlayer()->OwnZone();
    if (brain.HasCustomTarget() || !zone || zone->ZonePoints().empty()) {
        return true;
    }
    const PointSpan outline = zone->ZonePoints();
    const Vector2 position = brain.GetPlayer()->Position2D();
    const std::size_t stride = (outline.size() + OutlineSamples - 1) / OutlineSamples;
    Vector2 closest = outline.front();
    for (std::size_t i = stride; i < outline.size(); i += stride) {
        if (SqrDistance(outline[i], position) < SqrDistance(closest, position)) {
            closest = outline[i];
        }
    }
    const Vector2 center = zone->TryFindZoneCenter(outline).value_or(closest);
    brain.AIBlackboard.ClosestOwnZonePosition = MoveTowards(closest, center, HomeDepth);
    return true;
}

bool GetClosestPumpTower::Perform(BehaviorTreeAIController& brain) {
    // TODO(meta/events/teambattle): the team battle's towers
    const auto items = ServiceController::TryGet<SpawnManager>();
    brain.AIBlackboard.ClosestPumpTower = nullptr;
    if (!items || !FeatureManager::Configuration().AdaptiveDifficultyConfig.IsEnabled()) {
        return false;
    }
    const float range = brain.Model()->Perception.PumpTowerDetectionRange;
    float best = range * range;
    for (const Handle<Spawnable>& item : items->SpawnedObjects()) {
        const auto tower = item.As<ColorPumpItemBase>();
        if (!tower || !tower->IsActiveAndEnabled() || tower->IsUsed()) {
            continue;
        }
        if (const float score = PenalisedDistance(brain, brain.GetPlayer()->Position2D(), tower->Owner().Position2D());
            score <= best) {
            best = score;
            brain.AIBlackboard.ClosestPumpTower = tower;
        }
    }
    return true;
}

bool GetTrailLength::Perform(BehaviorTreeAIController& brain) {
    const PointSpan trail = brain.GetPlayer()->Points();
    float length = 0.f;
    for (std::size_t i = 1; i < trail.size(); ++i) {
        length += Distance(trail[i - 1], trail[i]);
    }
    brain.AIBlackboard.TrailLength = length;
    return true;
}

} // namespace Corvel::BotTasks
