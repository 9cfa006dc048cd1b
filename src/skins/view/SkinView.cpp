/*
 * Runs one skin's visual state: its level of detail, soft body, visibility, particles, materials
 * and sorting. Flags for enabled, in view and suppressed are kept apart and combined when they are
 * applied, so that callers can set them in any order. `SetSkinLOD` either sets up the full look or
 * strips the skin down for the lowest level, after which the soft body, animator and particle
 * helper are gone. The particle helper may also arrive late, through `InstallUniqueVfx`, so the
 * code checks for it before each use.
 */
#include "skins/view/SkinView.h"

#include "core/logging/VandorLogger.h"
#include "engine/animation/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/renderers/SortingGroup.h"
#include "engine/scene/Node.h"
#include "gameplay/vfx/characters/CharacterAnimatorController.h"
#include "gameplay/vfx/characters/ReplaceCharacterMaterialController.h"
#include "gameplay/vfx/unique/UniqueCharacterVfxRoot.h"
#include "gameplay/vfx/unique/UniqueCharacterVfxSource.h"
#include "skins/view/CameraFacing.h"
#include "skins/view/CharacterBody.h"
#include "skins/view/CharacterClips.h"
#include "skins/view/PremiumSkinVfxHelper.h"
#include "ui/framework/UIController.h"
#include "ui/framework/UIScreenView.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

namespace {

constexpr float SoftbodyUpdateRate = 40.f;
constexpr float InViewBoxEdge = 1.3f;

// Compared with the screen's whole type name. Screens not listed get the default style, apart from
// character selection, which has the slow one.
constexpr std::string_view IdleScreens[] = {
    "WorldScreenView",           "CharacterInfosScreenView", "HomeScreenView",
    "LevelEndScreenView",        "ChaptersSeasonScreenView", "ChaptersLevelCompletedScreenView",
    "ChaptersLevelEndScreenView"};

/// Whether a camera's frustum could hold any of the body's box, in its node's space, by how far the box can reach from
/// `root`, a node above it: each node up the way moves it by its local position and stretches it by at most its
/// largest scale, whatever it turns, and `root`'s world matrix by at most the root of its squares. It reads only the
/// local values of the nodes between, where the body's world box would work out and keep each one's world matrix: a
/// crowd's skins are mostly off the screen, below nodes that move in every frame, and only this asks for their boxes.
bool MayHold(const Frustum& frustum, const Node& root, Vector3 rootPosition, const Node& node, const Bounds& box) {
    // No point of the box is farther from the node's origin than this. With a centre of (0, 1, 0)
    // and extents of (0.5, 1, 0.5) it is 1 + 1.22 = 2.22; a node scaled by 2 and placed 0.5 from
    // its parent makes that about 4.95.
    float reach = glm::length(box.Center()) + glm::length(box.Extents());
    for (const Node* each = &node; each != &root; each = each->Parent()) {
        // The walk went past the top without meeting `root`, so no bound is known and the exact
        // test has to decide.
        if (!each) {
            return true;
        }
        // Absolute values, as a mirrored node has a negative scale but reaches just as far.
        const Vector3 scale = glm::abs(each->LocalScale());
        reach = reach * std::max({scale.x, scale.y, scale.z}) + glm::length(each->LocalPosition());
    }
    const Matrix4& world = root.WorldMatrix();
    // Generous on purpose: a world matrix without any scaling already gives 1.73. A result that is
    // too large merely costs an exact test, while one that is too small would hide a visible body.
    const float stretch =
        std::sqrt(SqrMagnitude(Vector3(world[0])) + SqrMagnitude(Vector3(world[1])) + SqrMagnitude(Vector3(world[2])));
    // A margin beyond what the rounding of the matrices could add.
    const float worldReach = reach * stretch * 1.001f + 0.001f;
    // An infinite or undefined reach says nothing about the box, so it counts as visible here.
    return !std::isfinite(worldReach) ||
           frustum.Intersects(Bounds::FromCenter(rootPosition, Vector3(2.f * worldReach)));
}

SkinVfxType ContextOfCurrentScreen() {
    const Handle<UIController> ui = ServiceController::TryGet<UIController>();
    if (!ui || !ui->CurrentScreen()) {
        return SkinVfxType::Default;
    }
    const std::string screen = ui->CurrentScreen()->TypeName();
    if (screen == "CharacterSelectionScreenView") {
        return SkinVfxType::Slow;
    }
    return std::ranges::count(IdleScreens, screen) > 0 ? SkinVfxType::Idle : SkinVfxType::Default;
}

} // namespace

