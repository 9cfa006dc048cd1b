#pragma once

#include "appservices/haptics/HapticGroups.h"
#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "engine/math/Color.h"
#include "gameplay/match/player/IPlayer.h"

#include <memory>

namespace Corvel {

class AbstractHapticController;
class Animator;
class BehaviorTree;
class CharacterController;
class CircleCollider;
class FollowTarget;
class GameplayShadowView;
class MeshRenderer;
class MinimapController;
class PaintParticlesManager;
class PhysicsBody;
class PlayerHudLease;
class PlayerHudView;
class PlayerTrailView;
class Tween;
class ZoneBase;
struct ZoneVfxColors;

/// What the characters of every offline mode share: a profile, a skin, a name tag, the points of a trail, and the way
/// they appear, hide and leave.
class PlayerBase : public AsyncBehaviour, public IPlayer {
public:
    static constexpr float HitCircleRadius = 1.f;

    PlayerBase();
    ~PlayerBase() override;

    /// A name tag was rented or given back.
    Event<> HudViewChanged;
    /// Where the spawn animation puts the player, and at which Euler angles.
    Vector3 StartPosition{};
    Vector3 StartRotation{};
    /// The trail has touched the arena's border since the last loop.
    bool AtEdgeSinceLastLoop = false;

    virtual void Init(Ref<WorldV3PlayerModel> profileModel, Ref<SkinModel> skinModel,
                      AssetLease<SkinViewConfig> skinLease, std::string outfitId, int initialSizeLevel);
    virtual void BeginBotLease();
    virtual void EndBotLease(bool clearExternalDelegates);
    void Destruct();

    // Who it is
    int OwnerID() const { return _ownerId; }
    int ID() const override { return _ownerId; }
    const std::string& Name() const final;
    Node& Transform() const final { return Owner(); }
    bool IsLocalPlayer() const final;
    bool IsAI() const { return !IsLocalPlayer(); }
    const Ref<WorldV3PlayerModel>& PlayerModel() const { return _playerModel; }
    const std::string& PlayerName() const;
    /// Seconds of game time since it was set up or leased.
    float Lifetime() const;

    // Its state
    bool IsStarted() const final { return _isStarted; }
    bool IsFinished() const final { return _isFinished; }
    bool IsDead() const final { return _isDead; }
    bool IsJumping() const final { return _isJumping; }
    bool IsPumping() const final { return _isPumping; }
    /// `Destruct` was called; the object itself lasts to the end of the frame.
    bool IsDestructed() const { return _isDestructed; }
    bool IsInvincible() const { return _isInvincible; }
    bool IsInvincibleSilent() const { return _isInvincibleSilent; }
    bool IsInvisibilityShown() const { return _isInvincible && !_isInvincibleSilent; }
    /// The local player touches the arena's wall.
    bool IsAtEdge() const { return _isAtEdge; }
    bool IsEnemyTrainSpeedboostEnabled() const override { return false; }
    float CurrentScale() const final { return _currentScale; }
    float AvgZoneGain() const { return _avgZoneGain; }
    float LastZoneOwned() const { return _lastZoneOwned; }
    int PumpUsed() const { return _pumpUsed; }
    void StartSpawning();
    void FinishSpawning();
    void FinishGame();
    void SetFinished() final { _isFinished = true; }
    void Die(const DeathOptions& death) override;

    // Its body
    Vector3 Position() const;
    Vector2 Position2D() const;
    virtual Vector2 CurrentVelocity() const;
    Handle<PlayerSpeedModel> SpeedModel() const final;
    int ViscosityEffectId() const final { return _viscosityEffectId; }
    void SetViscosityEffectId(int id) final { _viscosityEffectId = id; }
    const Handle<PhysicsBody>& RigidBody() const { return _rigidBody; }
    const Handle<BehaviorTree>& GetBehaviorTree() const { return _behaviorTree; }
    const Handle<CharacterController>& GetCharacterController() const { return _characterController; }
    std::span<const Handle<Collider>> GetAllColliders() final;
    void ClearColliderCache() { _cachedColliders.clear(); }
    virtual void ResetIceRailRide() {}

