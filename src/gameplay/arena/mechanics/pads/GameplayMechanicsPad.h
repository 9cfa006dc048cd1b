#pragma once

#include "core/services/CachedService.h"
#include "engine/object/Event.h"
#include "engine/tween/Tween.h"
#include "gameplay/match/spawning/Spawnable.h"
#include "utils/pooling/IPool.h"

#include <cstdint>

namespace Corvel {

class Collider;
class GameplayMechanicsController;
class MechanicPadView;

enum class GameplayMechanicsPadKind : std::uint8_t { SpeedBoost, JumpingRamp, Tunnel };

/// A speed pad, a ramp or a tunnel's mouth on the arena. It serves the first player to touch it, and leaves.
class GameplayMechanicsPad final : public Spawnable, public IPoolable {
public:
    /// An arrow points at the pads of a kind until the local player has used this many.
    static constexpr int ArrowActivationCount = 10;

    struct Parts {
        Handle<MechanicPadView> View;
        Handle<Collider> Trigger;
        /// What swells and shrinks away. The effects of its use lie outside it, and play on.
        Handle<Node> Visuals;
        Handle<Node> NavigateArrow;
    };

    GameplayMechanicsPad(GameplayMechanicsPadKind kind, Parts parts) : _kind(kind), _parts(std::move(parts)) {}

    static Event<GameplayMechanicsPadKind>& LocalUseRecorded();

    GameplayMechanicsPadKind Kind() const { return _kind; }
    MechanicPadView& View() const { return *_parts.View; }
    float SpacingRadius() const { return _spacingRadius; }

    void OnSpawn(Vector3 position) override;
    void AnimatedDespawn() override { Leave(/*wasUsed=*/false); }
    void ReleaseInstance() override;
    void CleanUp() override;

private:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnTouched(const Handle<Collider>& other);
    void Leave(bool wasUsed);
    void RecordLocalUse() const;
    void RefreshArrow();

    GameplayMechanicsPadKind _kind;
    Parts _parts;
    float _spacingRadius = 8.f;
    CachedService<GameplayMechanicsController> _mechanics;
    Tween _despawnTween;
    bool _consumed = false;
};

} // namespace Corvel