void SkinView::OnWake() {
    _softbodySkin->Settings().updateRate = SoftbodyUpdateRate;
    if (const Node* parent = Owner().Parent()) {
        // The search starts at the parent, so an animator on the skin's own node is not taken.
        _rootAnimator = parent->GetInParent<Animator>(Search::IncludeInactive);
    }
    ApplySoftbodyState();
    UpdateSkinVfx();
    if (const auto materials = ServiceController::TryGet<ReplaceCharacterMaterialController>()) {
        materials->ApplyUi(*this);
    }
}

void SkinView::OnDestroy() {
    _castProjectedShadow = false;
    _allMaterials.clear();
    UniqueVfxSpawned.Clear();
}

SkinLODType SkinView::CurrentSkinLODType() const {
    return _skinLODController->CurrentLOD();
}

Handle<MeshRenderer> SkinView::SkinRenderer() const {
    return _skinLODController->GetRenderer(CurrentSkinLODType());
}

// Gathered at the first call and kept until `SetSkinLOD` empties the list, since that destroys
// levels. Only renderers next to a `CharacterBody` count, on inactive nodes too;
// `AllMeshRenderers` gives the others.
const SkinView::Renderers& SkinView::AllSkinnedMeshRenderers() const {
    if (_allSkinnedMeshRenderers.empty()) {
        for (const Handle<CharacterBody>& body : Owner().GetAllInChildren<CharacterBody>(Search::IncludeInactive)) {
            _allSkinnedMeshRenderers.push_back(body->Owner().Get<MeshRenderer>());
        }
    }
    return _allSkinnedMeshRenderers;
}

SkinView::Renderers SkinView::AllMeshRenderers() const {
    Renderers renderers = EveryRenderer();
    std::erase_if(renderers,
                  [](const auto& renderer) { return renderer->Owner().template Get<CharacterBody>() != nullptr; });
    return renderers;
}

SkinView::Renderers SkinView::EveryRenderer() const {
    return Owner().GetAllInChildren<MeshRenderer>(Search::IncludeInactive);
}

Handle<Node> SkinView::SoftbodySkinTransform() const {
    return _softbodySkin ? &_softbodySkin->Owner() : nullptr;
}

// Unlike `SoftbodySkinTransform`, this always has a node to give: the skin's own stands in once
// the soft body is gone.
Node& SkinView::MechanicSkinTransform() const {
    return _softbodySkin ? _softbodySkin->Owner() : Owner();
}

void SkinView::SetIsInGameplay(bool isInGameplay) {
    if (_isInGameplay == isInGameplay) {
        return;
    }
    _isInGameplay = isInGameplay;
    // Facing and running follow the flag both ways. The spring settings below go one way only, as
    // the values that they overwrite are not kept.
    SetFacesCamera(isInGameplay);
    if (_characterAnimatorController) {
        _characterAnimatorController->SetRunning(isInGameplay);
    }
    if (!_gameplaySpring || !_softbodySkin) {
        return;
    }
    if (!isInGameplay) {
        VandorLogger::LogError("A skin's spring settings cannot be brought back from gameplay.", LogCategory::Player,
                               this);
        return;
    }
    SpringSettings& spring = _softbodySkin->Settings();
    // Copied one by one, so that the other settings, such as the update rate from `OnWake`, stay
    // as they are.
    spring.damping = _gameplaySpring->damping;
    spring.elasticity = _gameplaySpring->elasticity;
    spring.stiffness = _gameplaySpring->stiffness;
    spring.inert = _gameplaySpring->inert;
}

void SkinView::SetFacesCamera(bool facesCamera) {
    _facing->SetEnabled(facesCamera);
}