    // Its trail
    const std::vector<Vector2>& Points() const final { return _points; }
    /// The right-hand edge: one point for each of `Points`.
    const std::vector<Vector2>& ReturnPoints() const { return _returnPoints; }
    /// For the mechanics that rewrite a trail. Keep the two of one length.
    std::vector<Vector2>& EditPoints() { return _points; }
    std::vector<Vector2>& EditReturnPoints() { return _returnPoints; }
    /// Kept by the team battle's players only.
    const std::vector<Vector2>& TrailColliderPoints() const { return _trailColliderPoints; }
    /// The trail points that may be hit. Only the players of the default mode have them.
    virtual PointSpan SafeTrailColliderPoints() const { return {}; }
    /// From the centre line to an edge.
    float TrailThickness() const;
    float TrailMaskLength() const { return _trailMaskLength; }
    void SetTrailMaskLength(float length) final { _trailMaskLength = length; }
    const Handle<Node>& ReturnTracker() const { return _returnTracker; }
    void AddCurrentPositionToTrail();
    void CheckLastTrailPointsEdgeProximity();
    void ClearTrailPoints();

    // Its looks
    Handle<SkinModel> GetSkinModel() const final;
    const std::string& OutfitId() const { return _outfitId; }
    Handle<SkinView> GetSkinView() const final { return _skinView; }
    Ref<SkinViewConfig> GetSkinViewConfig() const;
    AssetLease<SkinViewConfig> ShareSkinLease() const final;
    const Handle<Node>& SkinContainer() const { return _skinContainer; }
    const Handle<Animator>& SkinAnimator() const { return _skinAnimator; }
    const Handle<GameplayShadowView>& Shadow() const { return _shadow; }
    Handle<PlayerNewVfxView> NewVfxView() const final { return _newVfxView; }
    Handle<PlayerTrailView> GetPlayerTrailView() const;
    /// Empty while the player is off the screen.
    const Handle<PlayerHudView>& GetPlayerHudView() const { return _playerHudView; }
    Handle<PlayerPooledContainer> UIContainer() const final;
    virtual Color GetHudColor() const = 0;
    virtual Color GetZoneColor() const = 0;
    virtual ZoneVfxColors GetZoneVfxColor() const = 0;
    void SetHidden(bool hideCrown, bool hideName, bool hideEnemyTrain) override;
    void SetVisible() override;
    void SetPlayerNameVisible(bool isVisible);
    void PlayCutTrailVfx(Vector3 position, Color trailColor, Color additiveTrailColor);
    void PlayPumpTowerParticles(float radius);
    void PlaySpawnVfx();
    void PlayRespawnVfx(Vector3 origin);

    // What it earns
    void AddXpGained(int amount) final;
    virtual void RedeemGameplayCurrencies();
    virtual void DiscardGameplayCurrencies() { _xpGained = 0; }

protected:
    /// The size and the local height at which a spawned body comes to rest.
    struct SpawnPose {
        float Scale;
        float Z;
    };

    void OnWake() override;
    void OnDispose() override;
    virtual void ReleaseShellResources();

    virtual bool ShowShadowOnInit() const { return true; }
    virtual bool IsPaintParticlesEnabled() const;
    virtual Color GetPaintParticlesColor() const { return GetZoneColor(); }
    /// The share of the arena that an area makes, or -1 where that has no meaning.
    virtual float GetCapturedPercent01(float /*area*/) const { return -1.f; }
    virtual bool PointNearPlaygroundBorder(Vector2 point, float trailThickness) const = 0;
    virtual void OnInvincibilityChanged(bool invincible, bool silent);
    virtual void SetupSkinModel(Ref<SkinModel> skinModel, std::string outfitId);
    virtual void SetupSkinView(AssetLease<SkinViewConfig> skinLease);
    virtual void SetupVfx();
    virtual void SetupHud();
    virtual SpawnPose GetSpawnScaleAndZ() const = 0;
    /// A trail that would begin off the zone at that position begins on the rim nearest to it: a zone can lose the
    /// ground under its player, who then leaves it without crossing its outline, and a loop whose trail starts off the
    /// zone does not find where it left.
    void StartTrailOnRim(const ZoneBase& zone, Vector2 position);
    virtual void OnSpawnAnimationComplete(bool /*isRespawn*/) {}
    virtual void SetSpawnGroundShadow(bool /*show*/, Vector3 /*position*/) {}
    virtual void RevealTrainAfterSpawn();

