/*
 * Keeps one entry per affected player and forwards calls to that player's controller. The first
 * source added creates the entry, subscribes to the player's signals and rents a bar; a changed
 * tag rents another, a death resets the controller but keeps the entry, and the end of the game
 * clears the list and drops the subscriptions. Calls from sources are ignored while the object is
 * inactive, whereas the signal handlers do not check for it.
 */
#include "characters/health/CharactersHealthBarManager.h"

#include "characters/health/CharacterHealthbarView.h"
#include "core/signals/EventBus.h"
#include "engine/scene/Node.h"
#include "gameplay/match/player/Player.h"
#include "ui/playerhud/PlayerPooledContainer.h"

#include <algorithm>
#include <ranges>

namespace Corvel {

void CharactersHealthBarManager::OnServiceInitialize() {
    EventBus::GameEnded.Subscribe(this, &CharactersHealthBarManager::OnGameEnded);
}

void CharactersHealthBarManager::AddListener(IPlayer& player, const Handle<ICharacterHealthListener>& listener) {
    if (!IsAwake()) {
        return;
    }
    GetOrCreate(player).AddListener(listener);
}

void CharactersHealthBarManager::RemoveListener(IPlayer& player, const Handle<ICharacterHealthListener>& listener) {
    if (!IsAwake()) {
        return;
    }
    if (Entry* entry = Find(player)) {
        entry->Controller->RemoveListener(listener);
    }
}

void CharactersHealthBarManager::RemoveHealth(const Handle<ICharacterHealthListener>& listener,
                                              float healthPercentage) {
    if (!IsAwake()) {
        return;
    }
    // From the last, as a depletion may kill, and a death resets or drops entries.
    for (std::size_t index = _controllers.size(); index-- > 0;) {
        // With five entries, if handling index 4 ends the game and empties the list, indices 3 to
        // 0 are skipped.
        if (index >= _controllers.size()) {
            continue;
        }
        CharacterHealthController& controller = *_controllers[index].Controller;
        const Handle<IPlayer> player = controller.Owner();
        // The player is gone. Erasing shifts only the entries behind it, which this backward loop
        // has already visited.
        if (!player) {
            _controllers.erase(_controllers.begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        if (!player->IsDead()) {
            controller.TryRemoveHealth(listener, healthPercentage);
        }
    }
}

void CharactersHealthBarManager::NotifyListenerDestroyed(const Handle<ICharacterHealthListener>& listener) {
    if (!IsAwake()) {
        return;
    }
    for (const Entry& entry : _controllers) {
        // A loop, since a source may have been added twice. The handle must still be valid, as
        // HasListener denies an empty one and nothing would be removed.
        while (entry.Controller->HasListener(listener)) {
            entry.Controller->RemoveListener(listener);
        }
    }
}

const CharacterHealthController* CharactersHealthBarManager::FindController(const IPlayer& player) const {
    for (const Entry& entry : _controllers) {
        if (entry.Controller->Owner().Get() == &player) {
            return entry.Controller.get();
        }
    }
    return nullptr;
}

bool CharactersHealthBarManager::IsAwake() const {
    return Owner().ActiveInHierarchy();
}

CharacterHealthController& CharactersHealthBarManager::GetOrCreate(IPlayer& player) {
    if (Entry* entry = Find(player)) {
        return *entry->Controller;
    }
    const Handle<Object> object = dynamic_cast<Object*>(&player);
    if (auto* base = dynamic_cast<PlayerBase*>(&player)) {
        // Captures the handle and not the reference, so a late signal finds an empty handle
        // instead of a dangling player. Runs once per entry, as a known player has returned above.
        base->HudViewChanged.Subscribe(this, [this, object] { OnHudViewChanged(object); });
    }
    if (auto* offline = dynamic_cast<Player*>(&player)) {
        offline->Dying.Subscribe(this, &CharactersHealthBarManager::OnPlayerDying);
    }
    // Without a container there is no bar yet; the controller counts all the same and can get one
    // through OnHudViewChanged.
    auto controller = std::make_unique<CharacterHealthController>(Handle<IPlayer>(player), RentView(player));
    // The controller is on the heap, so this reference outlives a regrowth of the list.
    return *_controllers.emplace_back(Entry{std::move(controller), object}).Controller;
}

Handle<CharacterHealthbarView> CharactersHealthBarManager::RentView(IPlayer& player) {
    const Handle<PlayerPooledContainer> container = player.UIContainer();
    return container ? container->GetOrCreateElement<CharacterHealthbarView>(CharacterHealthbarView::PoolKey) : nullptr;
}

void CharactersHealthBarManager::OnHudViewChanged(const Handle<Object>& player) {
    const Handle<IPlayer> owner = player.As<IPlayer>();
    if (!owner) {
        return;
    }
    if (Entry* entry = Find(*owner)) {
        entry->Controller->BindView(RentView(*owner));
    }
}

void CharactersHealthBarManager::OnPlayerDying(const Handle<Player>& player, const Handle<Player>& /*killer*/) {
    if (Entry* entry = player ? Find(*player) : nullptr) {
        entry->Controller->Reset();
    }
}

void CharactersHealthBarManager::OnGameEnded(const Handle<CharacterModel>& /*character*/, int /*paintedPercent*/,
                                             GameMode /*mode*/) {
    // Taken out first, so that code run from here finds the list already empty.
    for (const Entry& entry : std::exchange(_controllers, {})) {
        entry.Controller->Reset();
        if (const Handle<PlayerBase> player = entry.Player.As<PlayerBase>()) {
            // The lambda has no method to name, hence UnsubscribeAll; without it a player met
            // again in the next match would be subscribed twice.
            player->HudViewChanged.UnsubscribeAll(this);
        }
        if (const Handle<Player> player = entry.Player.As<Player>()) {
            player->Dying.Unsubscribe(this, &CharactersHealthBarManager::OnPlayerDying);
        }
    }
}

// The pointer holds only until the list changes.
CharactersHealthBarManager::Entry* CharactersHealthBarManager::Find(const IPlayer& player) {
    const auto found = std::ranges::find_if(
        _controllers, [&](const Entry& entry) { return entry.Controller->Owner().Get() == &player; });
    return found == _controllers.end() ? nullptr : &*found;
}

} // namespace Corvel