void SkinView::SetSkinLOD(SkinLODType skinLODType, bool setupSkinVfx, bool forceDefaultContext,
                          std::optional<float> shadowWorldFloor, std::optional<bool> castProjectedShadow) {
    // An argument left out keeps the value from an earlier call.
    _castProjectedShadow = castProjectedShadow.value_or(_castProjectedShadow);
    _shadowWorldFloor = shadowWorldFloor.value_or(_shadowWorldFloor);
    _skinLODController->SetLOD(skinLODType);
    // Must follow `SetLOD`, which has just destroyed the renderers of the other levels.
    _allSkinnedMeshRenderers.clear();
    if (_uniqueVfx) {
        _uniqueVfx->SetLowLod(skinLODType == SkinLODType::Low);
    }
    if (skinLODType == SkinLODType::Low) {
        StripToLowDetail();
        return;
    }
    SetSoftbodyEnabled(true);
    SetCharacterCosmeticVFXEnabled(setupSkinVfx);
    if (setupSkinVfx) {
        UpdateSkinVfx(0, forceDefaultContext);
    } else {
        DisableSkinVfx();
    }
    SetProjectedShadowVisible(true);
}

void SkinView::StripToLowDetail() {
    _isSoftbodyEnabled = false;
    SetCharacterCosmeticVFXEnabled(false);
    // Only the cars of a train are this plain, and they ride in the arena.
    SetFacesCamera(true);
    // The member is emptied along with the request to destroy, so from here on
    // `ApplySoftbodyState` returns at once and raises no more visibility events.
    Destroy(std::exchange(_softbodySkin, nullptr));
    if (_characterAnimatorController) {
        // Goes first, as the controller is the way to its animator.
        _characterAnimatorController->DestroyAnimator();
        Destroy(std::exchange(_characterAnimatorController, nullptr));
    }
    // Installed unique effects are taken down by their own source; otherwise the helper's node is
    // disposed of here. Both handles are reset in either case.
    if (_uniqueVfx && _uniqueVfx->IsInstalled()) {
        _uniqueVfx->Despawn();
    } else {
        DisposeNodeOf(_skinVfxHelper);
    }
    _skinVfxHelper.Reset();
    _uniqueVfxRoot.Reset();
}

void SkinView::SetSoftbodyEnabled(bool isEnabled) {
    _isSoftbodyEnabled = isEnabled;
    ApplySoftbodyState();
}

void SkinView::SetSoftbodyInView(bool isInView) {
    _isSoftbodyInView = isInView;
    ApplySoftbodyState();
}

void SkinView::UpdateIsInView(const Frustum& frustum) {
    // The body's own box as well, or a tall character would vanish while its head is still on the screen.
    const Handle<MeshRenderer> body = SkinRenderer();
    const Vector3 position = Owner().Position();
    // Cheapest test first: a cube that reaches 0.65 from the node each way, then the rough bound,
    // and the world box only if that bound touches the frustum. Without a renderer the cube alone
    // decides.
    SetSoftbodyInView(frustum.Intersects(Bounds::FromCenter(position, Vector3(InViewBoxEdge))) ||
                      (body && MayHold(frustum, Owner(), position, body->Owner(), body->LocalBounds()) &&
                       frustum.Intersects(body->WorldBounds())));
}

void SkinView::RebuildSoftbody() {
    if (_softbodySkin) {
        _softbodySkin->Rebuild();
    }
}

void SkinView::ApplySoftbodyState() {
    if (!_softbodySkin) {
        return;
    }
    // Being enabled switches the component, being in view switches its node, so a body that comes
    // back into view finds its enabled state unchanged.
    _softbodySkin->SetEnabled(_isSoftbodyEnabled);
    _softbodySkin->Owner().SetActive(_isSoftbodyInView);
    _isSkinVisible = _isSoftbodyInView;
    // Raised at every call, even if nothing has changed, so listeners must cope with repeats.
    OnSkinVisibilityChanged.Raise(_isSkinVisible);
    if (_skinVfxHelper) {
        _skinVfxHelper->Owner().SetActive(_isSoftbodyInView && !_skinVfxSuppressed);
    }
}

