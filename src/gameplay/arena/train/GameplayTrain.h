#pragma once

#include "gameplay/arena/train/EnemyTrain.h"

#include <optional>

namespace Corvel {

class GenericPlayer;
class PlayerBase;
class ZoneManager;

/// The train of the default mode, which also serves the animated cars and the swipe boost when those are on.
class GameplayTrain final : public EnemyTrain {
private:
    struct PathHead {
        Vector3 Position;
        Vector3 OwnerPosition;
    };

    /// The switches of this update, which the feature catalogue would answer afresh at every question.
    struct UpdateSwitches {
        bool Animated = false;
        bool Bending = false;
    };

    void OnWake() override;
    Handle<Node> GetContainer() const override;
    std::string_view PoolVariant() const override;
    int GetNewCarInsertIndex() const override;
    Task<> PlayEffectOnEnemyAdded(int insertIndex, CancellationToken token) override;

    void PrepareUpdate() override;
    bool FollowWhilePumping() const override { return _update.Animated || HasSpeedboost(); }
    Vector3 GetPathHeadPosition(Vector3 liveAnchor) override;
    void UpdateCarSpeeds() override;
    void UpdateCarBendingTargets() override;
    void UpdateCarBending(EnemyTrainCar& car, Vector3 previousCar) override;

    bool UseBotTrainAnimations() const;
    bool HasSpeedboost() const;
    /// It touches the wall without riding it.
    bool IsOwnerStoppedAtEdge() const;
    float ReachFrom(Vector3 anchor) const;

    CachedService<ZoneManager> _zoneManager;
    /// The owner as what it is, which does not change.
    Handle<PlayerBase> _ownerBase;
    Handle<GenericPlayer> _ownerGeneric;
    UpdateSwitches _update;
    /// Where the opponents near the train stand in this frame.
    std::vector<Vector2> _bendingTargets;
    std::optional<PathHead> _pathHead;
};

} // namespace Corvel
