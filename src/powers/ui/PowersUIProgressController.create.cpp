/*
 * Builds the controller that ties a character's gauge to its powers, and picks the gauge it
 * drives: a reskinned one taken from the object pool, or a classic element kept by the player's UI
 * container. Create gives null unless the character has a class, a player, a power controller, a
 * trigger and a view to show. The reskinned gauge alone is remembered in _pooledView, so
 * ReturnView hands that one back and does nothing for a classic one.
 */
#include "powers/ui/PowersUIProgressController.h"

#include "characters/CharacterController.h"
#include "characters/CharactersUtils.h"
#include "core/services/ServiceController.h"
#include "gameplay/hud/camera/FollowTarget.h"
#include "gameplay/match/player/IPlayer.h"
#include "powers/core/IPowersTrigger.h"
#include "powers/core/PowersController.h"
#include "powers/ui/PowerUIProgressView.h"
#include "powers/ui/PowerUIProgressViewV2.h"
#include "ui/playerhud/PlayerPooledContainer.h"

namespace Corvel {

namespace {

constexpr int PreloadedGauges = 4;
constexpr int GaugesIncrement = 2;

/// A reskinned gauge from the pool, following the character among the players' UI; none when the pool has none.
Handle<PowerUIProgressViewV2> TakeReskinnedGauge(CharacterController& character,
                                                 const Handle<PlayerPooledContainer>& container) {
    const auto pools = ServiceController::TryGet<ObjectPoolManager>();
    const Handle<PowerUIProgressViewV2> pooled =
        pools ? pools->Get<PowerUIProgressViewV2>(PowersUIProgressController::ReskinnedPoolKey) : nullptr;
    if (!pooled) {
        return nullptr;
    }
    pooled->GetFollowTarget()->SetTarget(character.Owner());
    // The gauge becomes a sibling of the container, not its child. Without a container it stays
    // under the parent it had in the pool, and is still shown.
    if (container && container->Owner().Parent()) {
        pooled->Owner().SetParent(*container->Owner().Parent(), /*keepWorldPose=*/false);
    }
    pooled->Owner().SetActive(true);
    return pooled;
}

} // namespace

PoolPreRegisteredItemsConfig PowersUIProgressController::PoolEntries() {
    return {{{ReskinnedPoolKey, PowerUIProgressViewV2::Build, PreloadedGauges, GaugesIncrement},
             {ClassicPoolKey, PowerUIProgressView::Build, PreloadedGauges, GaugesIncrement}}};
}

Ref<PowersUIProgressController> PowersUIProgressController::Create(CharacterController& character) {
    const Handle<IPlayer>& player = character.Player();
    // Checked before any view is taken, so that a refused character doesn't keep a gauge out of
    // the pool.
    if (character.Config().Class == CharacterClassType::None || !player || !character.PowerController() ||
        !character.PowersTrigger()) {
        return nullptr;
    }
    const Handle<PlayerPooledContainer> container = player->UIContainer();
    IPowerUIProgressView* view = nullptr;
    Handle<PowerUIProgressViewV2> pooled;
    // There is no falling back between the two: with the reskin on and no gauge from the pool,
    // Create returns null even if the container could supply a classic one.
    if (IsReskinEnabled()) {
        pooled = TakeReskinnedGauge(character, container);
        view = pooled.Get();
    } else if (container) {
        view = container->GetOrCreateElement<PowerUIProgressView>(ClassicPoolKey).Get();
    }
    if (!view) {
        return nullptr;
    }
    const Ref<PowersUIProgressController> controller = MakeRef<PowersUIProgressController>(
        player, character.PowerController(), CharactersUtils::GetCharacterClass(character.Config().Class),
        character.PowersTrigger()->TriggerType(), *view);
    controller->_pooledView = pooled;
    return controller;
}

void PowersUIProgressController::ReturnView() {
    // Emptying the field first makes a second call a no-op, so the same gauge can't enter the pool
    // twice.
    const Handle<PowerUIProgressViewV2> view = std::exchange(_pooledView, nullptr);
    if (!view) {
        return;
    }
    view->ResetForReuse();
    view->GetFollowTarget()->SetTarget(nullptr);
    if (const auto pools = ServiceController::TryGet<ObjectPoolManager>()) {
        pools->Return(ReskinnedPoolKey, view);
    }
}

} // namespace Corvel
