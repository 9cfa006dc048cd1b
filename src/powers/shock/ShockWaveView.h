#pragma once

#include "core/async/VandorBehaviour.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "gameplay/match/player/DeathReason.h"

#include <vector>

namespace Corvel {

class IPlayer;
class PlayerBase;
class PlayerVfxInstanceView;
class PowerKillerCollider;
class VfxSortingLayerController;

/// A ring that grows from a point to its radius, kills the opponents that it touches on the way, and then cuts its
/// whole disc out of every other player's zone. Once started it runs to its end by itself.
class ShockWaveView final : public VandorBehaviour {
public:
    /// A ring of sparks in the owner's colour.
    static Ref<ShockWaveView> Build(Node& parent);
    /// A ring of flame and embers, the same whoever owns it.
    static Ref<ShockWaveView> BuildBurning(Node& parent);

    void Setup(Handle<IPlayer> owner, float targetRadius, float duration, bool killByTrail, DeathReason deathReason,
               bool adaptSimulationSpeed);
    void Activate(Vector3 origin);
    /// Hides the aftermath, for a wave that is used for a while.
    void Deactivate();
    void CutZone();
    /// Cuts a disc out of every zone but the owner's, sparing the shielded areas of other owners.
    static void CutCircleFromOthers(PlayerBase& owner, Vector3 position, float radius, std::vector<Vector2>& buffer);

    bool IsRunning() const { return _sequence.IsPlaying(); }
    float CurrentRadius() const;
    const Handle<PowerKillerCollider>& Killer() const { return _powerKillerCollider; }

private:
    static Ref<ShockWaveView> BuildLook(Node& parent, bool burning);
    void SetKillerShown(bool shown) const;
    void PlayAnimated();
    void ResolveAtOnce();

    Handle<PowerKillerCollider> _powerKillerCollider;
    Handle<Node> _container;
    Handle<PlayerVfxInstanceView> _shockWaveEffect;
    Handle<VfxSortingLayerController> _sortingLayerController;
    Handle<Node> _aftermathContainer;
    float _aftermathOpenDuration = 0.f;
    Ease _aftermathOpenEase = Ease::OutQuad;
    Handle<IPlayer> _owner;
    float _targetRadius = 0.f;
    float _duration = 0.f;
    Tween _sequence;
    std::vector<Vector2> _shockWavePointsBuffer;
};

} // namespace Corvel
