#pragma once

namespace Corvel {

/// Questions about characters.
// TODO(characters): everything but what the player calls
class CharactersUtils {
public:
    static bool CharacterPowersEnabled() { return false; }
};

} // namespace Corvel
