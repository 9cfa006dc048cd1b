/*
 * Fills the blackboard with what a bot can perceive: enemies, their trails, its own zone, pump
 * towers and the length of its trail. The tasks build on each other, as the closest enemy comes
 * from the detected ones and the trail point from the closest enemy. Players and towers come from
 * the regular managers if these exist, and otherwise from those of the team battle. Most tasks
 * succeed even when they find nothing, so an empty entry, not a failure, tells later tasks that
 * there is nothing to act on. Some entries are held still while the bot drives to a custom target.
 */
#include "gameplay/bots/brains/tree/PerceptionTasks.h"

#include "core/services/ServiceController.h"
#include "engine/math/Polygon.h"
#include "engine/runtime/Time.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/pump/ColorPumpItemBase.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/spawning/SpawnManager.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/territory/zones/ZoneBase.h"
#include "meta/events/teambattle/arena/TeamBattleZoneManager.h"
#include "meta/events/teambattle/arena/players/TeamBattlePlayer.h"
#include "meta/events/teambattle/arena/pumps/TeamBattleColorPumpItem.h"
#include "meta/events/teambattle/arena/pumps/TeamBattleColorPumpManager.h"

namespace Corvel::BotTasks {
namespace {

using namespace BehaviorTreeUtils;

constexpr float ScanInterval = 0.25f;
constexpr std::size_t OutlineSamples = 10;
constexpr float HomeDepth = 2.5f;

/// In the team battle, only the other team's players are enemies.
const TeamBattleZoneManager::PlayerList& TeamBattleEnemiesOf(const PlayerBase& bot,
                                                             const TeamBattleZoneManager& teams) {
    // A bot that is not a TeamBattlePlayer is treated like one outside Team::Enemy, and gets the
    // Enemies list.
    const auto* self = dynamic_cast<const TeamBattlePlayer*>(&bot);
    return self && self->GetTeam() == Team::Enemy ? teams.Players() : teams.Enemies();
}

/// The spawned pump towers, or the team battle's buildings.
std::vector<Handle<ColorPumpItemBase>> PumpTowersOf(const Handle<SpawnManager>& items,
                                                    const Handle<TeamBattleColorPumpManager>& teamTowers) {
    std::vector<Handle<ColorPumpItemBase>> towers;
    if (items) {
        for (const Handle<Spawnable>& item : items->SpawnedObjects()) {
            towers.push_back(item.As<ColorPumpItemBase>());
        }
    } else {
        towers.assign(teamTowers->Buildings.begin(), teamTowers->Buildings.end());
    }
    return towers;
}

} // namespace

bool GetEnemiesInRange::Perform(BehaviorTreeAIController& brain) {
    const auto roster = ServiceController::TryGet<ZoneManager>();
    const auto teams = roster ? nullptr : ServiceController::TryGet<TeamBattleZoneManager>();
    // Between scans the task succeeds and leaves the last list in place. That list can be up to a
    // scan interval old or more, which is why its readers test the handles again.
    if ((!roster && !teams) || Time::Now() < _nextScanTime) {
        return true;
    }
    _nextScanTime = Time::Now() + ScanInterval;

    const PlayerBase& bot = *brain.GetPlayer();
    const int botID = bot.OwnerID();
    const Vector2 position = bot.Position2D();
    const float range = brain.Model()->Perception.EnemyDetectionRange;
    auto& enemies = brain.AIBlackboard.DetectedEnemies;
    enemies.clear();
    // Leaves out the bot itself by its owner ID, as well as the dead. An enemy at exactly the
    // detection range still counts.
    const auto consider = [&](const Handle<PlayerBase>& other) {
        if (other && !other->IsDead() && other->OwnerID() != botID &&
            Distance(other->Position2D(), position) <= range) {
            enemies.emplace_back(other);
        }
    };
    if (roster) {
        for (const Handle<Player>& other : roster->Players()) {
            consider(other);
        }
        return true;
    }
    for (const Handle<TeamBattlePlayer>& other : TeamBattleEnemiesOf(bot, *teams)) {
        consider(other);
    }
    return true;
}

bool GetClosestEnemy::Perform(BehaviorTreeAIController& brain) {
    BotBlackboard& board = brain.AIBlackboard;
    // Reset first, so that an empty list leaves no enemy from an earlier pass.
    board.ClosestEnemy = nullptr;
    float best = Math::MaxFloat;
    for (const Handle<PlayerBase>& enemy : board.DetectedEnemies) {
        if (!enemy) {
            continue;
        }
        const Vector2 threat = enemy->Position2D();
        // Enemies are ranked by their distance to the bot's trail, not to the bot. One that is 10
        // units from the bot but 2 from its trail scores 4, and beats one that is 3 from the bot
        // but 5 from the trail, which scores 25, if neither is penalised.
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
    // The last known position stays in these cases. An outline without points must not get past
    // here, since front() below needs one.
    if (brain.HasCustomTarget() || !zone || zone->ZonePoints().empty()) {
        return true;
    }
    const PointSpan outline = zone->ZonePoints();
    const Vector2 position = brain.GetPlayer()->Position2D();
    // Rounding up keeps the samples at ten or fewer: 95 points give a stride of 10 and the indices
    // 0, 10, up to 90, while 5 points give a stride of 1 and are all tested. The result is a near
    // point, not always the nearest.
    const std::size_t stride = (outline.size() + OutlineSamples - 1) / OutlineSamples;
    Vector2 closest = outline.front();
    for (std::size_t i = stride; i < outline.size(); i += stride) {
        if (SqrDistance(outline[i], position) < SqrDistance(closest, position)) {
            closest = outline[i];
        }
    }
    // The target is moved from the outline towards the center, so that the bot gets inside its
    // zone instead of stopping at the edge. If no center is found, the outline point is used as it
    // is.
    const Vector2 center = zone->TryFindZoneCenter(outline).value_or(closest);
    brain.AIBlackboard.ClosestOwnZonePosition = MoveTowards(closest, center, HomeDepth);
    return true;
}

bool GetClosestPumpTower::Perform(BehaviorTreeAIController& brain) {
    const auto items = ServiceController::TryGet<SpawnManager>();
    const auto teamTowers = items ? nullptr : ServiceController::TryGet<TeamBattleColorPumpManager>();
    // Cleared before the checks, so that a failure cannot leave an old tower behind.
    brain.AIBlackboard.ClosestPumpTower = nullptr;
    if ((!items && !teamTowers) || !FeatureManager::Configuration().AdaptiveDifficultyConfig.IsEnabled()) {
        return false;
    }
    const float range = brain.Model()->Perception.PumpTowerDetectionRange;
    // Scores are squared, so the range is too. For a range of 10 the limit is 100: a tower 8 units
    // away scores 64 and qualifies, but with a penalty of 2 it scores 128 and is passed over.
    float best = range * range;
    for (const Handle<ColorPumpItemBase>& tower : PumpTowersOf(items, teamTowers)) {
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
    // This is a plain length, not a squared one, as IsTrailExposed compares it with a loop
    // distance.
    brain.AIBlackboard.TrailLength = PolylineLength(brain.GetPlayer()->Points());
    return true;
}

} // namespace Corvel::BotTasks
