#pragma once

#include "gameplay/arena/mechanics/pads/MechanicPadView.h"

namespace Corvel {

/// A ramp: a fan in a blue drum, which blows upward whoever drives onto it.
class JumpingRampView final : public MechanicPadView {
public:
    static Ref<JumpingRampView> Build(Node& parent);
    static Ref<ParticleSystem> BuildLandBurst(Node& parent);

    void OnPlaced() override;
    void PlayActivation(Color color) override;
    float HideDelaySeconds() const override { return TriggerSpinSeconds; }

private:
    static constexpr float TriggerSpinSeconds = 0.5f;

    void OnUpdate() override;

    Handle<Node> _fan;
    float _triggerSpinUntil = 0.f;
};

} // namespace Corvel