    /// Ends with the player started, visible and followed by the camera.
    Task<> PlaySpawnAnimation(bool isRespawn, CancellationToken token);
    /// Adds the drop to the ground and the squash that follows it.
    void AppendLanding(const Tween& sequence, SpawnPose pose, float dropSeconds);
    void PlaceAtStart();
    void HoldCameraOnPlayer() const;
    static Handle<FollowTarget> CameraRig();

    void TickHudLease();
    void RemoveSkin();
    virtual void StopBody();
    void PlayDestroyVfx(Color color, Color additiveColor);
    void InitPaintParticles();
    void PlayHaptics(HapticGroups group, LegacyHapticGroups legacy = LegacyHapticGroups::None,
                     int deferFrames = 0) const;
    void PlayZoneParticles(const Handle<MeshRenderer>& surface, float delay, int pointCount, float capturedPercent01);

    /// The circles that keep a head inside the walls and that cut trails.
    struct HeadColliders {
        Handle<CircleCollider> Wall;
        Handle<CircleCollider> Kill;
    };

    // For the templates of every mode: the skin's place and its animator, the shadow, the effects and the paint
    // particles; then the path search and the trail's right edge; last the body and its head.
    void BuildLooks(Node& root);
    void BuildBrainParts(Node& root);
    HeadColliders BuildHead(Node& root, float headRadius, float killRadius);

    // Wired by the template.
    Handle<PhysicsBody> _rigidBody;
    Handle<CircleCollider> _mainCollider;
    Handle<Node> _skinContainer;
    Handle<Animator> _skinAnimator;
    Handle<GameplayShadowView> _shadow;
    Handle<Node> _returnTracker;
    Handle<BehaviorTree> _behaviorTree;
    Handle<PlayerNewVfxView> _newVfxView;
    Handle<PaintParticlesManager> _paintParticlesManager;

    CachedService<MinimapController> _minimapController;
    CachedService<AbstractHapticController> _hapticController;

    Ref<PlayerSpeedModel> _speedModel;
    Handle<SkinView> _skinView;
    Handle<CharacterController> _characterController;
    std::vector<Vector2> _points;
    std::vector<Vector2> _returnPoints;
    std::vector<Vector2> _trailColliderPoints;
    int _ownerId = 0;
    float _currentScale = 1.f;
    float _avgZoneGain = 0.f;
    float _lastZoneOwned = 0.f;
    bool _isDead = false;
    bool _isJumping = false;
    bool _isAtEdge = false;

private:
    void ResetLifeState();
    void ResetMatchTallies();
    void AddMinimapIconsToRenderer();
    void SetupInvincibilityMode();
    void OnCollisionEnter(const Handle<Collider>& other);
    void OnCollisionExit(const Handle<Collider>& other);
    void OnHudRented(const Handle<PlayerHudView>& hud);
    void OnHudReleased();
    void ApplyHudPresentation(PlayerHudView& hud) const;
    void PlaySpawnSound() const;
    bool HasPaintParticles() const { return _paintParticlesManager && IsPaintParticlesEnabled(); }

    Task<> AnimateSpawn(bool isRespawn, SpawnPose pose, CancellationToken token);
    Tween BuildFirstSpawnSequence(SpawnPose pose);
    Tween BuildRespawnSequence(SpawnPose pose);
    void CompleteSpawn(bool isRespawn);
    void CompleteRespawn();

    Ref<WorldV3PlayerModel> _playerModel;
    Ref<SkinModel> _skinModel;
    std::string _outfitId;
    std::unique_ptr<AssetLease<SkinViewConfig>> _skinLease;
    std::unique_ptr<PlayerHudLease> _hudLease;
    Handle<PlayerHudView> _playerHudView;
    std::vector<Handle<Collider>> _cachedColliders;
    float _initTime = 0.f;
    float _trailMaskLength = 1.f;
    int _viscosityEffectId = -1;
    int _xpGained = 0;
    int _pumpUsed = 0;
    bool _hudPresented = true;
    bool _suppressEnemyTrainReveal = false;
    bool _isStarted = false;
    bool _isFinished = false;
    bool _isPumping = false;
    bool _isDestructed = false;
    bool _isInvincible = false;
    bool _isInvincibleSilent = false;
};

} // namespace Corvel
