/*
 * Puts a skin's model on a stand inside the canvas, with its shadow, its hops and its fading.
 * SetSkin loads the config, and only then swaps the old model for the new one. The lease on that
 * config is held for as long as the model stands. Hops move the stand and pop-ins act on the
 * figure around it, while the late update scales the root, so the three don't disturb each other.
 */
#include "meta/levelend/country/SkinDisplayView.h"

#include "core/services/ServiceController.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Template.h"
#include "gameplay/vfx/shadows/ShadowsExtendedController.h"
#include "meta/home/widgets/MainMenuShadow.h"
#include "meta/levelend/Celebration.h"
#include "skins/SkinViewConfigsProvider.h"
#include "skins/model/SkinModel.h"
#include "skins/view/SkinView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

namespace {

/// In the character's own units.
constexpr float ModelHeight = 2.f;
/// Seen a little from above, as the island is.
constexpr float LeanDegrees = -10.f;
constexpr float ShadowScaleInJump = 0.7f;
constexpr float HopSeconds = 0.2f;

// Shares of the height.
constexpr float ShadowWidth = 0.8f;
constexpr float HopHeight = 0.12f;
constexpr float JumpHeight = 0.4f;

} // namespace

Ref<SkinDisplayView> SkinDisplayView::Build(Node& parent, int sortingOrder, float height) {
    Draft root(parent, "Character");
    auto& view = Kit::Place(root).Size(0.f).On(Anchor::Center).Add<SkinDisplayView>();
    view._sortingOrder = sortingOrder;
    view._height = height;
    view._figure = Kit::Group(root, "Figure").Hidden();
    if (!ShadowsExtendedController::IsFeatureEnabled()) {
        view._shadow = Kit::GroundShadow(*view._figure, ShadowWidth * height).On(Anchor::Center);
    }
    view._stand = view._figure->CreateChild("Stand");
    // Brought forward by a full height, which is also the distance from the shadow that the
    // remapping below starts from.
    view._stand->SetLocalPosition({0.f, 0.f, -height});
    view._stand->SetLocalScale(Vector3(height / ModelHeight));
    view._stand->SetLocalRotation(AngleAxis(LeanDegrees, Axis::Right));
    if (view._shadow) {
        auto& shrinking = view._shadow->Owner().Add<MainMenuShadow>();
        shrinking.target = view._stand;
        shrinking.remapMin = height;
        // The distance from the shadow's centre to the stand at the top of a jump, one height
        // forward and 0.4 up: for a height of 280, about 301.6.
        shrinking.remapMax = height * std::hypot(1.f, JumpHeight);
        shrinking.max = ShadowScaleInJump;
    }
    return root.Wake(view);
}

void SkinDisplayView::SetPose(Vector3 angles) const {
    // Replaces the whole rotation, the lean from Build included.
    _stand->SetLocalEulerAngles(angles);
}

void SkinDisplayView::SetShadowColor(const Color& color) const {
    if (_shadow) {
        _shadow->SetColor(color);
    }
}

Task<> SkinDisplayView::SetSkin(Handle<SkinModel> skin, SkinShowMode mode, SkinLODType detail,
                                std::optional<std::string> outfitId) {
    if (!skin) {
        co_return;
    }
    const auto provider = ServiceController::Get<SkinViewConfigsProvider>();
    auto lease = co_await provider->LoadConfig(skin, outfitId ? *outfitId : skin->GetOutfitId(), InitMainTokenSource());
    // A failed load leaves the former character standing, as nothing has been cleared so far.
    if (!lease.IsValid()) {
        co_return;
    }
    // Must come before the new lease is stored, because Clear disposes of whatever _lease holds.
    Clear();
    _lease = std::move(lease);
    _figure->SetActive(true);
    _skinView = _lease.Asset()->Instantiate(*_stand);
    _skinView->Owner().SetLocalRotation(SkinView::UprightRotation());
    _skinView->SetSkinLOD(detail);
    _skinView->ApplyUIRenderQueue(_sortingOrder);
    if (_shadows.TryGet()) {
        _shadows->ApplyActorUiShadow(Owner().Position().y, _skinView->AllSkinnedMeshRenderers());
    }
    // Done after the model is created, so that its nodes get the layer too.
    _stand->SetLayerRecursively(Owner().Layer());
    if (mode != SkinShowMode::Immediate) {
        Celebration::PopIn(*_figure);
    }
}

void SkinDisplayView::Clear() {
    if (_skinView) {
        // The model goes before the lease on the asset it was made from.
        Destroy(_skinView->Owner());
        _skinView = {};
    }
    _lease.Dispose();
    _figure->SetActive(false);
}

Task<> SkinDisplayView::SetStateAsync(int state, CancellationToken token) {
    const bool celebrates = state == CelebrationState;
    if (celebrates && _skinView) {
        _skinView->PlayCelebration();
    }
    // Completing an unfinished hop brings the stand back to the ground, where the next one has to
    // start.
    Tween::KillAll(*_stand, /*complete=*/true);
    const float top = _height * (celebrates ? JumpHeight : HopHeight);
    // Each loop is one way, so the count must be even to end on the ground: two make one hop of
    // 0.4 seconds, four make two jumps in 0.8.
    const Tween hop = Tween::LocalMoveY(*_stand, top, HopSeconds).Loops(celebrates ? 4 : 2, LoopMode::Yoyo).Unscaled();
    // Also ends when a later call cuts this hop short.
    co_await WaitUntil([hop] { return !hop.IsActive(); }, token);
}

void SkinDisplayView::OnLateUpdate() {
    // A model cannot fade with its screen, so it shrinks away instead.
    float alpha = 1.f;
    // Multiplies the alphas of this node and its ancestors: a group at 0.5 within another at 0.5
    // leaves a quarter of the size.
    for (const Node* node = &Owner(); node; node = node->Parent()) {
        const auto group = node->Get<CanvasGroup>();
        alpha *= group ? group->Alpha() : 1.f;
    }
    Owner().SetLocalScale(Vector3(alpha * _scale));
    // Repeated each frame, so that the shadow's plane follows the character when the island moves
    // it.
    if (_skinView && _shadows.TryGet()) {
        _shadows->SetShadowPlane(_skinView->SkinRenderer(), Owner().Position(), Axis::Up);
    }
}

} // namespace Corvel