void SkinView::UpdateSkinVfx(int sortingOrder, bool forceContext, SkinVfxType context) {
    // With no helper yet, the wish is passed on to the unique effects, if the skin has any.
    if (!_skinVfxHelper) {
        if (_uniqueVfx) {
            _uniqueVfx->Request(sortingOrder, forceContext, context);
        }
        return;
    }
    if (_skinVfxSuppressed) {
        return;
    }
    if (_uniqueVfx && _uniqueVfx->ShouldHide()) {
        DisableSkinVfx();
        return;
    }
    _skinVfxHelper->Owner().SetActive(true);
    // `context` counts only if it is forced; otherwise the screen that is open now decides.
    _skinVfxHelper->Initialize(sortingOrder, Owner(), forceContext ? context : ContextOfCurrentScreen());
}

void SkinView::DisableSkinVfx() {
    if (_uniqueVfx) {
        _uniqueVfx->CancelRequest();
    }
    if (_skinVfxHelper) {
        _skinVfxHelper->Clear();
        _skinVfxHelper->Owner().SetActive(false);
    }
}

void SkinView::SetSkinVfxVisible(bool visible) {
    // Set before the cosmetic effects are switched below, because they refuse to be enabled while
    // this flag is up.
    _skinVfxSuppressed = !visible;
    if (_skinVfxHelper) {
        _skinVfxHelper->Owner().SetActive(visible && _isSoftbodyInView);
        // Has to follow the activation, since it does nothing on an inactive node.
        _skinVfxHelper->ResumeCurrent();
    }
    SetCharacterCosmeticVFXEnabled(visible);
}

void SkinView::SetCharacterCosmeticVFXEnabled(bool isEnabled) {
    // Switching off always goes through, but switching on waits for `SetSkinVfxVisible`, so that a
    // change of level cannot bring hidden effects back.
    if (isEnabled && _skinVfxSuppressed) {
        return;
    }
    for (const Handle<ParticleSystem>& effect : _cosmeticVFX) {
        effect->Owner().SetActive(isEnabled);
        if (isEnabled) {
            effect->Play();
        }
    }
}

void SkinView::InstallUniqueVfx(const Handle<UniqueCharacterVfxRoot>& root) {
    _skinVfxHelper = root->Helper();
    _uniqueVfxRoot = root;
    // The order may have been set before these effects existed, so it is made up for here, ahead
    // of the event.
    if (_uiSortingOrder) {
        root->ApplyUiSorting(*_uiSortingOrder);
    }
    UniqueVfxSpawned.Raise(root);
}

void SkinView::SetRenderQueue(int renderQueue) {
    for (const Handle<MeshRenderer>& renderer : EveryRenderer()) {
        if (!renderer->GetMaterial()) {
            continue;
        }
        // The list holds the clones made here, so each renderer gets its own once and later calls
        // change just its queue. Three renderers that share one material end up with three clones.
        // A material put in afterwards is not in the list and is cloned at the next call.
        if (std::ranges::count(_allMaterials, renderer->GetMaterial()) == 0) {
            renderer->SetMaterial(_allMaterials.emplace_back(renderer->GetMaterial()->Clone()));
        }
        renderer->GetMaterial()->SetQueue(renderQueue);
    }
}

void SkinView::SetUiSortingOrder(int sortingOrder) {
    // Remembered even without a root, for `InstallUniqueVfx` to apply.
    _uiSortingOrder = sortingOrder;
    if (_uniqueVfxRoot) {
        _uniqueVfxRoot->ApplyUiSorting(sortingOrder);
    }
}

void SkinView::ApplyUIRenderQueue(int sortingOrder) {
    SetUiSortingOrder(sortingOrder);
    SetRenderQueue(UiRenderQueue);
    for (const Handle<MeshRenderer>& renderer : EveryRenderer()) {
        // An existing group is reused, so repeated calls only change its order.
        renderer->Owner().GetOrAdd<SortingGroup>().SetSortingOrder(sortingOrder);
    }
}

// Reaches just the levels of detail, and compares by identity: after `SetRenderQueue` the
// renderers hold clones, which the material they were cloned from no longer matches.
void SkinView::ReplaceMaterial(const Ref<Material>& from, const Ref<Material>& to) {
    _skinLODController->ReplaceMaterial(from, to);
}

} // namespace Corvel
