#pragma once

namespace Corvel {

/// What a player plays as.
// TODO(characters): everything but what the player calls
class ICharacterModel {
public:
    virtual bool IsLegacy() const = 0;

protected:
    ~ICharacterModel() = default;
};

} // namespace Corvel
