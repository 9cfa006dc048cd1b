#pragma once

namespace Corvel {

/// Grants XP.
// TODO(meta/missions): everything but what the player calls
class XPEconomyHelper {
public:
    static void AddGameplayXP(const std::string& /*economyPlacementId*/, int /*count*/) {}
    /// The percent that is left over, if any was turned into XP.
    static std::optional<float> TryAddPaintCollectedXP(float /*paint*/) { return std::nullopt; }
};

} // namespace Corvel
