#pragma once

#include "gameplay/arena/train/EnemyTrain.h"

#include <optional>

namespace Corvel {

class ZoneManager;

/// The train of the default mode, which also serves the animated cars and the swipe boost when those are on.
class GameplayTrain final : public EnemyTrain {
private:
    struct PathHead {
        Vector3 Position;
        Vector3 OwnerPosition;
    };

    Handle<Node> GetContainer() const override;
    std::string_view PoolVariant() const override;
    int GetNewCarInsertIndex() const override;
    Task<> PlayEffectOnEnemyAdded(int insertIndex, CancellationToken token) override;

    bool FollowWhilePumping() const override { return UseBotTrainAnimations() || HasSpeedboost(); }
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
    /// Where the opponents near the train stand in this frame.
    std::vector<Vector2> _bendingTargets;
    std::optional<PathHead> _pathHead;
};

} // namespace Corvel
