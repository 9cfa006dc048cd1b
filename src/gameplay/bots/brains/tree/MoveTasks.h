#pragma once

#include "gameplay/bots/brains/tree/BotTask.h"

namespace Corvel::BotTasks {

/// Carries on with the loop, or plans one. It runs until a waypoint is reached.
class FindNextExpandPoint final : public TreeTask {
    void OnStart() override;
    TreeStatus OnUpdate() override;
};

/// Plans another loop.
class AvoidLocalPlayerTrail final : public BotAction {
    bool Perform(BehaviorTreeAIController& brain) override;
};

/// Drives to a point of the blackboard. It fails when the point stops being worth it.
class GoToPosition : public TreeTask {
protected:
    /// For so long, the move runs whatever happens.
    explicit GoToPosition(float commitSeconds = 0.f) : _commitSeconds(commitSeconds) {}

    /// None when it is not, or no longer, valid.
    virtual std::optional<Vector2> GetTarget(const BehaviorTreeAIController& brain) const = 0;
    virtual void ReleaseTarget(BotBlackboard& board) const = 0;
    /// The move has done what it was for, wherever its point was.
    virtual bool IsAccomplished(const BehaviorTreeAIController& /*brain*/) const { return false; }
    /// How near its point the bot must come.
    virtual float Reach() const { return WaypointTracker::HardWaypointDistance; }

private:
    void OnStart() final;
    TreeStatus OnUpdate() final;
    void OnEnd() final;

    float _commitSeconds;
    float _commitUntil = 0.f;
    bool _committed = false;
};

class GoToBestDefenceOption final : public GoToPosition {
public:
    GoToBestDefenceOption() : GoToPosition(CommitSeconds) {}

private:
    static constexpr float CommitSeconds = 0.5f;

    std::optional<Vector2> GetTarget(const BehaviorTreeAIController& brain) const override;
    void ReleaseTarget(BotBlackboard& board) const override { board.BestDefenseOption.reset(); }
};

/// Runs into the enemy's trail. Its point lies on the trail's line, so the bot stops only once its head is over it:
/// two units short, as other moves are, it would turn home with the trail whole.
class GoToEnemyTrail final : public GoToPosition {
    static constexpr float CutReach = 0.5f;

    std::optional<Vector2> GetTarget(const BehaviorTreeAIController& brain) const override;
    void ReleaseTarget(BotBlackboard& board) const override;
    float Reach() const override { return CutReach; }
};

class GoToOwnZone final : public GoToPosition {
    std::optional<Vector2> GetTarget(const BehaviorTreeAIController& brain) const override;
    void ReleaseTarget(BotBlackboard& board) const override { board.ClosestOwnZonePosition.reset(); }
    bool IsAccomplished(const BehaviorTreeAIController& brain) const override;
};

class GoToPumpTower final : public GoToPosition {
    std::optional<Vector2> GetTarget(const BehaviorTreeAIController& brain) const override;
    void ReleaseTarget(BotBlackboard& board) const override { board.ClosestPumpTower.Reset(); }
};

} // namespace Corvel::BotTasks
