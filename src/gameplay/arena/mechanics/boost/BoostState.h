#pragma once

#include "engine/tween/Tween.h"
#include "gameplay/arena/mechanics/pads/MechanicState.h"
#include "skins/view/SkinView.h"

#include <optional>

namespace Corvel {

class GroundSpeedBoostPlayerVfx;
class GroundSpeedBoostRuntime;

/// One player's chain of speed pads: the boost, the aura of its tier, and the stretch and wheelie of the model.
class BoostState final : public MechanicState {
public:
    BoostState(GroundSpeedBoostRuntime& runtime, Player& player) : MechanicState(player), _runtime(runtime) {}

    bool Use(MechanicPadView& pad) override;
    void Update() override;
    void RestoreSkinPose() override;
    void Cancel() override;
    void SuppressForJump();

private:
    void ApplyBoost(bool isChained);
    void PlayAura();
    void UpdateAura();
    void HideAura();
    void PlaySquish();
    void AddSquash();
    void AddWheelie(float fromAngle);

    GroundSpeedBoostRuntime& _runtime;
    int _tier = 0;
    float _multiplier = 1.f;
    /// Set while the boost is at full strength.
    std::optional<float> _boostEndTime;
    float _comboExpireTime = -Math::Infinity;

    Handle<GroundSpeedBoostPlayerVfx> _aura;
    /// Set while the aura fades.
    std::optional<float> _auraHideTime;
    bool _isSuppressedForJump = false;

    Tween _squishSequence;
    Handle<Node> _squishTarget;
    SkinPose _squishBase;
    float _wheelieAngle = 0.f;
};

} // namespace Corvel
