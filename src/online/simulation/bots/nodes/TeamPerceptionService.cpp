/*
 * Looks around once per call for a bot that has a PlayerTeam, and turns what it sees into
 * blackboard flags, an attack point and changes to the agent's goals. The threat is settled first,
 * because the later steps read the flag and the contact time that it leaves behind. A hunting bot
 * then only continues or ends its hunt; other bots may adjust their loop and look for prey. What
 * must last between calls lives on the blackboard and in the optional Humanizer, whose
 * SightReadyTick is shared by noticing, committing and the pause after a hunt. Without a Humanizer
 * these delays fall away.
 */
#include "online/simulation/bots/nodes/TeamPerceptionService.h"

#include "online/simulation/arena/ArenaConfig.h"
#include "online/simulation/bots/BotSenses.h"
#include "online/simulation/bots/nodes/PreySense.h"
#include "online/simulation/geometry/ZoneGeometry.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/movement/SpeedUtils.h"
#include "online/simulation/teams/TeamUtils.h"

namespace Corvel::Simulation {
namespace {

using namespace BotSenses;
using namespace SpeedUtils;
using EntityHelpers::PositionOf;
using PreySense::BankRaceMargin;
using PreySense::PreyCheckRadius;

constexpr Fixed ReactionMinSeconds = 0.2_fx;
constexpr Fixed ReactionMaxSeconds = 0.25_fx;
constexpr Fixed HysteresisSeconds = 0.15_fx;
constexpr Fixed NoticeMinSeconds = 0.3_fx;
constexpr Fixed NoticeMaxSeconds = 1.5_fx;
constexpr Fixed SightRetrySeconds = 0.2_fx;
constexpr Fixed HuntAbortRetrySeconds = 0.75_fx;
constexpr Fixed EndgameBankSeconds = 4;
constexpr Fixed SoftAbortTtcSeconds = 1.5_fx;
constexpr Fixed PlanFinishMarginSeconds = 0.5_fx;
constexpr Fixed PressOnDistance = 4;
constexpr Fixed HuntRetargetLeash = 6;
constexpr Fixed HardDangerRadius = 5;
constexpr Fixed ChargeDangerRadius = 14;
constexpr Fixed ChargeDot = 0.5_fx;
constexpr Fixed FightBackRadius = 8;
constexpr Fixed PreyGuardRadius = 9;
constexpr Fixed DetourMaxLength = 6;
constexpr Fixed ApexExtendReach = 4;
constexpr Fixed ApexWallMargin = 1;
// A squared distance, so about 0.32 units. Closer than that, a direction between two points means
// little.
constexpr Fixed CoincidentSq = 0.1_fx;
constexpr std::size_t SoftAbortMinTrailPoints = 16;
constexpr int NotWaiting = BotHumanizer::NotWaiting;

/// The enemy nearest to the bot's trail, and the point of the trail that it is nearest to.
struct TrailApproach {
    // Stays empty when the bot has no enemies, which IsTrailInDanger checks before it uses the
    // other fields.
    Entity Enemy;
    FixedVector2 Point;
    Fixed DistanceSq = Fixed::MaxValue();
};

/// One look around.
class Perception {
public:
    // Position, enemies, handicap and trail length are read once, so the decisions of one update
    // rest on the same picture. The bot and the tuning are held by reference and must outlive this
    // object.
    Perception(const TeamPerceptionService& tuning, AIContextUser& bot)
        : _tuning(tuning),
          _bot(bot),
          _frame(bot.Match),
          _position(bot.Position()),
          _enemies(Enemies(bot)),
          _handicap(Handicap(bot)),
          _trailLength(EstimateTrailLength(bot.TrailPoints())),
          _hasLongTrail(SampleTrail(bot.TrailPoints()).size() >= SoftAbortMinTrailPoints) {}

