#pragma once

#include "engine/scene/Component.h"
#include "gameplay/arena/mechanics/GameplayMechanicsLoadedVisuals.h"
#include "gameplay/arena/mechanics/pads/GameplayMechanicsVfxPool.h"
#include "gameplay/arena/mechanics/pads/MechanicState.h"

#include <vector>

namespace Corvel {

class ParticleSystem;

/// Carries out one mechanic for every player, with a state for each that has used it.
class MechanicRuntime : public Component {
public:
    MechanicRuntime(GameplayMechanicsLoadedVisuals visuals, Ref<GameplayMechanicsVfxPool> vfxPool);
    ~MechanicRuntime() override;

    /// Nobody who is dead, in the air or underground can use a pad.
    bool TryUse(Player& player, MechanicPadView& pad);
    void RestoreSkinPose(const Player& player) const;
    void CancelMatchEffects();
    /// The same, for good.
    void Teardown();

    // For the states.
    const GameplayMechanicsLoadedVisuals& Visuals() const { return _visuals; }
    GameplayMechanicsVfxPool& VfxPool() const { return *_vfxPool; }
    /// Only where it can be seen.
    void PlayBurst(const Ref<TemplateAsset>& burst, const Player& player, Vector2 position);

protected:
    virtual Ref<MechanicState> CreateState(Player& player) = 0;
    Handle<MechanicState> FindState(const Player& player) const;

private:
    void OnFixedStep() final { ForEachState(&MechanicState::FixedStep); }
    void OnUpdate() final;
    void OnLateUpdate() final { ForEachState(&MechanicState::LateUpdate); }
    void OnDestroy() final { Teardown(); }

    void ForEachState(void (MechanicState::*step)());

    GameplayMechanicsLoadedVisuals _visuals;
    Ref<GameplayMechanicsVfxPool> _vfxPool;
    std::vector<Ref<MechanicState>> _states;
    std::vector<Handle<ParticleSystem>> _rentedBursts;
    bool _tornDown = false;
};

} // namespace Corvel
