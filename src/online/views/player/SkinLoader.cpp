/*
 * Loads the skin a player wears and keeps its character in place under the skin root. Activation
 * picks the model and starts an asynchronous load, which builds the character, sets its detail and
 * shadow, binds it to the culler and then raises OnSkinLoaded. Each view update tests the
 * character against the gameplay frustum and brings it back if it was moved to another parent.
 * Deactivation ends the load's token before it releases the skin, so the two must stay in that
 * order.
 */
#include "online/views/player/SkinLoader.h"

#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/vfx/characters/ReplaceCharacterMaterialController.h"
#include "gameplay/vfx/shadows/GameplayShadowView.h"
#include "gameplay/vfx/shadows/RealGameplayShadowsConfig.h"
#include "online/simulation/Frame.h"
#include "online/views/camera/SceneViewContext.h"
#include "online/views/common/TeamColors.h"
#include "online/views/common/ViewHelpers.h"
#include "online/views/player/PlayerViewCuller.h"
#include "skins/SkinController.h"
#include "skins/SkinViewConfigsProvider.h"
#include "skins/model/SkinModel.h"
#include "skins/view/SkinView.h"
#include "skins/view/SkinViewConfig.h"

namespace Corvel::Online {

using namespace Simulation;

namespace {

// Sum of the channel differences, with alpha left out: pure red against pure blue gives 1 + 0 + 1
// = 2, and equal colours give 0.
float Distance(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

/// A paint drop is its paint: in a team battle it is poured in its team's colour, or a blue team would hold a red
/// drop. Every other skin keeps its own look.
Handle<SkinModel> InTeamColour(const SkinController& skins, Handle<SkinModel> worn, const Frame& frame, Entity player) {
    Color team;
    if (!worn || !worn->IsCube() || !TeamColors::TryGetForEntity(frame, player, team)) {
        return worn;
    }
    // Starting from the worn skin means there is always a result. The strict comparison below also
    // lets it win a tie: at 0.5 it yields to a cube at 0.3 but not to another at 0.5.
    Handle<SkinModel> nearest = worn;
    for (const Handle<SkinModel>& cube : skins.Where([](const SkinModel& skin) { return skin.IsCube(); })) {
        if (Distance(cube->ZoneColor(), team) < Distance(nearest->ZoneColor(), team)) {
            nearest = cube;
        }
    }
    return nearest;
}

} // namespace

void SkinLoader::Wire(Handle<Node> skinRoot, Handle<GameplayShadowView> shadow, Handle<PlayerViewCuller> culler) {
    _skinRoot = std::move(skinRoot);
    _shadowView = std::move(shadow);
    _viewCuller = std::move(culler);
}

void SkinLoader::OnActivate(const Frame& frame) {
    const auto* skin = frame.TryGet<Simulation::Skin>(Entity());
    const auto skins = ServiceController::TryGet<SkinController>();
    if (!skin || !skins) {
        return;
    }
    const Handle<SkinModel> model = InTeamColour(*skins, skins->GetSkinById(skin->SkinId.View()), frame, Entity());
    // Stored before the load starts, so the chosen model is known while its view is still on the
    // way.
    _worn = model;
    const auto& realShadows = FeatureManager::Configuration().RealGameplayShadows;
    const bool isLocal = frame.Context().IsLocalPlayer(frame.GetOrDefault<PlayerLink>(Entity()).PlayerRef);
    // With the feature on, the local view target casts a real shadow, and other players do so if
    // ApplyToBots is set.
    const bool castsShadow = realShadows.IsEnabled() && (realShadows.Config().ApplyToBots ||
                                                         LocalPlayerViewUtils::IsLocalViewTarget(&frame, Entity()));
    LoadPlayerSkin(model, std::string(skin->OutfitId.View()), isLocal, castsShadow,
                   _skinASyncWatcher.InitTokenSource(LifetimeToken()))
        .Forget();
}

// Model and outfit id are taken by value because the coroutine outlives the call that started it.
Task<> SkinLoader::LoadPlayerSkin(Handle<SkinModel> skinModel, std::string outfitId, bool isLocal, bool castsShadow,
                                  CancellationToken token) {
    _skinHandle = {};
    _isSkinLoaded = false;
    auto lease = co_await ServiceController::Get<SkinViewConfigsProvider>()->LoadConfig(skinModel, outfitId, token);
    // Checked before any character is built, so a load cancelled during the wait leaves no skin
    // behind. The skin root is tested next because it may have gone in the meantime.
    token.ThrowIfCancelled();
    if (!lease.IsValid() || !_skinRoot) {
        co_return;
    }
    // Must come before the lease is stored, since ReleaseSkin empties _skinHandle. It also removes
    // a former character, so two never stand under the root together.
    ReleaseSkin();
    _skinHandle = std::move(lease);
    const Ref<Corvel::SkinView> view = _skinHandle.Asset()->Instantiate(*_skinRoot);
    _skinView = view;
    Node& character = view->Owner();
    character.SetLocalPosition(SkinPosition);
    view->CaptureRestPose();
    // Height of the ground for the skin: a player at z 2 with its shadow at local z 0.5 gives 2.5.
    // Without a shadow view it is 0.
    const float floor = _shadowView ? Owner().Position().z + _shadowView->Owner().LocalPosition().z : 0.f;
    view->SetSkinLOD(isLocal ? SkinLODType::High : SkinLODType::Medium, /*setupSkinVfx=*/true,
                     /*forceDefaultContext=*/true, floor, castsShadow);
    // Off just for cubes of other players; the local player's cube and every skin that is not a
    // cube keep it.
    view->SetSoftbodyEnabled(isLocal || !skinModel->IsCube());
    view->SetIsInGameplay(true);
    if (const auto materials = ServiceController::TryGet<ReplaceCharacterMaterialController>()) {
        materials->ApplyGameplay(*view);
    }
    view->UpdateSkinVfx(0, /*forceContext=*/true, SkinVfxType::Default);
    if (_viewCuller) {
        _viewCuller->BindSkinView(view);
    }
    _hasProjectedShadow = castsShadow;
    if (_shadowView) {
        // One shadow or the other: the shadow view is switched off when the skin casts its own, or
        // the player would have two.
        _shadowView->Owner().SetActive(!castsShadow);
        if (!castsShadow) {
            _shadowView->Setup(skinModel->IngameShadowSize());
            _shadowView->Show(true, /*animate=*/false);
        }
    }
    // Set before the event, so listeners already find the skin marked as loaded.
    _isSkinLoaded = true;
    OnSkinLoaded.Raise(*_skinHandle.Asset());
}

void SkinLoader::OnUpdateView() {
    if (!_isSkinLoaded || !_skinView) {
        return;
    }
    if (SceneViewContext* context = Context()) {
        if (const Frustum* frustum = context->GameplayFrustumPlanes()) {
            _skinView->UpdateIsInView(*frustum);
        }
    }
    CheckUnparentedSkin();
}

void SkinLoader::CheckUnparentedSkin() {
    Node& character = _skinView->Owner();
    // Nothing to do while the character is at home. It is also left where it is when the root is
    // gone or inactive.
    if (character.Parent() == _skinRoot.Get() || !_skinRoot || !_skinRoot->ActiveInHierarchy()) {
        return;
    }
    // Running tweens go first, as they could overwrite the pose that is reset below.
    Tween::KillAll(character);
    character.SetParent(_skinRoot, /*keepWorldPose=*/false);
    character.SetLocalPosition(SkinPosition);
    character.SetLocalRotation({});
    character.SetLocalScale(1.f);
}

void SkinLoader::OnDeactivate() {
    _skinASyncWatcher.ClearTokenSource();
    ReleaseSkin();
}

void SkinLoader::ReleaseSkin() {
    if (_viewCuller) {
        // Unbound while the view still exists, so the culler can unsubscribe from it.
        _viewCuller->UnbindSkinView();
    }
    if (_skinView) {
        Destroy(_skinView->Owner());
    }
    _skinView = nullptr;
    // Let go after the character is destroyed, so the asset is held for as long as its instance is
    // in use here.
    _skinHandle = {};
    _isSkinLoaded = false;
    _hasProjectedShadow = false;
}

} // namespace Corvel::Online
