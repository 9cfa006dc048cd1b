/*
 * Slows the players who enter a field around the owner and shows an effect on them until they
 * leave. The field is created once on initialization and reports entries and exits through two
 * callbacks, which lead to AddEffect and RemoveEffect. _speedIds links each slowed player to the
 * id of its speed multiplier, so that exactly this multiplier can be taken back later. Destroying
 * the power undoes whatever is still in force.
 */
#include "powers/freezing/FreezingFieldPower.h"

#include "core/services/ServiceController.h"
#include "engine/scene/Node.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "powers/fields/PowerFieldView.h"
#include "powers/speed/PowerTemplate.h"

#include <algorithm>

namespace Corvel {

std::string FreezingFieldPowerSettings::UpgradableParameterValue() const {
    return OneDecimal(FieldRadius);
}

bool FreezingFieldPower::IsSlowing(const IPlayer& player) const {
    // Compares identity, and is true only for a player whose multiplier is on record, not for one
    // that merely shows the effect.
    return std::ranges::any_of(_speedIds, [&player](const auto& entry) { return entry.first.Get() == &player; });
}

void FreezingFieldPower::OnPowerInitialized() {
    TypedPowerBase::OnPowerInitialized();
    const Handle<IPlayer> owner = Owner();
    const FreezingFieldPowerViewConfig view = ViewConfig() ? *ViewConfig() : FreezingFieldPowerViewConfig{};
    // Without an owner there is no field, and activation then does nothing.
    _powerField =
        owner ? PowerFieldView::Instantiate(view.freezingField, ContainerEnum::PooledItems) : Handle<PowerFieldView>{};
    if (_powerField) {
        _powerField->Setup(
            owner, Settings().FieldRadius, view.openDuration, view.closeDuration,
            [this](const Handle<Player>& player, bool isOwner) {
                // The owner is reported too, but moves through its own field unslowed.
                if (!isOwner) {
                    AddEffect(player);
                }
            },
            [this](const Handle<Player>& player, bool isOwner) {
                if (!isOwner) {
                    RemoveEffect(player);
                }
            });
    }
}

void FreezingFieldPower::OnPowerActivated(bool isActive) {
    TypedPowerBase::OnPowerActivated(isActive);
    if (!_powerField) {
        return;
    }
    _powerField->ActivateAround(Owner(), isActive, /*animateOpen=*/true, /*animateClose=*/true, -1.f);
}

void FreezingFieldPower::AddEffect(const Handle<Player>& player) {
    const FreezingFieldPowerViewConfig* view = ViewConfig();
    // The slowdown depends on the effect as well: with no effect prefab named, this returns before
    // a multiplier is added.
    if (!player || !view || view->EffectPrefab().empty()) {
        return;
    }
    const Handle<IPlayer> slowed(player);
    _effects.Show(*player, view->EffectPrefab());
    // Keeps one entry per player. A repeated entry shows the effect again but adds no second
    // multiplier, which would stack on the first.
    if (std::ranges::find(_speedIds, slowed, &decltype(_speedIds)::value_type::first) != _speedIds.end()) {
        return;
    }
    if (const Handle<PlayerSpeedModel> speed = player->SpeedModel()) {
        _speedIds.emplace_back(slowed, speed->AddMultiplier(view->speedMultiplier, view->speedMultiplier,
                                                            view->speedSmoothDuration, Ease::InOutQuad));
    }
}

void FreezingFieldPower::RemoveEffect(const Handle<Player>& player) {
    if (!player) {
        return;
    }
    const Handle<IPlayer> slowed(player);
    _effects.Hide(*player);
    const auto id = std::ranges::find(_speedIds, slowed, &decltype(_speedIds)::value_type::first);
    // A player who was never slowed has nothing more to undo.
    if (id == _speedIds.end()) {
        return;
    }
    // A new life of the player has cleared its multipliers already.
    if (const Handle<PlayerSpeedModel> speed = player->SpeedModel(); speed && speed->HasMultiplier(id->second)) {
        speed->RemoveMultiplier(id->second, 0.f);
    }
    // Dropped even if the multiplier was already gone, or the player's next entry would be taken
    // for a repeat and not slow it.
    _speedIds.erase(id);
}

void FreezingFieldPower::OnPowerDestroyed() {
    TypedPowerBase::OnPowerDestroyed();
    _effects.DestroyAll();
    // The list is taken out before the loop, so a RemoveEffect call arriving meanwhile finds it
    // empty and cannot disturb the iteration.
    for (const auto& [player, id] : std::exchange(_speedIds, {})) {
        const Handle<PlayerSpeedModel> speed = player ? player->SpeedModel() : Handle<PlayerSpeedModel>{};
        if (speed && speed->HasMultiplier(id)) {
            speed->RemoveMultiplier(id, 0.f);
        }
    }
    if (_powerField) {
        // The field would otherwise stay in the pool, and tell this power of the players that it sweeps over.
        if (_powerField->Collider()) {
            // Cleared before the node is destroyed, so that no callback reaches this power while
            // it is being taken down.
            _powerField->Collider()->Setup(nullptr, {}, {});
        }
        Destroy(_powerField->Owner());
    }
}

} // namespace Corvel
