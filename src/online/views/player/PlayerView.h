/*
 * Declares the component that ties one match entity to the nodes, effects, name tag and minimap
 * mark that show it. Build makes the node tree, passes the parts in through Wire and then
 * SetEffects, and wakes the result. From then on the overridden view hooks drive it, while the
 * spawn, death and predicted-death handlers react to what the simulation reports. The parts made
 * by Build are held through handles, whereas the tag lease, the two tweens and the cancellation
 * source are members of the view itself.
 */
#pragma once

#include "core/services/CachedService.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"
#include "online/views/common/ViewHelpers.h"
#include "online/views/kit/EntityView.h"

#include <memory>
#include <string>

namespace Corvel {
class GameplayShadowView;
class MinimapController;
class PlayerHudLease;
class PlayerHudView;
class PlayerHudViewsPool;
class PlayerParticlesManager;
class SkinController;
class SkinModel;
} // namespace Corvel

namespace Corvel::Online {

class PlayerEdgeSparksVfxController;
class PlayerSlingshotVfxController;
class PlayerVfxController;
class SkinLoader;
class ViewStencilIdService;

/// How a player appears when its view starts.
enum class SpawnVisualsMode { Wait = 0, Animate = 1, Instant = 2 };

/// One player of the online match: its character, which drops in at the spawn and bursts at the death, its name tag,
/// its minimap mark, and the area around the local player that the session predicts. Deaths show early, from the
/// predicted frames, and are taken back when the verified frames disagree. The updater places the node; this only
/// moves the character within it.
class PlayerView final : public EntityViewComponent {
public:
    static constexpr float SpawnDropSeconds = 0.25f;
    static constexpr float SpawnPunchSeconds = 0.1f;
    static constexpr int SpawnPunchCount = 3;
    // The whole entrance: 0.25 s of drop plus three punches of 0.1 s gives 0.55 s. It is a
    // literal, so a change to the drop or the punches must be carried over here by hand.
    static constexpr float SpawnSequenceSeconds = 0.55f;
    static constexpr float ActivationLeadSeconds = 1.f;
    // Derived, unlike the sequence length: 1 + 0.55 = 1.55 s, and it follows a change to either
    // part.
    static constexpr float MinSpawnWindowSeconds = ActivationLeadSeconds + SpawnSequenceSeconds;
    static constexpr float SpawnLateToleranceSeconds = 0.15f;
    static constexpr float SpawnDropHeight = -15.f;

    // The constructor and destructor are defined in a source file because _hudLease is a
    // unique_ptr to a type that is merely declared here, and destroying it needs the full type.
    PlayerView();
    ~PlayerView() override;

    static Ref<PlayerView> Build(Node& parent);

    // Static, so the choice takes its inputs as arguments and can be made without a view or a
    // node.
    static SpawnVisualsMode ResolveSpawnVisuals(bool isActive, bool hasCountdown, float remainingSeconds);

    // Must run before the view is woken. Build passes the node that holds the character, not the
    // root that the updater moves.
    void Wire(Handle<Node> playerVisuals, Handle<GameplayShadowView> shadow, Handle<SkinLoader> skinLoader,
              float referenceOrthoSize);

    // Kept apart from Wire because Build creates these three controllers after the view. It too
    // has to come before the wake.
    void SetEffects(Handle<PlayerVfxController> vfx, Handle<PlayerEdgeSparksVfxController> edgeSparks,
                    Handle<PlayerSlingshotVfxController> slingshot);

    const PredictedDeathHelper& PredictedDeath() const { return _predictedDeath; }
    bool IsLocalViewTarget() const { return _isLocalViewTarget; }
    const std::string& HudName() const { return _hudName; }
    Color HudColor() const { return _hudColor; }
    /// The name tag rented now, or none.
    Handle<PlayerHudView> Hud() const;
    const Handle<SkinModel>& GetSkinModel() const { return _skinModel; }
    /// Whether a box around the point meets what the camera sees.
    bool IsOnScreen(Vector3 worldPosition) const;

