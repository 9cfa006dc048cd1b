#pragma once

namespace Corvel {

class Node;
enum class Placement;

/// Grants XP.
// TODO(meta/missions): everything but what the player calls
class XPEconomyHelper {
public:
    static void AddGameplayXP(const std::string& /*economyPlacementId*/, int /*count*/) {}
    /// The percent that is left over, if any was turned into XP.
    static std::optional<float> TryAddPaintCollectedXP(float /*paint*/) { return std::nullopt; }
    static void AddXP(const std::string& /*tapId*/, Placement, const Handle<Node>& /*origin*/, float /*delay*/) {}
};

} // namespace Corvel