    void Update() {
        // With no trail the danger check is skipped, which also leaves _timeToContact empty.
        _isThreatened = Debounce(IsDrawing() && (IsTrailInDanger() || IsTimeToBank()));
        _bot.Board[BotKeys::HasThreat] = _isThreatened;
        // The early return leaves EnemyNear as it was, and keeps the loop adjustments away from
        // the goals of the hunt.
        if (_bot.Board[BotKeys::IsHunting]) {
            UpdateHunt();
            return;
        }
        if (IsDrawing() && !_isThreatened) {
            AdjustLoop();
        }
        _bot.Board[BotKeys::EnemyNear] = IsEnemyNear();
        _bot.Board[BotKeys::HasEnemyInSight] = UpdateSight();
    }

private:
    bool IsDrawing() const { return !_bot.TrailPoints().empty(); }
    Fixed MySpeed() const { return SustainedSpeed(_frame, _bot.Self); }
    // Rounds to whole ticks: 0.2 seconds at a frame time of 0.05 is 4 ticks from now.
    int TickAfter(Fixed seconds) const { return _frame.Number() + RoundToInt(seconds / _frame.DeltaTime()); }
    // The handicap stretches the drawn delay: at 0.5, a range of 0.2 to 0.25 seconds becomes 0.3
    // to 0.375.
    Fixed Hesitation(Fixed low, Fixed high) const { return _bot.Rng.NextBetween(low, high) * (1 + _handicap); }

    void SetSightReadyTick(int tick) const {
        if (_bot.Humanizer) {
            _bot.Humanizer->SightReadyTick = tick;
        }
    }

    TrailApproach NearestApproach() const {
        TrailApproach nearest;
        for (const Entity enemy : _enemies) {
            const FixedVector2 point = ZoneUtils::NearestPoint(_bot.TrailPoints(), PositionOf(_frame, enemy));
            if (const Fixed distance = DistanceSquared(point, PositionOf(_frame, enemy));
                distance < nearest.DistanceSq) {
                nearest = {enemy, point, distance};
            }
        }
        return nearest;
    }

    bool IsTrailInDanger() {
        const TrailApproach approach = NearestApproach();
        if (!approach.Enemy) {
            return false;
        }
        const Fixed distance = Sqrt(approach.DistanceSq);
        const Fixed velocity = CurrentVelocity(_frame, approach.Enemy);
        const Fixed baseline = BaselineSpeed(_frame);
        const FixedVector2 heading = _frame.GetOrDefault<Direction>(approach.Enemy).Value.Normalized();
        // The cosine between the enemy's heading and the way to the trail: 1 is straight at it, 0
        // or less is not closing in. An enemy practically on the trail gets 0, as there is no
        // usable direction.
        const Fixed aim = approach.DistanceSq > CoincidentSq
                              ? Dot(heading, DirectionTo(PositionOf(_frame, approach.Enemy), approach.Point))
                              : Fixed();
        // Requires real closing speed, which also keeps the division away from zero.
        if (velocity * aim > Tiny) {
            _timeToContact = distance / (velocity * aim);
        }
        // The radius grows with the enemy's speed. One that heads within 60 degrees of the trail
        // counts from 14 units at baseline speed and from 17.5 at 1.25 times that; others count
        // from 5 at baseline.
        if (distance <= (aim > ChargeDot ? ChargeDangerRadius : HardDangerRadius) * velocity / baseline) {
            // A race: the enemy to the trail, the bot to its door.
            return distance * baseline / velocity < BankRaceMargin + DistanceToOwnZone(_bot) * baseline / MySpeed();
        }
        if (_bot.Board[BotKeys::IsHunting] || !_hasLongTrail) {
            return false;
        }
        // Assumes the worst for a long trail: the enemy turns straight towards it, at baseline
        // speed or faster. The trail is in danger if that beats the rest of the tour plus a
        // margin, which shrinks as the handicap grows.
        const Fixed soonest = distance / Max(velocity, baseline);
        _timeToContact = _timeToContact.value_or(soonest);
        return soonest < RemainingTourSeconds(_bot) + PlanFinishMarginSeconds * (1 - _handicap);
    }

    bool IsTimeToBank() const {
        const auto left = SecondsLeft(_frame);
        // In the last 4 seconds, compares the ground that the bot can still cover with the way
        // home. At speed 5 with 3 seconds left, a home 14 units away is urgent, because 15 < 2 +
        // 14.
        return left && *left <= EndgameBankSeconds && MySpeed() * *left < BankRaceMargin + DistanceToOwnZone(_bot);
    }