    void OnActivate(const Simulation::Frame& frame) override;
    void OnUpdateView() override;
    void OnLateUpdateView() override;
    void OnDeactivate() override;

private:
    void OnDestroy() override;

    void InitializePlayerVisuals(bool animated);
    void ShowVisualsInstantly();
    void StartAnim();
    void TriggerDeathVisuals();
    void PlayDeathSquash();
    void KillDeathSquash();
    void UpdateSpawnDecision(const Simulation::Frame& verified);

    void OnPlayerSpawn(Simulation::Entity player);
    void OnPlayerDeath(Simulation::Entity player);
    void DeathPredicted(Simulation::Entity player);
    void OnTrailHit(Simulation::Entity trailPlayer, Vector3 position);
    void OnDuplicatedSkinFound(Simulation::Entity player, Simulation::Entity otherPlayer);

    // The name is taken by value so that the coroutine keeps its own copy. A reference could
    // dangle once the caller has returned and the task is still suspended.
    Task<> SetupHud(std::string name, Color color, CancellationToken token);
    void CleanHud();
    void TickHudLease();
    bool IsHudInFrustum() const;
    void OnHudRented(PlayerHudView& tag);
    void TryApplyHudRoll();
    void ReleaseHud();

    void RegisterOnMinimap();
    void DeregisterFromMinimap();
    void UpdateLocalViewTarget();
    void UpdatePlayerZoneShadowPriority();
    bool SetZoneShadowPriority(Simulation::Entity zoneEntity, bool hasPriority);
    void NotifyZoneSpawnStarted();
    void SetPredictionArea();
    void UpdateEdgeSparks();
    void StopEdgeEffects();
    Vector2 GetInwardEdgeNormal(const Simulation::Frame& frame) const;
    // The place of the entity's own node, so an offset given to the character during the drop does
    // not show up here.
    Vector3 Position() const { return Owner().Position(); }

    CachedService<SkinController> _skinController;
    CachedService<PlayerHudViewsPool> _playerHudViewsPool;
    CachedService<PlayerParticlesManager> _particlesManager;
    CachedService<MinimapController> _minimapController;
    CachedService<ViewStencilIdService> _stencilIds;

    // Starts inactive, and the skin is loaded beneath it, so a finished load does not by itself
    // put the character on the screen.
    Handle<Node> _playerVisuals;
    Handle<GameplayShadowView> _shadow;
    Handle<SkinLoader> _skinLoader;
    Handle<PlayerVfxController> _vfxController;
    Handle<PlayerEdgeSparksVfxController> _edgeSparksController;
    Handle<PlayerSlingshotVfxController> _slingshotVfxController;
    // Starts as a unit vector, so there is a usable direction before the first edge has been
    // found.
    Vector2 _lastInwardEdgeNormal{0.f, 1.f};
    // Stays 0 until Wire; Build passes 20.
    float _referenceOrthoSize = 0.f;

    std::unique_ptr<PlayerHudLease> _hudLease;
    std::string _hudName;
    Color _hudColor = Colors::White;
    bool _hudSuppressed = false;
    bool _isViewActive = false;
    Vector3 _camPositionOnDie{};
    bool _respawn = false;
    bool _isLocalViewTarget = false;
    bool _registeredAsLocal = false;
    bool _isRegisteredOnMinimap = false;
    bool _visualsInitialized = false;
    bool _hudRollResolved = false;
    Simulation::Entity _zoneWithShadowPriority;
    bool _applyAlternativeVisuals = false;
    PredictedDeathHelper _predictedDeath;
    bool _needResetVisualsAfterMisprediction = false;
    Handle<SkinModel> _skinModel;
    bool _isSpawnAnimPending = false;
    // Two separate tweens, so the squash at the death can be stopped without touching the
    // entrance.
    Tween _spawnSequence;
    Tween _deathSquashSequence;
    Color _miniMapColor = Colors::Magenta;
    CancellationSource _hudSetup;
};

} // namespace Corvel::Online
