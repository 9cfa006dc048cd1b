#pragma once

#include <string>

namespace Corvel {

class Player;

/// Who killed the local player last, for analytics.
struct KillerInfoStruct {
    std::string characterId;
    int characterLevel = 0;
    bool isPowerActive = false;
    std::string killerProfile = "Default";

    static KillerInfoStruct Describe(const Player& victim, const Player* killer);

    void Reset() { *this = {}; }
};

} // namespace Corvel
