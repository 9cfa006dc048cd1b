/*
 * Works out where a threatened bot could escape to and picks one of those places. A Calculate task
 * fills EscapeOptions for its kind of danger, then PickBestDefenseOption copies one entry to
 * BestDefenseOption, where the move task finds it. Distances here are squared, and so are the
 * margins added to them, so that scores can be compared without square roots. The blackboard's
 * tower and home position must be up to date before the options are calculated.
 */
#include "gameplay/bots/brains/tree/DefenseTasks.h"

#include "engine/runtime/Time.h"
#include "gameplay/arena/pump/ColorPumpItemBase.h"
#include "gameplay/match/player/PlayerBase.h"
#include "utils/extensions/Vectors.h"

#include <algorithm>

namespace Corvel::BotTasks {
namespace {

using namespace BehaviorTreeUtils;

constexpr Vector2 TowerTurnAngleRange{100.f, 120.f};
constexpr float TowerClearance = 1.f;
constexpr float DefenseLockSeconds = 0.75f;

std::optional<Vector2> TowerPosition(const BotBlackboard& board) {
    const auto& tower = board.ClosestPumpTower;
    return tower && tower->IsActiveAndEnabled() ? std::optional(tower->Owner().Position2D()) : std::nullopt;
}

/// Squared.
float DistanceToCut(const PlayerBase& attacker, const PlayerBase& victim) {
    return SqrDistance(attacker.Position2D(), ClosestTrailPoint(victim, attacker.Position2D()));
}

/// The attack on the enemy's trail, if the bot dares it and would be first.
std::optional<EscapeOption> FindWinnableRace(const BehaviorTreeAIController& brain) {
    const BotBlackboard& board = brain.AIBlackboard;
    const auto attack = std::ranges::find(board.EscapeOptions, EscapeType::EnemyTrail, &EscapeOption::Type);
    // IsEnemyExposed also proves that ClosestEnemy is set, which the dereference below relies on.
    if (attack == board.EscapeOptions.end() || !IsEnemyExposed(brain) ||
        !GetChanceRollResult(brain.Model()->Aggression.CanWinAttackRaceDecisionChance)) {
        return std::nullopt;
    }
    const PlayerBase& bot = *brain.GetPlayer();
    // A bot 4 units from the enemy's trail beats an enemy 5 units from the bot's, as 16 is less
    // than 25. A tie counts as lost.
    const bool wins = SqrDistance(bot.Position2D(), attack->Position) < DistanceToCut(*board.ClosestEnemy, bot);
    return wins ? std::optional(*attack) : std::nullopt;
}

} // namespace

bool CalculateDefenseAgainstEnemyOptions::Perform(BehaviorTreeAIController& brain) {
    BotBlackboard& board = brain.AIBlackboard;
    // Cleared before the enemy is looked up, so that a failure leaves no options from an earlier
    // danger.
    board.EscapeOptions.clear();
    const Handle<PlayerBase> enemy = LivingEnemy(brain);
    if (!enemy) {
        return false;
    }
    const AggressionProfileModel& aggression = brain.Model()->Aggression;
    const Vector2 position = brain.GetPlayer()->Position2D();
    // The enemy's squared distance to the bot's trail, against which every escape below is
    // measured.
    const float threat = DistanceToCut(*enemy, *brain.GetPlayer());
    // Answers whether to look no further.
    const auto offer = [&](EscapeType type, std::optional<Vector2> escape, float margin) {
        if (!escape) {
            return false;
        }
        // With a margin of 3, a squared distance of 25 and a threat of 49, the score is 9 + 25 -
        // 49 = -15. A larger margin raises the score and makes that kind of escape less
        // attractive.
        const float score = margin * margin + PenalisedDistance(brain, position, *escape) - threat;
        board.EscapeOptions.push_back({type, *escape, score});
        return score > 0.f && aggression.EscapeToFirstValidOption;
    };
    const bool isSettled = offer(EscapeType::PumpTower, TowerPosition(board), aggression.PumpTowerEscapeSafeMargin) ||
                           offer(EscapeType::OwnZone, board.ClosestOwnZonePosition, aggression.OwnZoneEscapeSafeMargin);
    // FindWinnableRace looks for this option, so a bot that may not attack here has no race to win
    // later.
    if (!isSettled && IsEnemyExposed(brain) && !enemy->IsPumping() && !aggression.AlwaysAvoidPlayer) {
        offer(EscapeType::EnemyTrail, ClosestTrailPoint(*enemy, position), aggression.AttackEscapeSafeMargin);
    }
    return true;
}

bool CalculateLongTrailDefenseIOptions::Perform(BehaviorTreeAIController& brain) {
    BotBlackboard& board = brain.AIBlackboard;
    const auto distanceTo = [&](std::optional<Vector2> point) {
        // A missing point counts as infinitely far. The tower can therefore win only if it exists,
        // which makes the dereference below valid, and with neither point the list stays empty.
        return point ? PenalisedDistance(brain, brain.GetPlayer()->Position2D(), *point) : Math::MaxFloat;
    };
    const std::optional<Vector2> tower = TowerPosition(board);
    board.EscapeOptions.clear();
    if (distanceTo(tower) < distanceTo(board.ClosestOwnZonePosition)) {
        // The score keeps its default of zero, which is enough for a list that holds one option at
        // most.
        board.EscapeOptions.push_back({EscapeType::PumpTower, *tower});
    } else if (board.ClosestOwnZonePosition) {
        board.EscapeOptions.push_back({EscapeType::OwnZone, *board.ClosestOwnZonePosition});
    }
    return true;
}

bool CalculatePumpingTowerDefenseOptions::Perform(BehaviorTreeAIController& brain) {
    const Handle<ColorPumpItemBase> tower = PumpingTower(brain);
    // The old options stay in place here, but the failure ends the sequence before anything is
    // picked from them.
    if (!tower) {
        return false;
    }
    const Vector2 center = tower->Owner().Position2D();
    const Vector2 away = brain.GetPlayer()->Position2D() - center;
    const float turn = Vectors::RandomBetween(TowerTurnAngleRange) * (away.x > 0.f ? 1.f : -1.f);
    // The point lies around the tower from the bot, turned by 100 to 120 to the side that the sign
    // of away.x selects. For a pump radius of 5 it is 6 units from the center, so the bot ends up
    // outside the painted ground.
    const Vector2 escape = center + FromHeading(Heading(away) + turn) * (tower->TargetPumpRadius() + TowerClearance);
    brain.AIBlackboard.EscapeOptions = {{EscapeType::PumpTower, escape}};
    return true;
}

bool PickBestDefenseOption::Perform(BehaviorTreeAIController& brain) {
    BotBlackboard& board = brain.AIBlackboard;
    // Nobody can be cut while both are at home. The task still succeeds, and HasDefenseOption
    // stops the branch.
    if (AreBothAtHome(brain)) {
        board.BestDefenseOption.reset();
        return true;
    }
    // The earlier choice stands, which may be none. The test for an empty list also protects
    // min_element below, whose result is dereferenced.
    if (brain.HasCustomTarget() || Time::Now() < _defenseLockUntil || board.EscapeOptions.empty()) {
        return true;
    }
    // A choice made at 10 s holds off the next until 10.75 s, even if nothing was chosen. Each
    // escape branch has its own instance of this task, and so its own lock.
    _defenseLockUntil = Time::Now() + DefenseLockSeconds;
    board.BestDefenseOption = FindWinnableRace(brain);
    // A bot that avoids the player gets no option while the player's trail is ahead. Otherwise the
    // lowest score wins, and the earlier entry wins a tie.
    if (!board.BestDefenseOption && !(brain.Model()->Aggression.AlwaysAvoidPlayer && IsLocalPlayerTrailOnPath(brain))) {
        board.BestDefenseOption = *std::ranges::min_element(board.EscapeOptions, {}, &EscapeOption::Score);
    }
    return true;
}

} // namespace Corvel::BotTasks
