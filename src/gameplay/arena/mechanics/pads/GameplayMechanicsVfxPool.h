#pragma once

#include "engine/scene/Node.h"
#include "gameplay/arena/mechanics/pads/GameplayMechanicsPool.h"

namespace Corvel {

/// The bursts, ribbons, markers and auras of the mechanics.
class GameplayMechanicsVfxPool final : public GameplayMechanicsPool {
public:
    static constexpr int PlayerFollowPrewarm = 8;
    static constexpr int WorldBurstPrewarm = 2;
    static constexpr int LandTargetPrewarm = 4;
    static constexpr int RibbonPrewarm = 4;

    using GameplayMechanicsPool::GameplayMechanicsPool;

    /// Shows an instance at `localPosition` under `parent`. Empty when there is no template, or it has no `T`.
    template <class T>
    Handle<T> Get(const Ref<TemplateAsset>& source, Node& parent, Vector3 localPosition = {}) {
        const Handle<Node> instance = Take(source, parent);
        const Handle<T> effect = instance ? instance->Get<T>() : nullptr;
        if (!effect) {
            Return(instance);
            return nullptr;
        }
        instance->SetLocalPosition(localPosition);
        instance->SetActive(true);
        return effect;
    }

    /// Takes the effect back, if there is one, and empties the handle.
    template <class T>
    void Release(Handle<T>& effect) {
        if (effect) {
            Return(effect->Owner());
        }
        effect.Reset();
    }
};

} // namespace Corvel
