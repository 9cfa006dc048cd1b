#pragma once

#include "powers/core/PowerBase.h"

#include <string>

namespace Corvel {

class Tail;
class TailSegment;

struct FireTailPowerSettings : PowerSettingsBase {
    /// The number of flames.
    int fireCount = 5;

    std::string UpgradableParameterValue() const override;

    CORVEL_DERIVED_FIELDS(PowerSettingsBase, fireCount)
};

struct FireTailPowerViewConfig : PowerViewConfigBase {
    std::string tail = "Powers/FireTail";
    /// Of each flame's killer, in world units.
    float segmentRadius = 0.5f;

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, tail, segmentRadius)
};

/// A tail of flames follows its owner along its path while the power runs and burns whoever touches it. It goes out
/// while the owner is in the air.
class FireTailPower final : public TypedPowerBase<FireTailPowerSettings, FireTailPowerViewConfig> {
public:
    PowerType Type() const override { return PowerType::FireTail; }
    PowerEffectType EffectType() const override { return PowerEffectType::Timer; }

    const Handle<Tail>& GetTail() const { return _tail; }

protected:
    void OnPowerInitialized() override;
    /// Draws no safety circle, whatever the view says.
    void OnPowerActivated(bool isActive) override;
    void OnPowerUpdated(float deltaTime) override;
    void OnPowerDestroyed() override;

private:
    void SetupSegmentCollider(TailSegment& segment) const;
    void SyncJumpVisibility();
    bool IsTailUsable() const;

    Handle<Tail> _tail;
    bool _hiddenForJump = false;
};

} // namespace Corvel
