#pragma once

#include "engine/object/Object.h"

namespace Corvel {

class IPlayer;

/// A source that wears a player's health down, and is told how it goes. Whatever implements it is also an Object.
class ICharacterHealthListener {
public:
    virtual void OnHealthDepleted(const Handle<IPlayer>& player) = 0;
    /// The health runs from 0 to 1.
    virtual void OnHealthUpdated(const Handle<IPlayer>& player, float health) = 0;

protected:
    ~ICharacterHealthListener() = default;
};

} // namespace Corvel
