/*
 * Moves a road of props and rewards past the background camera as the level rises, and swaps it
 * for a stadium at the end. Building fills one list of scene elements with fixed depths; scrolling
 * only changes the scroll position and sets the dirty flag. The late update then subtracts the
 * scroll from each element's depth to choose its load state, its place on the curved ground, its
 * shadow and its tint. EnsureInitialized picks road or stadium and does nothing when that one is
 * already loaded, so many entry points call it first. Suspension turns the camera off and
 * remembers the state to return to.
 */
#include "meta/chapters/scene/ChapterBackgroundController.h"

#include "core/screen/ScreenLayoutService.h"
#include "economy/display/CurrencySpriteHelper.h"
#include "engine/art/Art.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/math/Scalar.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "gameplay/vfx/shadows/ShadowsExtendedController.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/chapters/scene/EcoRewardElement.h"
#include "meta/chapters/scene/PropElement.h"
#include "meta/chapters/scene/PropMetadata.h"
#include "meta/chapters/scene/SkinRewardElement.h"
#include "skins/view/SkinView.h"
#include "skins/view/SkinViewConfig.h"

#include <glm/trigonometric.hpp>

#include <array>
#include <cmath>

namespace Corvel {

namespace {

/// 9:16 and narrower keep the props where they were placed.
constexpr float NarrowAspect = 0.5625f;
// The shift of the props reaches its full size at this aspect; wider screens get no more.
constexpr float WideAspect = 0.75f;
constexpr float WidePropsDepth = -1.5f;

} // namespace

ChapterBackgroundController::ChapterBackgroundController() = default;

// Geometry

float ChapterBackgroundController::RadAngle(float z) {
    // Depth past the start of the slope is read as degrees, one unit to one degree. The clamp
    // stops the bend at SlopeMaxAngle.
    return glm::radians(std::clamp(z, 0.f, SlopeMaxAngle));
}

// Ground height at a depth: flat up to SlopeStart, then falling along an arc. At 60 units past the
// start, if SlopeMaxAngle allows that much, the cosine is 0.5 and the ground lies half of
// SlopeRadius lower. Past the largest angle the height stays constant.
float ChapterBackgroundController::Slope(float depth) {
    if (depth <= SlopeStart) {
        return 0.f;
    }
    return -SlopeRadius * (1.f - std::cos(RadAngle(depth - SlopeStart)));
}

// Follows from Slope: the drop grows per unit of depth by the radius times pi / 180 times the sine
// of the angle, and that rate is the z part before normalizing. Where the ground is level, before
// the start and past the largest angle, the normal points straight up. A change to Slope needs the
// same change here, or shadows tilt away from the ground.
Vector3 ChapterBackgroundController::SlopeNormal(float depth) {
    const float past = depth - SlopeStart;
    if (past <= 0.f || past >= SlopeMaxAngle) {
        return {0.f, 1.f, 0.f};
    }
    const float k = SlopeRadius * glm::pi<float>() / 180.f * std::sin(RadAngle(past));
    return glm::normalize(Vector3(0.f, 1.f, k));
}

// Life

void ChapterBackgroundController::OnWake() {
    EnsureInitialized();
    // Zero, the value without a material, switches the tint removal in UpdateElement off.
    _noTintThreshold = _noTintMaterial ? _noTintMaterial->GetFloat(DepthTintLowZ) : 0.f;
}

void ChapterBackgroundController::OnServiceInitialize() {
    // Decided once here. Placing, character creation and the shadow methods all read this flag, so
    // one character does not get both kinds of shadow.
    _useExtendedShadows = _shadowsExtendedController.TryGet() && ShadowsExtendedController::IsFeatureEnabled();
    EnsureInitialized();
    // Has to be read before the first AdjustForTablets, which works out each shift from this
    // position.
    _defaultPropsLayerPosition = _propsLayer->Position();
    AdjustForTablets();
    InitializeRenderSuspenders();
    if (const auto& layout = _screenLayoutService.TryGet()) {
        layout->LayoutChanged.Subscribe(this, &ChapterBackgroundController::AdjustForTablets);
    }
}

void ChapterBackgroundController::OnDispose() {
    if (const auto& layout = _screenLayoutService.TryGet()) {
        layout->LayoutChanged.Unsubscribe(this, &ChapterBackgroundController::AdjustForTablets);
    }
    // The camera is restored directly and not through SetCameraEnabled, because that method starts
    // with EnsureInitialized and could build the scene again during teardown.
    if (_renderingSuspended) {
        _renderingSuspended = false;
        _pathRenderSuspender.Resume();
        _stadiumRenderSuspender.Resume();
        if (_backgroundCamera) {
            _backgroundCamera->SetEnabled(_cameraEnabledBeforeSuspend);
        }
    }
    // The tweens stop before the elements go, since their callbacks still work on this scene; the
    // scroll's completion walks the element list.
    _scrollTween.Kill();
    _horizonTween.Kill();
    ClearElements();
}

// Building

void ChapterBackgroundController::EnsureInitialized() {
    // Without the chapters service nothing is built and the loaded state stays as it was, so a
    // later call can try again.
    const auto& chapters = _chaptersController.TryGet();
    if (!chapters) {
        return;
    }
    // A pending reward keeps the road in place even when the stadium has been reached; the first
    // call after it is gone makes the switch.
    if (chapters->StadiumReached() && !chapters->PendingReward) {
        if (_loadedState != BackgroundState::Stadium) {
            InitializeStadium().Forget();
        }
        return;
    }
    if (_loadedState != BackgroundState::Path) {
        InitializePath();
    }
}

void ChapterBackgroundController::ClearElements() {
    for (const Ref<SceneElement>& element : _dynamicElements) {
        element->Unload();
    }
    _dynamicElements.clear();
}

void ChapterBackgroundController::InitializePath() {
    _pathRoot->SetActive(true);
    _innerStadiumRoot->SetActive(false);
    // The list is emptied before it is filled again, so building the road a second time leaves no
    // duplicates.
    ClearElements();
    LoadPropsMetadata();

    const auto& chapters = _chaptersController.Get();
    for (const auto& [node, reward] : chapters->RewardsIdsPerLevel()) {
        if (!reward) {
            continue;
        }
        const RoadLane lane = chapters->NodeSide(node);
        // The index is raised by one, so node 0 stands one step down the road and node 4 stands
        // five steps down.
        const float depth = PathDepthPerLevel * static_cast<float>(node + 1);
        // Characters and taps get an element; an empty reward matches neither cast and leaves its
        // place on the road bare.
        if (const auto* character = dynamic_cast<const ChapterCharacterReward*>(reward.Get())) {
            _dynamicElements.push_back(MakeRef<SkinRewardElement>(character->CharacterId, node, depth, lane));
        } else if (const auto* eco = dynamic_cast<const ChapterEcoTapReward*>(reward.Get())) {
            _dynamicElements.push_back(MakeRef<EcoRewardElement>(eco->Tap, node, depth, lane));
        }
    }
    // The state must be set before SetLevel, which calls EnsureInitialized again; with the old
    // state it would come back here and recurse without end.
    _loadedState = BackgroundState::Path;
    SetLevel(chapters->Level());
}

// The last levels use the late environments one by one, and the earlier ones cycle through the
// early list. With 30 levels and 3 late environments, levels 28, 29 and 30 get indexes 0, 1 and 2,
// and level 31 gets null. With 4 early environments, level 6 gets index 2. Null means that the
// level has no props.
const CompositionMetadata* ChapterBackgroundController::CompositionForLevel(int level) const {
    const int levelCount = _chaptersController->LevelCount();
    const int late = static_cast<int>(_lateEnvironments.size());
    if (level > levelCount - late) {
        const int index = level - levelCount - 1 + late;
        return index >= 0 && index < late ? _lateEnvironments[static_cast<std::size_t>(index)].Get() : nullptr;
    }
    if (_earlyEnvironments.empty()) {
        return nullptr;
    }
    return _earlyEnvironments[static_cast<std::size_t>(level) % _earlyEnvironments.size()].Get();
}

void ChapterBackgroundController::LoadPropsMetadata() {
    const auto& chapters = _chaptersController.Get();
    // Starts at the current level, so props of levels already passed are not built. The last level
    // is included.
    for (int level = chapters->Level(); level <= chapters->LevelCount(); ++level) {
        const CompositionMetadata* composition = CompositionForLevel(level);
        if (!composition) {
            continue;
        }
        for (const Handle<PropMetadata>& prop : composition->Children()) {
            if (prop) {
                _dynamicElements.push_back(
                    MakeRef<PropElement>(*prop, level, PathDepthPerLevel * static_cast<float>(level)));
            }
        }
    }
}

Task<> ChapterBackgroundController::InitializeStadium() {
    // Set before the wait below, so that calls to EnsureInitialized during the load do not start a
    // second one.
    _loadedState = BackgroundState::Stadium;
    _pathRoot->SetActive(false);
    _innerStadiumRoot->SetActive(true);
    // On a later switch to the stadium the background is already there, and changing the roots
    // over is enough.
    if (_stadiumBackground) {
        co_return;
    }
    _stadiumBackgroundHandle =
        co_await AssetLoadExtensions::SafeLoadAsync<TemplateAsset>(_stadiumBackgroundPrefab, LifetimeToken());
    _stadiumBackground = _stadiumBackgroundHandle.Result()->Instantiate(*_stadiumBackgroundContainer);
    // The placeholders stay visible while the background loads and are hidden only once it stands
    // in the scene.
    for (const Handle<Node>& placeholder : _stadiumBackdrop) {
        if (placeholder) {
            placeholder->SetActive(false);
        }
    }
}

// Streaming

void ChapterBackgroundController::OnLateUpdate() {
    // With the camera off the flag stays set, so the skipped work is done on the first late update
    // after the camera is back on.
    if (!_dirty || !IsCameraEnabled()) {
        return;
    }
    // The loop runs over a copy, which keeps the elements alive and the iteration valid if the
    // list changes during an update.
    for (const Ref<SceneElement>& element : std::vector(_dynamicElements)) {
        UpdateElement(*element);
    }
    // The tiling stays 1 by 1 and only the last part, the vertical offset, moves with the scroll.
    // Both textures get the same vector, so they slide together.
    const Vector4 offset{1.f, 1.f, 0.f, _scrollPosition * GroundSpeed};
    _groundMaterial->SetVector(ShaderProperty::MainTextureTiling, offset);
    _groundMaterial->SetVector(CausticsTex, offset);
    _dirty = false;
}

void ChapterBackgroundController::UpdateElement(SceneElement& element) {
    // Depth is measured from the scroll position: an element with its centre at 50 has depth 20
    // when the scroll is at 30, and drops below zero once the scroll passes it.
    const float depth = element.ZCenter() - _scrollPosition;
    AdvanceStatus(element, depth);
    if (element.Root) {
        Place(element, depth);
    }
    const bool loaded = element.Status >= ElementStatus::Loaded;
    // Runs once for an element, guarded by TintRemoved, and only from the loaded state on.
    if (_noTintThreshold > 0.f && loaded && !element.TintRemoved && depth < _noTintThreshold) {
        element.SetMaterial(*this);
        element.TintRemoved = true;
    }
}

/// Loads what comes near, spawns what comes into view and despawns what leaves it.
void ChapterBackgroundController::AdvanceStatus(SceneElement& element, float depth) {
    // Both windows share the near limit and differ only at the far end. One call takes at most one
    // step, so loading and spawning need separate passes.
    const bool inLoadWindow = depth >= UnloadDepth && depth <= LoadDepth;
    const bool inSpawnWindow = depth >= UnloadDepth && depth <= SpawnDepth;
    // The callback may fire after this controller is gone, so it holds a handle and checks it
    // rather than keeping a bare pointer.
    const auto markDirty = [self = Handle<ChapterBackgroundController>(this)] {
        if (self) {
            self->MarkDirty();
        }
    };
    switch (element.Status) {
    case ElementStatus::Unloaded:
        if (inLoadWindow) {
            element.Load(element.IsReward() ? _rewardsLayer : _propsLayer, markDirty, LifetimeToken(), this).Forget();
        }
        break;
    case ElementStatus::Loaded:
        if (inSpawnWindow) {
            element.Spawn(markDirty, LifetimeToken()).Forget();
        }
        break;
    case ElementStatus::Spawned:
        if (!inSpawnWindow) {
            element.Despawn(markDirty);
        }
        break;
    // Other states, such as Spawning, are left alone until the element itself moves on.
    default:
        break;
    }
}

/// Down the slope and along the scroll, with its shadow when shadows follow the ground.
void ChapterBackgroundController::Place(SceneElement& element, float depth) {
    const Vector3 local = element.Root->LocalPosition();
    // The sideways position is kept, while height and depth are worked out afresh from the scroll,
    // so no error builds up over many frames.
    element.Root->SetLocalPosition(
        {local.x, element.BaseElevation() + Slope(depth), element.ZPosition - _scrollPosition});
    if (_useExtendedShadows) {
        element.UpdateShadowPlane(*this, depth);
    }
}

// Scrolling

void ChapterBackgroundController::SetLevel(int level) {
    EnsureInitialized();
    _dirty = true;
    _scrollPosition = RewardDepthForLevel(level);
}

// The level's own elements stay; those of lower levels are despawned once the scroll has arrived.
// A duration of zero or less does both at once, without a tween.
void ChapterBackgroundController::ScrollToLevel(int newLevel, float duration, AnimationCurve easing) {
    const float target = RewardDepthForLevel(newLevel);
    // Stops a scroll still under way, or two tweens would write the same position.
    _scrollTween.Kill();
    if (duration <= 0.f) {
        _scrollPosition = target;
        _dirty = true;
        HideAllBeforeLevel(newLevel);
        return;
    }
    // Starts from the present scroll position, so a scroll that interrupts another goes on from
    // where that one stopped.
    _scrollTween = Tween::Value(this, _scrollPosition, target, duration,
                                [this](float value) {
                                    _scrollPosition = value;
                                    _dirty = true;
                                })
                       .Ease(std::move(easing))
                       .OnComplete(this, [this, newLevel] { HideAllBeforeLevel(newLevel); });
}

void ChapterBackgroundController::ScrollToStadium(float duration) {
    // The stadium picture on the horizon flies to the camera and is hidden on arrival. Without the
    // picture or the camera this part is skipped and the road still scrolls.
    if (_horizonStadiumImage && _backgroundCamera) {
        _horizonTween.Kill();
        _horizonTween = Tween::Move(*_horizonStadiumImage, _backgroundCamera->Owner().Position(), duration)
                            .Ease(Ease::InQuad)
                            .OnComplete(this, [this] {
                                if (_horizonStadiumImage) {
                                    _horizonStadiumImage->SetActive(false);
                                }
                            });
    }
    _scrollTween.Kill();
    // The road moves on by one level's depth from wherever it is now, not to the depth of a given
    // level.
    _scrollTween =
        Tween::Value(this, _scrollPosition, _scrollPosition + PathDepthPerLevel, duration, [this](float value) {
            _scrollPosition = value;
            _dirty = true;
        }).Ease(Ease::InOutCubic);
}

void ChapterBackgroundController::HideAllBeforeLevel(int levelIdx) {
    for (const Ref<SceneElement>& element : std::vector(_dynamicElements)) {
        // Only spawned elements with a lower level index are taken; those still loading or
        // spawning are passed over.
        if (element->LevelIndex < levelIdx && element->Status == ElementStatus::Spawned) {
            element->Despawn([this] { MarkDirty(); });
            element->SetMaterial(*this);
            // Marks the material as already changed, so UpdateElement does not set it again.
            element->TintRemoved = true;
        }
    }
}

void ChapterBackgroundController::ResetElementsToUnspawned() {
    for (const Ref<SceneElement>& element : _dynamicElements) {
        // Elements that are merely loaded are left as they are, since there is no spawn to undo.
        if (element->Status == ElementStatus::Spawning || element->Status == ElementStatus::Spawned) {
            element->ResetSpawn();
        }
    }
}

// Camera and suspension

bool ChapterBackgroundController::IsCameraEnabled() const {
    return _backgroundCamera && _backgroundCamera->IsEnabled();
}

void ChapterBackgroundController::SetCameraEnabled(bool enabled) {
    EnsureInitialized();
    if (!_backgroundCamera) {
        return;
    }
    // While rendering is suspended the wish is only remembered, and ResumeRendering applies it.
    // Turning off also takes effect at once, but turning on must wait or the suspended scene would
    // show.
    if (_renderingSuspended) {
        _cameraEnabledBeforeSuspend = enabled;
        if (!enabled) {
            _backgroundCamera->SetEnabled(false);
        }
        return;
    }
    _backgroundCamera->SetEnabled(enabled);
    if (enabled) {
        _dirty = true;
    } else {
        // Clears the spawns when the camera goes off, so that elements go through spawning again
        // once it is back.
        ResetElementsToUnspawned();
    }
}

void ChapterBackgroundController::SetCameraDepth(float depth) {
    EnsureInitialized();
    if (_backgroundCamera) {
        _backgroundCamera->SetDepth(depth);
    }
}

void ChapterBackgroundController::InitializeRenderSuspenders() {
    if (_pathRoot) {
        _pathRenderSuspender.Initialize(*_pathRoot);
    }
    if (_innerStadiumRoot) {
        _stadiumRenderSuspender.Initialize(*_innerStadiumRoot);
    }
}

void ChapterBackgroundController::SuspendIfVisible() {
    if (!_renderingSuspended && IsCameraEnabled()) {
        SuspendRendering();
    }
}

void ChapterBackgroundController::SuspendRendering() {
    if (_renderingSuspended) {
        return;
    }
    InitializeRenderSuspenders();
    // Read before the camera is turned off below; afterwards it would always say false and the
    // camera would stay dark after resuming.
    _cameraEnabledBeforeSuspend = IsCameraEnabled();
    _renderingSuspended = true;
    if (_backgroundCamera) {
        _backgroundCamera->SetEnabled(false);
    }
    _pathRenderSuspender.Suspend(this);
    _stadiumRenderSuspender.Suspend(this);
}

void ChapterBackgroundController::ResumeRendering() {
    if (!_renderingSuspended) {
        return;
    }
    // Cleared before SetCameraEnabled, which would otherwise take its suspended branch and only
    // store the value.
    _renderingSuspended = false;
    _pathRenderSuspender.Resume();
    _stadiumRenderSuspender.Resume();
    SetCameraEnabled(_cameraEnabledBeforeSuspend);
}

void ChapterBackgroundController::PlayFinishParticles() {
    if (_finishParticles) {
        _finishParticles->Owner().SetActive(true);
        _finishParticles->Play();
    }
}

// Runs at start and on each layout change. It always begins from the stored default position, so
// repeated calls do not add up, and a return to a narrow aspect undoes the shift.
void ChapterBackgroundController::AdjustForTablets() {
    const Vector2 size = Screen::Size();
    // A screen height of zero counts as narrow, which avoids the division and leaves the props at
    // their default place.
    const float aspect = size.y > 0.f ? size.x / size.y : NarrowAspect;
    if (aspect <= NarrowAspect) {
        _propsLayer->SetPosition(_defaultPropsLayerPosition);
        return;
    }
    const Vector3 position = _defaultPropsLayerPosition;
    // An aspect of 0.6 gives -1.5 * 0.6 / 0.75 = -1.2; 0.75 and anything wider give the full -1.5.
    _propsLayer->SetPosition(
        {position.x, position.y, position.z + WidePropsDepth * std::min(aspect, WideAspect) / WideAspect});
}

// What the elements call

Node& ChapterBackgroundController::InstantiateEcoElement(Vector2 position, float baseElevation) {
    Node& pile = _rewardsLayer->CreateChild("EcoReward");
    pile.SetLayer(SceneElement::SceneElementsLayer);
    // The second part of the position is the depth along the road, so it serves both as z and as
    // the input for the slope.
    pile.SetLocalPosition({position.x, Slope(position.y) + baseElevation, position.y});
    // The picture stands on the pile's node, so that it grows out of the ground.
    Node& picture = pile.CreateChild("Sprite");
    picture.SetLocalPosition({0.f, 0.5f, 0.f});
    auto& sprite = picture.Add<SpriteRenderer>();
    sprite.SetSize({1.f, 1.f});
    sprite.SetMaterial(_ecoMaterial);
    return pile;
}

Ref<Sprite> ChapterBackgroundController::LoadEcoSprite(CurrencyAmount ecoTap) {
    // The same choice as in the reward's own UI icon, so the road and the UI show one picture for
    // a tap.
    if (ecoTap.IsChest()) {
        return CurrencySpriteHelper::GetSpriteForCurrency(ecoTap, /*blueOutline=*/false);
    }
    return CurrencySpriteHelper::GetSpriteForQuantity(ecoTap.Currency, ecoTap.Quantity);
}

Node& ChapterBackgroundController::InstantiateProp(const TemplateAsset& propPrefab, const PropMetadata& metadata) {
    Node& prop = propPrefab.Instantiate(*_propsLayer);
    const Vector3 p = metadata.Position();
    // The placed height is kept as an offset above the sloped ground, so a raised prop stays
    // raised where the road falls.
    prop.SetLocalPosition({p.x, p.y + Slope(p.z), p.z});
    prop.SetLocalEulerAngles(metadata.Rotation());
    prop.SetLayerRecursively(SceneElement::SceneElementsLayer);
    return prop;
}

SkinView& ChapterBackgroundController::InstantiateCharacterElement(const SkinViewConfig& config) {
    const Ref<SkinView> view = config.Instantiate(*_rewardsLayer);
    view->Owner().SetLocalRotation(SkinView::UprightRotation());
    // Without the extended shadows a soft dark blob stands in. As a child of the character it
    // follows every move and needs no update of its own.
    if (!_useExtendedShadows) {
        Node& shadow = view->Owner().CreateChild("Shadow");
        shadow.SetLocalPosition({0.f, 0.f, -0.02f});
        shadow.SetLocalScale({2.2f, 1.6f, 1.f});
        auto& blob = shadow.Add<SpriteRenderer>();
        blob.SetSprite(Art::Get("particles/glow"));
        blob.SetColor(Color::Hex(0x232A4D).WithAlpha(0.35f));
        blob.SetSize({1.f, 1.f});
    }
    return *view;
}

void ChapterBackgroundController::ApplyCharacterShadow(const Handle<MeshRenderer>& renderer) {
    // The service is asked for again although the flag is set, because it may have gone since the
    // start.
    if (_useExtendedShadows && renderer && _shadowsExtendedController.TryGet()) {
        const std::array renderers{renderer};
        _shadowsExtendedController->ApplyActorChaptersShadow(renderers);
    }
}

void ChapterBackgroundController::UpdateShadowPlane(const Handle<MeshRenderer>& renderer, const Handle<Node>& root,
                                                    float depth) {
    if (!_useExtendedShadows || !renderer || !root || !_shadowsExtendedController.TryGet()) {
        return;
    }
    const Vector3 local = root->LocalPosition();
    // The plane takes the character's x and z but the height of the ground, so a character with a
    // base elevation still casts its shadow on the road. Point and normal both go from the rewards
    // layer's space to world space.
    const Vector3 origin = _rewardsLayer->TransformPoint({local.x, Slope(depth), local.z});
    const Vector3 normal = _rewardsLayer->TransformDirection(SlopeNormal(depth));
    _shadowsExtendedController->SetShadowPlane(renderer, origin, normal);
}

} // namespace Corvel
