#pragma once

#include "powers/effects/PowerPreviewEffectView.h"

namespace Corvel {

/// Shows, while the bowling power is charged, the lane that the ball will roll along and the disc where it will stop.
class PaintBowlingPreviewEffectView final : public PowerPreviewEffectView {
public:
    static Ref<PaintBowlingPreviewEffectView> Build(Node& parent);

    void SetupSizes(float trailWidth, float explosionRadius);

protected:
    /// The scale factor is the distance that the ball rolls.
    void DoActivate(float scaleFactor) override;

private:
    Handle<Node> _lineTransform;
    Handle<Node> _targetTransform;
    Handle<Node> _targetExplosion;
    float _trailWidth = 1.f;
    float _explosionRadius = 5.f;
};

} // namespace Corvel
