#pragma once

#include "core/async/VandorBehaviour.h"
#include "core/services/CachedService.h"
#include "engine/animation/SpringChain.h"
#include "engine/object/Event.h"
#include "engine/tween/Tween.h"
#include "skins/view/BlinkSettings.h"
#include "skins/view/SkinLODController.h"
#include "skins/view/SkinVfxType.h"

#include <optional>

namespace Corvel {

class Animator;
class CameraFacing;
class CharacterAnimatorController;
class CharacterMeshes;
class Frustum;
class ParticleSystem;
class PremiumSkinVfxHelper;
class PropertyId;
class RealGameplayShadowsController;
class UniqueCharacterVfxRoot;
class UniqueCharacterVfxSource;

/// Which of a screen's own animations keep playing around a character that celebrates.
enum class RootAnimatorSync { None = 0, KeepRootAnimator = 1, KeepCelebration = 2, KeepBoth = 3 };

/// A node's place within its parent.
struct SkinPose {
    Vector3 LocalPosition{0.f};
    Quaternion LocalRotation{};
    Vector3 LocalScale{1.f};
};

struct ProjectedShadowRest {
    float Scale = 1.f;
    float Opacity = 1.f;
};

/// A character, wherever one is shown. It stands on its node's z = 0, rises toward -z and faces +y; it is about 1.4
/// wide and 2 tall. On a screen, give it `UprightRotation`.
class SkinView final : public VandorBehaviour {
public:
    using Renderers = std::vector<Handle<MeshRenderer>>;

    static constexpr int UiRenderQueue = 3000;

    Event<bool> OnSkinVisibilityChanged;
    Event<Handle<UniqueCharacterVfxRoot>> UniqueVfxSpawned;

    static Ref<SkinView> Build(Node& parent, const Ref<CharacterMeshes>& meshes);
    /// Stands a character up along +y, with its face to a camera that looks along +z.
    static Quaternion UprightRotation();

    SkinLODType CurrentSkinLODType() const;
    Handle<MeshRenderer> SkinRenderer() const;
    /// The character's own body, at each level of detail that is left.
    const Renderers& AllSkinnedMeshRenderers() const;
    /// Whatever else hangs under it.
    Renderers AllMeshRenderers() const;
    /// The node that hops and squashes; empty at the lowest level of detail.
    Handle<Node> SoftbodySkinTransform() const;
    Node& MechanicSkinTransform() const;
    /// Rides on the head, with -z up and +y forward, as the view itself.
    const Handle<Node>& CrownContainer() const { return _crownContainer; }
    const Handle<PremiumSkinVfxHelper>& SkinVFXHelper() const { return _skinVfxHelper; }
    float ZoneVFXScaleFactor() const { return _zoneVFXScaleFactor; }
    bool IsSkinVisible() const { return _isSkinVisible; }

    bool IsInGameplay() const { return _isInGameplay; }
    /// In a match the character runs, and faces the camera.
    void SetIsInGameplay(bool isInGameplay);
    /// Keeps the face toward the main camera, however the view is turned in the arena's plane, and enlarges it a
    /// little.
    void SetFacesCamera(bool facesCamera);

    // Level of detail and soft body
    /// The first call destroys the other levels, so a later one may only repeat it.
    void SetSkinLOD(SkinLODType skinLODType, bool setupSkinVfx = true, bool forceDefaultContext = false,
                    std::optional<float> shadowWorldFloor = {}, std::optional<bool> castProjectedShadow = {});
    void SetSoftbodyEnabled(bool isEnabled);
    /// Out of view, the character is not drawn at all.
    void SetSoftbodyInView(bool isInView);
    void UpdateIsInView(const Frustum& frustum);
    void RebuildSoftbody();

    // Effects
    /// Unless it is forced, the context follows from the current screen.
    void UpdateSkinVfx(int sortingOrder = 0, bool forceContext = false, SkinVfxType context = SkinVfxType::Default);
    void SetSkinVfxVisible(bool visible);
    void SetCharacterCosmeticVFXEnabled(bool isEnabled);
    const std::vector<Handle<ParticleSystem>>& GetCosmeticVFX() const { return _cosmeticVFX; }
    void InstallUniqueVfx(const Handle<UniqueCharacterVfxRoot>& root);

