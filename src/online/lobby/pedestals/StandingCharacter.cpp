/*
 * Loads a skin's configuration, builds its character in a container and hands back the view
 * together with the lease. The caller keeps the result and ends it with Remove. Every failure
 * gives an empty result, so callers test the view or the lease rather than catch a special value.
 */
#include "online/lobby/pedestals/StandingCharacter.h"

#include "core/services/ServiceController.h"
#include "engine/scene/Node.h"
#include "skins/SkinViewConfigsProvider.h"
#include "skins/view/PremiumSkinVfxHelper.h"
#include "skins/view/SkinView.h"
#include "utils/extensions/Transforms.h"

#include <vector>

namespace Corvel {

Task<StandingCharacter> StandingCharacter::LoadAsync(Handle<SkinModel> skin, std::string outfitId,
                                                     Handle<Node> container, int layer, int sortingOrder,
                                                     CancellationToken token) {
    const auto provider = ServiceController::TryGet<SkinViewConfigsProvider>();
    if (!skin || !provider) {
        co_return StandingCharacter{};
    }
    auto lease = co_await provider->LoadConfig(skin, outfitId, token);
    // The container may have gone and the token been cancelled during the wait, so both are looked
    // at again before anything is built.
    if (!lease.IsValid() || token.IsCancelled() || !container) {
        lease.Dispose();
        co_return StandingCharacter{};
    }
    const Ref<SkinView> view = lease.Asset()->Instantiate(*container);
    view->Owner().SetLocalRotation(SkinView::UprightRotation());
    if (view->SkinVFXHelper()) {
        view->SkinVFXHelper()->Clear();
    }
    view->SetSkinLOD(SkinLODType::High);
    view->UpdateSkinVfx(sortingOrder, true, SkinVfxType::Idle);
    view->ApplyUIRenderQueue(sortingOrder);
    // The layer is set after instantiation so that it reaches the new character's nodes too.
    container->SetLayerRecursively(layer);
    co_return StandingCharacter{std::move(lease), Handle<SkinView>(view)};
}

void StandingCharacter::Remove(const Handle<Node>& container) {
    if (container) {
        // The character goes before its lease, so that no view is left standing on assets already
        // let go.
        Transforms::DestroyChildren(*container);
    }
    View = {};
    Lease.Dispose();
}

} // namespace Corvel