    /// A change shows only once it has lasted for the bot's reaction time.
    bool Debounce(bool raw) const {
        if (!_bot.Humanizer) {
            return raw;
        }
        const bool current = _bot.Board[BotKeys::HasThreat];
        int& readyTick = _bot.Humanizer->ThreatReadyTick;
        // A reading that falls back to the shown value also counts as settled and clears the wait,
        // so a flicker has to start its delay anew.
        const bool isSettled = raw == current || (readyTick >= 0 && _frame.Number() >= readyTick);
        if (isSettled) {
            readyTick = NotWaiting;
        } else if (readyTick < 0) {
            // Alarm waits for a random reaction time that the handicap stretches; the all-clear
            // waits for a fixed, shorter one.
            readyTick = TickAfter(raw ? Hesitation(ReactionMinSeconds, ReactionMaxSeconds) : HysteresisSeconds);
        }
        _bot.Humanizer->Threatened = isSettled ? raw : current;
        return _bot.Humanizer->Threatened;
    }

    bool HasEnemyWithin(FixedVector2 point, Fixed radius) const {
        return std::ranges::any_of(_enemies, [&](Entity enemy) {
            return DistanceSquared(PositionOf(_frame, enemy), point) <= Square(radius);
        });
    }

    bool IsEnemyNear() const {
        return std::ranges::any_of(_enemies, [&](Entity enemy) {
            // A box and not a circle: it reaches twice as far along Y as along X.
            const FixedVector2 offset = PositionOf(_frame, enemy) - _position;
            return Abs(offset.X) <= _tuning.CautionRange && Abs(offset.Y) <= 2 * _tuning.CautionRange;
        });
    }

    void AdjustLoop() const {
        // The limit is 1.5 seconds without a handicap and 0.75 at a handicap of 1.
        if (_hasLongTrail && _timeToContact && *_timeToContact < SoftAbortTtcSeconds * (1 - _handicap / 2)) {
            ShrinkToBank();
        } else if (HasDownedEnemy(_bot)) {
            ExtendApex();
        }
    }

    // Must be called with _timeToContact set, as AdjustLoop ensures. The plan stays when the rest
    // of the tour fits in before contact with the margin to spare; otherwise a single door
    // replaces it.
    void ShrinkToBank() const {
        if (_bot.ZonePoints().empty() || PlanFinishMarginSeconds + RemainingTourSeconds(_bot) < *_timeToContact) {
            return;
        }
        const FixedVector2 enemy = PositionOf(_frame, NearestApproach().Enemy);
        const FixedVector2 door = SafestZoneDoor(Sparse(_bot.ZonePoints()), _position, {&enemy, 1}, FightBackRadius);
        HeadForDoor(_bot.Agent, Beyond(_position, door, ReachRadius));
    }

    /// With an enemy down, the loop's farthest goal that is still to come moves out to twice the reach from home.
    void ExtendApex() const {
        auto& goals = _bot.Agent.Targets;
        const PointSpan home = _bot.ZonePoints();
        // The first and last goals are left out of the search below, so fewer than three would
        // leave it an empty range.
        if (goals.size() < 3 || home.empty() || HasEnemyWithin(_position, FightBackRadius)) {
            return;
        }
        const auto depthOf = [&](FixedVector2 goal) { return ZoneUtils::NearestPointDistance(home, goal); };
        FixedVector2& apex = *std::ranges::max_element(goals.begin() + 1, goals.end() - 1, {}, depthOf);
        // Ends the growth at 8 units from home although this runs on each update: an apex at depth
        // 3 may move 4, one at depth 6 only 2, and from depth 7 on it stays.
        const Fixed reach = Min(ApexExtendReach, 2 * ApexExtendReach - depthOf(apex));
        // The extra reach is paid twice, on the way out and on the way back.
        const Fixed secondsNeeded = RemainingTourSeconds(_bot) + 2 * reach / MySpeed() + PlanFinishMarginSeconds;
        if (reach > 1 && secondsNeeded < _timeToContact.value_or(Fixed::MaxValue()) &&
            !ZoneUtils::ContainsPoint(home, apex)) {
            apex = _bot.Arena().ClampInside(Beyond(ZoneUtils::NearestPoint(home, apex), apex, reach), ApexWallMargin);
        }
    }

    /// Somebody else than the prey, and than those who guard the strike point, is close to the bot's trail.
    bool ThreatenedByOtherThanPrey(Entity prey, FixedVector2 strike) const {
        return std::ranges::any_of(_enemies, [&](Entity enemy) {
            const FixedVector2 position = PositionOf(_frame, enemy);
            return enemy != prey && Distance(position, strike) > PreyCheckRadius &&
                   ZoneUtils::NearestPointDistance(_bot.TrailPoints(), position) <= _tuning.DangerRadius;
        });
    }

