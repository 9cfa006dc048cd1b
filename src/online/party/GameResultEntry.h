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
    /// The alternative look of the skin, because another player wears the same one.
    bool UseAlternativeVisuals = false;
    /// 0 unless teams were played.
    int TeamId = 0;
};

} // namespace Corvel
