#pragma once

#include "characters/health/CharacterHealthController.h"
#include "core/services/IService.h"
#include "core/signals/GameMode.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace Corvel {

class CharacterModel;
class Player;

/// Keeps the health of the players of a match that powers are wearing down: it makes a player's controller when a
/// source first affects it, gives it a bar on the player's tag, routes each source's damage to it, and starts it over
/// when the player dies and when the match ends. Asleep while its object is inactive.
class CharactersHealthBarManager final : public Component, public IService {
public:
    void OnServiceInitialize() override;

    /// Shows the player's health bar.
    void AddListener(IPlayer& player, const Handle<ICharacterHealthListener>& listener);
    /// Without a source left, the player's health is full again and its bar hides.
    void RemoveListener(IPlayer& player, const Handle<ICharacterHealthListener>& listener);
    /// Takes the percentage of a full bar from every living player that the source affects.
    void RemoveHealth(const Handle<ICharacterHealthListener>& listener, float healthPercentage);
    /// Forgets the source everywhere.
    void NotifyListenerDestroyed(const Handle<ICharacterHealthListener>& listener);

    /// Null while no source has touched the player.
    const CharacterHealthController* FindController(const IPlayer& player) const;

private:
    struct Entry {
        std::unique_ptr<CharacterHealthController> Controller;
        /// What its bar hangs on, so that a new tag gets the bar again.
        Handle<Object> Player;
    };

    bool IsAwake() const;
    CharacterHealthController& GetOrCreate(IPlayer& player);
    static Handle<CharacterHealthbarView> RentView(IPlayer& player);
    void OnHudViewChanged(const Handle<Object>& player);
    void OnPlayerDying(const Handle<Player>& player, const Handle<Player>& killer);
    void OnGameEnded(const Handle<CharacterModel>& character, int paintedPercent, GameMode mode);
    Entry* Find(const IPlayer& player);

    std::vector<Entry> _controllers;
};

} // namespace Corvel
