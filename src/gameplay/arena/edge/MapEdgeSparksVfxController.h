#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/IService.h"
#include "core/signals/GameMode.h"
#include "engine/animation/AnimationCurve.h"
#include "gameplay/arena/edge/ArenaWall.h"
#include "gameplay/arena/edge/EdgingAudio.h"
#include "gameplay/arena/edge/IceRailSettings.h"
#include "gameplay/arena/edge/RidingPose.h"

namespace Corvel {

class AbstractHapticController;
class EdgeSparks;
class GameManager;
class GenericPlayer;
class IPlayer;
class RideEffects;
enum class HapticGroups;

/// The arena's edge as the local player meets it. It gives the ride its settings and its wall for each match, and turns
/// contact and the ride's news into sparks, sound and vibration.
class MapEdgeSparksVfxController final : public AsyncBehaviour, public IService {
public:
    static Ref<MapEdgeSparksVfxController> Build(Node& parent);

    /// How much of an exit's boost is left, over 0..1. Without keys it falls evenly.
    AnimationCurve ExitCarryDecayCurve;

    void OnServiceInitialize() override;

    /// All off outside an offline match.
    const IceRailSettings& Settings() const { return _settings; }
    float EvaluateExitCarryDecay(float progress) const;

    bool HasWallGeometry() const { return _wall.has_value(); }
    const ArenaWall& Wall() const { return _wall.value(); }
    Vector2 ResolveInwardEdgeNormal(Vector2 position) const;

    /// The local player touches the wall, or did a moment ago.
    bool IsEdgeContactActive() const { return _isEdgeContactActive; }
    const EdgeSparks& Sparks() const { return *_sparks; }

    // From the local player's ride
    void NotifySlingshotReady();
    void NotifyTierChanged(int tier);
    void NotifySlingshotFired(int tier);
    void NotifySlingshotChargeLost();
    void NotifyPlayerReset();
    void CancelRidePresentation();

private:
    void OnLateUpdate() override;
    void OnDispose() override;

    void OnPlayerSpawn(const Handle<IPlayer>& player);
    void OnGameStarted(GameMode mode);
    void OnGameFinished(GameMode mode);

    bool IsArenaReady() const;
    void CacheWallGeometry();

    void UpdateRidingPose();
    /// Answers whether the contact has been fast and long enough for sparks.
    bool UpdateContact();
    void UpdateAudio();
    void UpdateCharacterTrail();
    void StopContactFeedback(bool playOffSound);
    void SetEdgeHaptic(bool isOn);
    void PlayHaptic(HapticGroups group) const;
    void SetChargedAnimationSuppressed(bool isSuppressed);

    Handle<EdgeSparks> _sparks;
    Handle<RideEffects> _effects;
    RidingPose _pose;
    EdgingAudio _audio;
    CachedService<GameManager> _gameManager;
    CachedService<AbstractHapticController> _hapticController;

    IceRailSettings _settings;
    std::optional<ArenaWall> _wall;
    Handle<GenericPlayer> _player;
    float _secondsSinceContact = Math::Infinity;
    float _contactSeconds = 0.f;
    bool _isEdgeContactActive = false;
    bool _isHapticPlaying = false;
    bool _isChargedAnimationSuppressed = false;
};

} // namespace Corvel
