#pragma once

#include "engine/math/Quaternion.h"
#include "engine/scene/Component.h"
#include "utils/pooling/IPool.h"

#include <optional>

namespace Corvel {

class Animator;
class MeshRenderer;
class ParticleSystem;

/// A leader's crown: gold, or silver or bronze for the next two. It stands on its node's z = 0 and rises toward -z.
class CrownView final : public Component, public IPoolable {
public:
    static constexpr int RankCount = 3;

    static Ref<CrownView> Build(Node& parent);
    static bool IsRanked(int rank) { return rank >= 0 && rank < RankCount; }

    bool IsShown() const { return _isShown; }
    /// A crown without a rank is gold.
    void SetShown(bool isShown, bool instant, int crownRank);
    void SetCrownFXAllowed(bool allowed);
    /// Keeps the place that `slot` has on `hopTarget` when that is at rest, until `RestoreFromHop`.
    void AttachToHop(Node& hopTarget, const Node& slot, Vector3 hopRestLocal, Quaternion hopRestLocalRotation);
    void RestoreFromHop();
    void CleanUp() override;

private:
    struct HopFollow {
        Handle<Node> Target;
        /// The crown's pose in the target's space.
        Vector3 Position;
        Quaternion Rotation;
        /// Its own local pose before.
        Vector3 SlotPosition;
        Quaternion SlotRotation;
    };

    void OnEnable() override;
    void OnLateUpdate() override;

    void ShowRank(int rank);
    void ApplyAnimatorShownState(bool instant);
    void ApplyZoneReflection();
    void StopBursts();
    void RefreshIdleFx();

    Handle<Animator> _animator;
    Handle<MeshRenderer> _renderer;
    Handle<ParticleSystem> _appearanceFx;
    Handle<ParticleSystem> _disappearanceFx;
    Handle<ParticleSystem> _idleFx;
    std::optional<HopFollow> _hop;
    int _crownRank = -1;
    bool _isShown = false;
    bool _fxAllowed = true;
    bool _isReflectionApplied = false;
};

} // namespace Corvel