    // Materials
    void SetRenderQueue(int renderQueue);
    void SetUiSortingOrder(int sortingOrder);
    /// Draws the character among the graphics of a canvas.
    void ApplyUIRenderQueue(int sortingOrder);
    void ReplaceMaterial(const Ref<Material>& from, const Ref<Material>& to);

    // The pose that the arena's mechanics return it to
    void CaptureRestPose();
    void EnsureRestPose();
    Vector3 RestLocalScale();
    /// Only the view's own node and its soft body have one.
    std::optional<SkinPose> TryGetRestPose(const Handle<Node>& target);
    /// The rest pose, or else the present one.
    SkinPose GetRestPose(const Handle<Node>& target);
    void RestoreRestPose();

    // Animation
    /// Answers no tween for a forced flash.
    Tween Blink(const BlinkSettings& settings);
    void StopBlink();
    void SetBlinkIntensityAll(float intensity);
    void SetCharacterAnimatorEnabled(bool isEnabled);
    /// False when it cannot celebrate.
    bool PlayCelebration();
    int DefaultIdleState() const;
    void PlayExplodeAnimation(CancellationToken token = {});
    void ResetSkinSize();
    bool HasCustomPowerTriggerAnimation() const;
    void PlayPowerTriggerAnimation();
    void StopPowerTriggerAnimation();
    void ResumePowerTriggerAnimation();

    // Projected shadow
    void SetProjectedShadowVisible(bool visible);
    std::optional<ProjectedShadowRest> TryGetProjectedShadowRest() const;
    float GetProjectedShadowWalkScale() const;
    void SetProjectedShadowValues(float scale, float opacity);
    void SetProjectedShadowHeightScale(float heightScale);
    void SetProjectedShadowOnZones(bool onZones);
    void RestoreProjectedShadowFromJump(float opacity);

private:
    struct RestPose {
        Handle<Node> Target;
        SkinPose Pose;
    };

    void OnWake() override;
    void OnDestroy() override;

    void ApplySoftbodyState();
    void StripToLowDetail();
    void DisableSkinVfx();
    Renderers EveryRenderer() const;
    void SetBodyFloat(PropertyId property, float value);
    /// Null unless the character casts one.
    RealGameplayShadowsController* Shadows() const;

    Handle<SkinLODController> _skinLODController;
    Handle<SpringChain> _softbodySkin;
    Handle<CameraFacing> _facing;
    Handle<Node> _crownContainer;
    Handle<CharacterAnimatorController> _characterAnimatorController;
    Handle<PremiumSkinVfxHelper> _skinVfxHelper;
    Handle<UniqueCharacterVfxSource> _uniqueVfx;
    std::vector<Handle<ParticleSystem>> _cosmeticVFX;
    float _zoneVFXScaleFactor = 1.f;
    RootAnimatorSync _rootAnimatorSync = RootAnimatorSync::KeepBoth;
    std::optional<SpringSettings> _gameplaySpring;

    CachedService<RealGameplayShadowsController> _shadowsController;
    Handle<Animator> _rootAnimator;
    Handle<UniqueCharacterVfxRoot> _uniqueVfxRoot;
    mutable Renderers _allSkinnedMeshRenderers;
    /// The copies that this view made, and may change.
    std::vector<Ref<Material>> _allMaterials;
    std::optional<int> _uiSortingOrder;
    RestPose _rootRest;
    RestPose _softbodyRest;
    Tween _flashAnim;
    std::optional<Vector3> _cachedScale;
    float _shadowWorldFloor = 0.f;
    bool _castProjectedShadow = false;
    bool _isSoftbodyEnabled = false;
    bool _isSoftbodyInView = true;
    bool _isSkinVisible = true;
    bool _skinVfxSuppressed = false;
    bool _isInGameplay = false;
};

} // namespace Corvel
