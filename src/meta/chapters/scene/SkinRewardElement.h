#pragma once

#include "core/assets/AssetLease.h"
#include "meta/chapters/scene/SceneElement.h"

#include <string>

namespace Corvel {

class MeshRenderer;
class SkinViewConfig;

/// A character that a road node pays, standing on the road as a live model.
class SkinRewardElement final : public SceneElement {
public:
    static constexpr Vector3 SkinRewardsScale{0.45f, 0.45f, 0.45f};

    SkinRewardElement(std::string skinId, int level, float depth, RoadLane lane);

    std::string SkinId;

    float BaseElevation() const override { return _baseElevation; }
    bool IsReward() const override { return true; }
    void UpdateShadowPlane(ChapterBackgroundController& controller, float depth) override;
    Task<> Load(Handle<Node> parent, Completion onComplete, CancellationToken token,
                Handle<ChapterBackgroundController> controller) override;
    void Unload() override;
    void ResetRootUnspawned() override;

private:
    void AnimateSpawn(Completion onComplete) override;
    void AnimateDespawn(Completion onComplete) override;
    void ReleaseHeldConfig();

    RoadLane _lane;
    AssetLease<SkinViewConfig> _skinLease;
    Handle<MeshRenderer> _skinRenderer;
    /// Counts the leases held, so that a late despawn lets go only of the one it began with.
    int _leaseGeneration = 0;
    float _baseElevation = 0.f;
};

} // namespace Corvel
