/*
 * Waits, through the updater's listener, for a verified frame in which at least as many entities
 * carry a skin as the match has places, then starts one load for each distinct pair of skin and
 * outfit. The leases that come back are held until the component is destroyed.
 */
#include "online/views/player/MatchSkinPreloader.h"

#include "online/simulation/Frame.h"
#include "online/views/kit/EntityViewUpdater.h"
#include "online/views/kit/LockstepMatchRunner.h"
#include "skins/SkinController.h"
#include "skins/SkinViewConfigsProvider.h"
#include "skins/model/SkinModel.h"

#include <fmt/format.h>

namespace Corvel::Online {

using namespace Simulation;

void MatchSkinPreloader::OnUpdate() {
    // The views' updater starts with the scene's services, after this has woken.
    if (_listener || _preloaded) {
        return;
    }
    if (const auto updater = ServiceController::TryGet<EntityViewUpdater>()) {
        _listener = updater->AddUpdateListener([this] { OnUpdateView(); });
    }
}

void MatchSkinPreloader::OnUpdateView() {
    const auto updater = ServiceController::TryGet<EntityViewUpdater>();
    const Frame* verified = updater && updater->Runner() ? updater->Runner()->VerifiedFrame() : nullptr;
    if (_preloaded || !verified) {
        return;
    }
    int skins = 0;
    for ([[maybe_unused]] const Entity player : verified->Filter<Simulation::Skin>()) {
        ++skins;
    }
    // Until the last player's skin is in, this is tried again on each update: with 3 of 4 it
    // returns.
    if (skins < verified->Config().MaxPlayers) {
        return;
    }
    _preloaded = true;
    for (const Entity player : verified->Filter<Simulation::Skin>()) {
        const Simulation::Skin& skin = verified->Get<Simulation::Skin>(player);
        // Two players in the same skin and outfit give the same key, so the second insert fails
        // and one load serves both.
        if (_keys.insert(fmt::format("{}|{}", skin.SkinId.View(), skin.OutfitId.View())).second) {
            Preload(std::string(skin.SkinId.View()), std::string(skin.OutfitId.View()), _lifetime.Token()).Forget();
        }
    }
}

Task<> MatchSkinPreloader::Preload(std::string skinId, std::string outfitId, CancellationToken token) {
    const auto skins = ServiceController::TryGet<SkinController>();
    const Handle<SkinModel> model = skins ? skins->TryGetSkinById(skinId) : nullptr;
    if (!model) {
        co_return;
    }
    auto lease = co_await ServiceController::Get<SkinViewConfigsProvider>()->LoadConfig(model, outfitId, token);
    // The component may have been destroyed during the load, so the token is checked before the
    // lease is stored in its list.
    token.ThrowIfCancelled();
    if (lease.IsValid()) {
        _handles.push_back(std::move(lease));
    }
}

void MatchSkinPreloader::OnDestroy() {
    _lifetime.Cancel();
    _listener.reset();
    _handles.clear();
}

} // namespace Corvel::Online
