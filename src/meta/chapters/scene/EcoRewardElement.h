/*
 * Models a currency reward whose height above the ground and full size depend on whether the
 * amount is a chest. The renderer handle is filled by Load and stays empty until then.
 */
#pragma once

#include "economy/CurrencyAmount.h"
#include "meta/chapters/scene/SceneElement.h"

namespace Corvel {

class SpriteRenderer;

/// A pile of coins or gems, or a chest, that a road node pays.
class EcoRewardElement final : public SceneElement {
public:
    // Multiplied by TargetScale: 80% of the width and depth, and no height.
    static constexpr Vector3 UnspawnedScale{0.8f, 0.f, 0.8f};
    static constexpr float TargetScaleBase = 1.f;
    static constexpr float TargetScaleChest = 0.6f;

    EcoRewardElement(CurrencyAmount ecoTap, int level, float depth, RoadLane lane);

    CurrencyAmount Tap;

    float BaseElevation() const override { return _baseElevation; }
    bool IsReward() const override { return true; }
    void SetMaterial(const ChapterBackgroundController& controller) override;
    Task<> Load(Handle<Node> parent, Completion onComplete, CancellationToken token,
                Handle<ChapterBackgroundController> controller) override;
    void ResetRootUnspawned() override;

private:
    void AnimateSpawn(Completion onComplete) override;
    void AnimateDespawn(Completion onComplete) override;
    // Read from Tap on each call, unlike _baseElevation, which is fixed in the constructor.
    float TargetScale() const { return Tap.IsChest() ? TargetScaleChest : TargetScaleBase; }

    Handle<SpriteRenderer> _renderer;
    RoadLane _lane;
    float _baseElevation;
};

} // namespace Corvel