    // The longest trail that a bot may drag into an attack; a massive prey is worth twice as much
    // risk.
    Fixed Leash(bool isMassive) const { return _tuning.CautionRange * (isMassive ? 2 : 1); }

    /// The goal that the hunt goes on with once the present ones are used up; nothing when it should end.
    std::optional<FixedVector2> NextHuntGoal() const {
        const FixedVector2 strike = _bot.Board[BotKeys::EnemyPosition];
        const Entity prey = PreySense::TryGetPreyNear(_bot, strike);
        // Within PressOnDistance of the strike point other enemies no longer stop the hunt, but a
        // trail over the leash or a failed path request still does.
        if (_trailLength > Leash(prey && PreySense::HasMassiveTrail(_frame, prey)) ||
            _bot.Agent.State == NavigationAgentState::FailedRequest ||
            (Distance(_position, strike) > PressOnDistance && ThreatenedByOtherThanPrey(prey, strike))) {
            return std::nullopt;
        }
        if (prey) {
            return strike;
        }
        if (_trailLength > PressOnDistance || !HasEnemyWithin(strike, PreyCheckRadius + _tuning.DangerRadius)) {
            return std::nullopt;
        }
        // The prey got home, but may come out again: circle at its door, changing sides each second.
        const bool hasApproach = DistanceSquared(_position, strike) > CoincidentSq;
        // Standing on the strike point gives no direction to turn, so a fixed one stands in.
        const FixedVector2 side = hasApproach ? DirectionTo(_position, strike).TurnedLeft() : FixedVector2::Up();
        // Integer division yields whole seconds: at 20 updates per second, frames 0 to 19 take one
        // side and 20 to 39 the other.
        return strike + side * (_frame.Number() / _frame.UpdateRate() % 2 == 0 ? PreyCheckRadius : -PreyCheckRadius);
    }

    void UpdateHunt() const {
        const auto next = NextHuntGoal();
        if (!next) {
            _bot.Board[BotKeys::IsHunting] = false;
            // Dropping the sight as well forces the next attack through DecidesToAttack again,
            // where the tick set below holds it back.
            _bot.Board[BotKeys::HasEnemyInSight] = false;
            SetSightReadyTick(TickAfter(HuntAbortRetrySeconds));
            _bot.Agent.SetTargets({});
        } else if (_bot.Agent.Targets.empty()) {
            _bot.Agent.SetTargets({*next});
        }
    }

    /// Answers whether there is a trail to attack, and says where.
    bool UpdateSight() const {
        auto prey = PreySense::FindPrey(_bot, _tuning.ForwardSeeDistance);
        if (!prey) {
            // Clears the wait, so that the next trail to come into sight gets a reaction time of
            // its own.
            SetSightReadyTick(NotWaiting);
            return false;
        }
        if (Distance(_position, prey->Point) > PressOnDistance) {
            prey->Point = PreySense::TryFindReturnNeck(_bot, *prey).value_or(prey->Point);
        }
        const bool hadSight = _bot.Board[BotKeys::HasEnemyInSight];
        // The decision is taken once per sighting. While the flag stays set, the code below just
        // updates the target.
        if (!hadSight && !DecidesToAttack(*prey)) {
            return false;
        }
        const FixedVector2 strike = PreySense::StrikePoint(_bot, *prey);
        FixedVector2& target = _bot.Board[BotKeys::EnemyPosition];
        // Keeps the bot from swinging between two preys: a strike point more than 6 units from the
        // present target is taken only when no enemy trail is left near that target.
        if (!hadSight || Distance(strike, target) <= HuntRetargetLeash || !PreySense::TryGetPreyNear(_bot, target)) {
            target = strike;
        }
        return true;
    }

