#pragma once

#include "powers/core/PowerBase.h"
#include "powers/paint/PaintPowerSettings.h"
#include "powers/paint/PowerPaintCreator.h"

namespace Corvel {

class PaintBowlingPowerView;

struct PaintBowlingPowerSettings : PaintPowerSettings {
    CORVEL_DERIVED_FIELDS(PaintPowerSettings)
};

struct PaintBowlingPowerViewConfig : PowerViewConfigBase {
    PowerPaintCreatorViewConfig PowerPaintCreatorViewConfig;
    Template<PaintBowlingPowerView> PaintBowlingView{};
    /// The ball's radius, and the whole width of the lane that it paints.
    float TrailWidth = 1.f;
    /// How far, and for how long, the ball rolls when nothing stops it.
    float BallDistance = 5.f;
    float BallTime = 2.f;

    PaintBowlingPowerViewConfig();

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, PowerPaintCreatorViewConfig, TrailWidth, BallDistance, BallTime)
};

/// Rolls a paint ball ahead of its owner: where it stops, a disc and the lane behind it become the owner's.
class PaintBowlingPower final : public TypedPowerBase<PaintBowlingPowerSettings, PaintBowlingPowerViewConfig> {
public:
    PowerType Type() const override { return PowerType::PaintBowling; }
    PowerEffectType EffectType() const override { return PowerEffectType::Instance; }

    void OnChargeComplete() override;
    const Handle<PaintBowlingPowerView>& Ball() const { return _view; }
    const PowerPaintCreator& PaintCreator() const { return _powerPaintCreator; }

protected:
    void OnPowerInitialized() override;
    void OnPowerActivated(bool isActive) override;
    void OnPowerDestroyed() override;

private:
    void OnBallCollided(const std::vector<Vector2>& ribbon);
    const PaintBowlingPowerViewConfig& View() const;

    Handle<PaintBowlingPowerView> _view;
    PowerPaintCreator _powerPaintCreator;
};

} // namespace Corvel
