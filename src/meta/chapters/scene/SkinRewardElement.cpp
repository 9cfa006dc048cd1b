/*
 * Stands a live character model on the road and manages the lease on its view config. Load takes
 * the lease and builds the model; Unload, or the end of a despawn, gives the lease back after the
 * model has been destroyed. A generation count tells a late despawn whether the lease is still the
 * one it started with.
 */
#include "meta/chapters/scene/SkinRewardElement.h"

#include "core/services/ServiceController.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "meta/chapters/scene/ChapterBackgroundController.h"
#include "skins/SkinController.h"
#include "skins/SkinViewConfigsProvider.h"
#include "skins/model/SkinModel.h"
#include "skins/view/SkinView.h"

namespace Corvel {

namespace {

constexpr float SpawnSeconds = 0.3f;
constexpr float DespawnSeconds = 0.3f;

} // namespace

SkinRewardElement::SkinRewardElement(std::string skinId, int level, float depth, RoadLane lane)
    : SceneElement(level, depth), SkinId(std::move(skinId)), _lane(lane) {}

Task<> SkinRewardElement::Load(Handle<Node> /*parent*/, Completion onComplete, CancellationToken token,
                               Handle<ChapterBackgroundController> controller) {
    Status = ElementStatus::Loading;
    const Handle<SkinModel> skin = ServiceController::Get<SkinController>()->GetSkinById(SkinId);
    if (skin) {
        // Set before the config is awaited, so BaseElevation is right while the model is still
        // loading.
        _baseElevation = skin->ChapterRewardElevation();
    }
    AssetLease<SkinViewConfig> lease =
        co_await ServiceController::Get<SkinViewConfigsProvider>()->LoadConfig(skin, "", token);
    if (!lease.IsValid()) {
        // Ends a Spawn that is waiting for Root; onComplete is not called.
        Status = ElementStatus::Unloaded;
        co_return;
    }
    // The element was unloaded or despawned, or the controller went away, during the wait. The new
    // lease was not stored yet, so it is disposed of here and the status is left as it was found.
    if (Status != ElementStatus::Loading || !controller) {
        lease.Dispose();
        co_return;
    }
    ReleaseHeldConfig();
    _skinLease = std::move(lease);
    ++_leaseGeneration;
    SkinView& view = controller->InstantiateCharacterElement(*_skinLease.Asset());
    view.Owner().SetLayerRecursively(SceneElementsLayer);
    view.SetSoftbodyEnabled(true);
    view.UpdateSkinVfx(0, /*forceContext=*/true, SkinVfxType::Idle);
    view.SetSkinLOD(SkinLODType::High, /*setupSkinVfx=*/true, /*forceDefaultContext=*/false);
    _skinRenderer = view.SkinRenderer();
    controller->ApplyCharacterShadow(_skinRenderer);
    Root = view.Owner();
    ResetRootUnspawned();
    // The height comes from the road's slope at the element's centre; _baseElevation is not added
    // here.
    Root->SetLocalPosition({X(_lane), ChapterBackgroundController::Slope(ZCenter()), ZCenter()});
    Status = ElementStatus::Loaded;
    if (onComplete) {
        onComplete();
    }
}

void SkinRewardElement::UpdateShadowPlane(ChapterBackgroundController& controller, float depth) {
    controller.UpdateShadowPlane(_skinRenderer, Root, depth);
}

void SkinRewardElement::ResetRootUnspawned() {
    if (Root) {
        Root->SetLocalScale(Vector3(0.f));
    }
}

void SkinRewardElement::AnimateSpawn(Completion onComplete) {
    Tween::Scale(*Root, SkinRewardsScale, SpawnSeconds).Ease(Ease::OutBack).OnComplete(this, std::move(onComplete));
}

void SkinRewardElement::AnimateDespawn(Completion onComplete) {
    // The character keeps its lease until the end of the wait; a later unload may have let it go already.
    const int heldAtStart = _leaseGeneration;
    // Nothing is scaled here: the model simply stays for 0.3 s. The call is tied to this element
    // rather than to Root.
    Tween::DelayedCall(this, DespawnSeconds, [this, heldAtStart, onComplete = std::move(onComplete)] {
        _skinRenderer = {};
        if (onComplete) {
            // Destroys the model through the base class's completion, so it has to run before the
            // lease is released.
            onComplete();
        }
        // If a despawn starts at generation 1 and a reload takes the count to 2 during the wait,
        // the new lease is kept.
        if (_skinLease.IsValid() && _leaseGeneration == heldAtStart) {
            ReleaseHeldConfig();
        }
    });
}

void SkinRewardElement::Unload() {
    SceneElement::Unload();
    ReleaseHeldConfig();
}

// Also runs with nothing held, as on the first Load.
void SkinRewardElement::ReleaseHeldConfig() {
    _skinLease.Dispose();
    _skinLease = AssetLease<SkinViewConfig>::Empty();
}

} // namespace Corvel
