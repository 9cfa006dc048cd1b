#pragma once

#include "core/assets/AssetLoadExtensions.h"
#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "economy/CurrencyAmount.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/render/PropertyBlock.h"
#include "engine/tween/Tween.h"
#include "meta/chapters/scene/SceneElement.h"
#include "ui/framework/UIRenderSuspender.h"

#include <vector>

namespace Corvel {

class Camera;
class ChaptersController;
class CompositionMetadata;
class Material;
class MeshRenderer;
class ParticleSystem;
class PropMetadata;
class ScreenLayoutService;
class ShadowsExtendedController;
class SkinView;
class SkinViewConfig;
class Sprite;
class TemplateAsset;

/// The chapter's scene, drawn by a camera of its own behind the home screen in the chapter mode and behind the
/// chapter's level end: a road running away into the distance, where the rewards of the season's levels stand, lined
/// with props level by level. The player's level sets how far along the road the camera stands, and only what lies a
/// little ahead of it is loaded and shown. Once the stadium is reached and nothing is left to claim, the stadium's
/// backdrop takes the road's place.
class ChapterBackgroundController final : public AsyncBehaviour, public IService {
public:
    enum class BackgroundState { None = 0, Path = 1, Stadium = 2 };

    static constexpr float PathDepthPerLevel = 10.f;
    static constexpr float UnloadDepth = 0.5f;
    static constexpr float SpawnDepth = 19.9f;
    static constexpr float LoadDepth = 32.f;
    static constexpr float SlopeStart = 14.5f;
    static constexpr float SlopeRadius = 108.f;
    static constexpr float SlopeMaxAngle = 30.f;
    static constexpr float GroundSpeed = -0.05f;
    static constexpr PropertyId DepthTintLowZ{"_DepthTintLowZ"};
    static constexpr PropertyId CausticsTex{"_CausticsTex_ST"};

    ChapterBackgroundController();

    static Ref<ChapterBackgroundController> Build(Node& parent);
    /// The prop models and the stadium's backdrop, by key.
    static void RegisterAssets();

    void OnServiceInitialize() override;

    bool IsCameraEnabled() const;
    void EnsureInitialized();
    void SetCameraEnabled(bool enabled);
    void SetCameraDepth(float depth);
    void SetLevel(int level);
    void ScrollToLevel(int newLevel, float duration, AnimationCurve easing);
    void ScrollToStadium(float duration);
    void HideAllBeforeLevel(int levelIdx);
    void ResetElementsToUnspawned();
    void MarkDirty() { _dirty = true; }
    void SuspendIfVisible();
    void SuspendRendering();
    void ResumeRendering();
    void PlayFinishParticles();
    static float RewardDepthForLevel(int level) { return PathDepthPerLevel * static_cast<float>(level); }

    // The ground's geometry, by the depth from the camera's place on the road.
    static float RadAngle(float z);
    static float Slope(float depth);
    static Vector3 SlopeNormal(float depth);

    // What the elements call while they load.
    Node& InstantiateEcoElement(Vector2 position, float baseElevation);
    static Ref<Sprite> LoadEcoSprite(CurrencyAmount ecoTap);
    Node& InstantiateProp(const TemplateAsset& propPrefab, const PropMetadata& metadata);
    SkinView& InstantiateCharacterElement(const SkinViewConfig& config);
    void ApplyCharacterShadow(const Handle<MeshRenderer>& renderer);
    void UpdateShadowPlane(const Handle<MeshRenderer>& renderer, const Handle<Node>& root, float depth);
    const Ref<Material>& NoTintMaterial() const { return _noTintMaterial; }
    const Ref<Material>& NoTintSpriteMaterial() const { return _noTintSpriteMaterial; }

    BackgroundState LoadedState() const { return _loadedState; }
    float ScrollPosition() const { return _scrollPosition; }
    bool IsRenderingSuspended() const { return _renderingSuspended; }
    const std::vector<Ref<SceneElement>>& Elements() const { return _dynamicElements; }
    const Handle<Camera>& GetCamera() const { return _backgroundCamera; }

    /// The width over the height of the screen, from which wide screens move the props back.
    void AdjustForTablets();

private:
    void OnWake() override;
    void OnLateUpdate() override;
    void OnDispose() override;

    void InitializePath();
    Task<> InitializeStadium();
    void LoadPropsMetadata();
    void ClearElements();
    void InitializeRenderSuspenders();
    void UpdateElement(SceneElement& element);
    void AdvanceStatus(SceneElement& element, float depth);
    void Place(SceneElement& element, float depth);
    const CompositionMetadata* CompositionForLevel(int level) const;

    Handle<Node> _pathRoot;
    Handle<Node> _innerStadiumRoot;
    Handle<Node> _rewardsLayer;
    Handle<Node> _propsLayer;
    Ref<Material> _groundMaterial;
    Handle<Camera> _backgroundCamera;
    Handle<Node> _horizonStadiumImage;
    Handle<ParticleSystem> _finishParticles;
    Handle<Node> _stadiumBackgroundContainer;
    std::vector<Handle<Node>> _stadiumBackdrop;
    AssetReference _stadiumBackgroundPrefab;
    Ref<Material> _noTintMaterial;
    Ref<Material> _noTintSpriteMaterial;
    Ref<Material> _ecoMaterial;
    std::vector<Handle<CompositionMetadata>> _earlyEnvironments;
    std::vector<Handle<CompositionMetadata>> _lateEnvironments;

    CachedService<ChaptersController> _chaptersController;
    CachedService<ShadowsExtendedController> _shadowsExtendedController;
    CachedService<ScreenLayoutService> _screenLayoutService;
    float _scrollPosition = 0.f;
    Handle<Node> _stadiumBackground;
    AssetHandle<TemplateAsset> _stadiumBackgroundHandle;
    std::vector<Ref<SceneElement>> _dynamicElements;
    UIRenderSuspender _pathRenderSuspender;
    UIRenderSuspender _stadiumRenderSuspender;
    BackgroundState _loadedState = BackgroundState::None;
    bool _dirty = false;
    bool _renderingSuspended = false;
    bool _cameraEnabledBeforeSuspend = false;
    float _noTintThreshold = 0.f;
    bool _useExtendedShadows = false;
    Vector3 _defaultPropsLayerPosition{0.f};
    Tween _scrollTween;
    Tween _horizonTween;
};

} // namespace Corvel