    bool DecidesToAttack(const Prey& prey) const {
        const Fixed distance = Distance(_position, prey.Point);
        const bool isUnguarded =
            distance <= _tuning.CautionRange || Distance(PositionOf(_frame, prey.Owner), prey.Point) > PreyGuardRadius;
        const bool isMassive = isUnguarded && PreySense::HasMassiveTrail(_frame, prey.Owner);
        const bool isNearFight = _isThreatened && distance <= FightBackRadius;
        // The order matters, because TryDetourThroughCut may change the goals: it runs only for a
        // race that can be won. When it succeeds the cut is part of the loop, and no hunt is
        // needed.
        if (!isMassive && !isNearFight && (!PreySense::CanWinTrailRace(_bot, prey) || TryDetourThroughCut(prey))) {
            SetSightReadyTick(NotWaiting);
            return false;
        }
        if (!isNearFight && distance > PressOnDistance && _trailLength > Leash(isMassive)) {
            return false;
        }
        if (isMassive) {
            // HasNoticed starts a timer, so it comes second and runs only for the bot that is
            // closest.
            return IsClosestDefender(_bot, prey.Point) && HasNoticed(prey);
        }
        return ReadyToCommit(prey);
    }

    /// Cuts the prey's trail in passing, when that barely lengthens the way to the next goal.
    bool TryDetourThroughCut(const Prey& prey) const {
        // Works on a copy, so the agent's goals stay untouched when the detour is turned down.
        PointList goals = _bot.Agent.Targets;
        if (_isThreatened || !IsDrawing() || goals.empty()) {
            return false;
        }
        const FixedVector2 cut = PreySense::StrikePoint(_bot, prey);
        // Recognises a cut that an earlier update has put in front, which would otherwise be
        // inserted again and again.
        if (Distance(cut, goals.front()) <= 2 * ReachRadius) {
            return true;
        }
        // The extra way: 5 units to the cut and 8 on to the goal, instead of 10 straight there,
        // cost 3 and are accepted.
        if (Distance(_position, cut) + Distance(cut, goals.front()) - Distance(_position, goals.front()) >
            DetourMaxLength) {
            return false;
        }
        goals.insert(goals.begin(), cut);
        _bot.Agent.SetTargets(std::move(goals));
        return true;
    }

    bool HasNoticed(const Prey& prey) const {
        if (!_bot.Humanizer) {
            return true;
        }
        int& readyTick = _bot.Humanizer->SightReadyTick;
        // Once the wait is over the tick is left in place, so the answer stays true until
        // something else resets it.
        if (readyTick > 0) {
            return _frame.Number() >= readyTick;
        }
        const bool isFast = PreySense::IsBoosted(_frame, prey.Owner);
        readyTick =
            TickAfter(isFast ? ReactionMinSeconds * (1 + _handicap) : Hesitation(NoticeMinSeconds, NoticeMaxSeconds));
        return false;
    }

    bool ReadyToCommit(const Prey& prey) const {
        if (!_bot.Humanizer) {
            return true;
        }
        int& readyTick = _bot.Humanizer->SightReadyTick;
        if (readyTick < 0) {
            readyTick = TickAfter(Hesitation(ReactionMinSeconds, ReactionMaxSeconds));
        }
        if (_frame.Number() < readyTick) {
            return false;
        }
        // A base chance of 0.5 with a handicap of 0.5 and a softness of 1 gives 0.5 * 0.75 * 2 =
        // 0.75.
        const Fixed chance = _tuning.AttackEnemyDecisionChance * (1 - _handicap / 2) *
                             (1 + TeamUtils::VictimSoftness(_frame, prey.Owner));
        // With an enemy down the bot commits without drawing from its random stream.
        const bool commits = HasDownedEnemy(_bot) || _bot.Rng.NextFraction() < chance;
        // A refusal has to wait before the next roll; rolling on each update would soon turn a
        // small chance into a near certainty.
        readyTick = commits ? NotWaiting : TickAfter(SightRetrySeconds);
        return commits;
    }

    const TeamPerceptionService& _tuning;
    AIContextUser& _bot;
    const Frame& _frame;
    FixedVector2 _position;
    std::vector<Entity> _enemies;
    Fixed _handicap;
    Fixed _trailLength;
    bool _hasLongTrail;
    bool _isThreatened = false;
    /// Seconds until the nearest enemy reaches the bot's trail, when it is on its way there.
    std::optional<Fixed> _timeToContact;
};

} // namespace

void TeamPerceptionService::operator()(AIContextUser& bot) const {
    // The other bots have three flags cleared below, so findings of an earlier call cannot linger.
    if (bot.Match.Has<PlayerTeam>(bot.Self)) {
        Perception(*this, bot).Update();
        return;
    }
    for (const auto key : {BotKeys::EnemyNear, BotKeys::HasThreat, BotKeys::HasEnemyInSight}) {
        bot.Board[key] = false;
    }
}

} // namespace Corvel::Simulation
