/*
 * Turns deaths in the match into cars behind the killer: the victim's skin is read from the
 * verified frame, resolved to a model and added to this player's train. The player's own death
 * destroys the train. New cars are then set up through a static event shared between trains, so
 * the handler filters it, and _listensToCars keeps that subscription single and its removal
 * paired.
 */
#include "online/views/effects/PlayerTrainView.h"

#include "core/logging/VandorLogger.h"
#include "engine/scene/Node.h"
#include "gameplay/arena/train/cars/BotTrainUtils.h"
#include "online/simulation/Frame.h"
#include "online/views/common/ViewHelpers.h"
#include "online/views/effects/LockstepEnemyTrain.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"

#include <fmt/format.h>

namespace Corvel::Online {

using namespace Simulation;

void PlayerTrainView::OnActivate(const Frame& frame) {
    // Returning before the subscriptions is what lets OnPlayerDeath use _train without a null
    // check.
    if (!_train) {
        VandorLogger::LogError(
            "[PlayerTrainView] _train is not assigned on the prefab; train disabled for this player.",
            LogCategory::Pools);
        return;
    }
    _train->SetInitialWagonTarget(Owner());
    _isLocal = LocalPlayerViewUtils::IsLocalViewTarget(&frame, Entity());
    Subscribe<EventOnPlayerDeath>(
        [this](const EventOnPlayerDeath& death) { OnPlayerDeath(death.Player, death.Killer); });
    if (!_listensToCars) {
        _listensToCars = true;
        EnemyTrain::EnemyAdded().Subscribe(this, &PlayerTrainView::OnEnemyAdded);
    }
}

void PlayerTrainView::OnPlayerDeath(Simulation::Entity player, Simulation::Entity killer) {
    // Own death is tested first, so a player that killed itself loses its train and gains no car.
    if (player == Entity()) {
        _train->DestroyTrain();
        return;
    }
    if (killer != Entity()) {
        return;
    }
    const Frame* verified = VerifiedFrame();
    const auto* skin = verified ? verified->TryGet<Simulation::Skin>(player) : nullptr;
    if (!skin) {
        VandorLogger::LogError(
            fmt::format("[PlayerTrainView] Victim {} has no Skin component; skipping train add.", player.Index),
            LogCategory::Pools);
        return;
    }
    const auto skins = ServiceController::TryGet<SkinController>();
    const Handle<SkinModel> model = skins ? skins->TryGetSkinById(skin->SkinId.View()) : nullptr;
    if (!model) {
        VandorLogger::LogError(
            fmt::format("[PlayerTrainView] No SkinModel for id '{}'; skipping train add.", skin->SkinId.View()),
            LogCategory::Pools);
        return;
    }
    _train->AddEnemy({model, std::string(skin->OutfitId.View()), Vector3(1.f), model->TrailColor()});
    if (_isLocal) {
        BotTrainUtils::PlayCheer(_train->Cars());
    }
}

void PlayerTrainView::OnEnemyAdded(const Handle<IEnemyTrain>& train, const Handle<EnemyTrainCar>& car) {
    // The event also reports cars of other trains, so the sender is compared by address with this
    // player's own train.
    if (!car || !_train || train.Get() != static_cast<IEnemyTrain*>(_train.Get())) {
        return;
    }
    // Index of the last car: with three cars it is 2, and an empty list gives 0 rather than -1.
    BotTrainUtils::ApplyBaseline(*car, std::max(0, static_cast<int>(_train->Cars().size()) - 1));
}

void PlayerTrainView::OnDeactivate() {
    // The exchange reads and clears the flag in one step, so whichever of OnDeactivate and
    // OnDestroy runs first unsubscribes and the other does nothing.
    if (std::exchange(_listensToCars, false)) {
        EnemyTrain::EnemyAdded().Unsubscribe(this, &PlayerTrainView::OnEnemyAdded);
    }
    if (_train) {
        _train->DestroyTrain();
    }
}

void PlayerTrainView::OnDestroy() {
    if (std::exchange(_listensToCars, false)) {
        EnemyTrain::EnemyAdded().Unsubscribe(this, &PlayerTrainView::OnEnemyAdded);
    }
}

} // namespace Corvel::Online
