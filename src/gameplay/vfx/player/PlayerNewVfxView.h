#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/math/Vector.h"
#include "engine/scene/Template.h"
#include "gameplay/vfx/colors/ZoneTransitionModel.h"

#include <array>
#include <vector>

namespace Corvel {

class IPlayer;
class PlayerTrailView;
class PlayerVfxInstanceView;
class SkinView;

/// Owns a player's trail and effects, and decides when each shows. An effect is made when it is first wanted, and kept.
class PlayerNewVfxView final : public AsyncBehaviour {
public:
    static Ref<PlayerNewVfxView> Build(Node& parent);

    /// The feature's switch. While it is off, the player shows its plainer effects instead.
    bool IsVfxEnabled() const { return _isFeatureEnabled; }
    bool IsActive() const { return _isFeatureEnabled && _disabledKeys.empty(); }
    const Handle<PlayerTrailView>& GetPlayerTrailView() const { return _playerTrailView; }

    /// Nothing shows until the first `SetVfxEnabled`.
    void InitializeVfx(IPlayer& player);
    void RefreshVfxColors();
    void SetScaling(float scaleFactor);
    void SetStencilRef(int id);
    /// The effects are off while any key has them off.
    void SetVfxEnabled(bool isEnabled, const Object* key);
    void SubscribeToSkinVisibilityChange(IPlayer& player);

    // Moving through zones. The one entered last is the one that shows.
    void OnZoneEnter(const ZoneTransitionModel& transition);
    void OnZoneExit(const Handle<Object>& zoneKey);
    void SetPaused(bool isPaused);
    void SetMovingThroughZoneFxSuppressed(bool suppressed);

    /// 0, 1 and 2 are a small, a medium and a big capture; anything else is a tiny one.
    void PlayLoopVFX(int id);
    void PlaySpawn();
    void PlayRespawn(Vector3 origin);
    void PlayDeath(Color color, Color additiveColor);
    void PlayEnemyTrainSpeedboostVfx();
    void PlayEnemyTrainSpeedboostExpendChainVfx();

    void ResetVfx();
    void ResetForReuse(IPlayer& player);
    void ResetSkin();

private:
    enum class Fx {
        FriendlyZone,
        EnemyZone,
        SmallLoop,
        MediumLoop,
        BigLoop,
        TinyLoop,
        Spawn,
        Respawn,
        Speedboost,
        ExpendChain,
        Count
    };

    void OnDispose() override;

    /// Empty for an effect that this player does not have.
    Handle<PlayerVfxInstanceView> Effect(Fx kind);
    Ref<PlayerVfxInstanceView> Create(Fx kind);
    Handle<PlayerVfxInstanceView>& Existing(Fx kind) { return _effects[static_cast<std::size_t>(kind)]; }
    bool HasSpeedboost() const;
    void PlayAt(Fx kind, Vector2 position, float z);
    Task<> ExplodeAsync(Handle<SkinView> skin);
    void OnSkinVisibilityChanged(bool isVisible);
    void UpdateZoneEffects();

    Handle<Node> _newVfxParent;
    Handle<Node> _legacyVfxParent;
    Handle<PlayerTrailView> _playerTrailView;

    Handle<IPlayer> _player;
    std::array<Handle<PlayerVfxInstanceView>, static_cast<std::size_t>(Fx::Count)> _effects;
    std::vector<ZoneTransitionModel> _zoneTransitions;
    /// Only ever compared.
    std::vector<const Object*> _disabledKeys;
    float _currentScalingFactor = 1.f;
    bool _isFeatureEnabled = false;
    bool _closingZoneFxsEnabled = false;
    bool _isPaused = false;
    bool _isSkinVisible = true;
    bool _movingThroughZoneFxSuppressed = false;
};

} // namespace Corvel
