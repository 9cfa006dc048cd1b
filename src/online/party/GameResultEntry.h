#pragma once

#include <string>

namespace Corvel {

/// One player's line of a finished online match, as the party's results show it.
struct GameResultEntry {
    std::string Name;
    std::string SkinId;
    std::string OutfitId;
    /// Territory, in percent.
    float Score = 0.f;
    bool IsRealPlayer = false;
    bool IsLocalPlayer = false;
    bool IsDisconnected = false;
    int KillCount = 0;
    int DeathCount = 0;
    /// Which of the skin's looks the player wore, because another player wears the same one (0: its own).
    int SkinVariant = 0;
    /// 0 unless teams were played.
    int TeamId = 0;
};

} // namespace Corvel
