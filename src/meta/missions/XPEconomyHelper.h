#pragma once

#include "economy/CurrencyAmount.h"
#include "engine/object/Object.h"

#include <optional>
#include <string>

namespace Corvel {

class Node;
enum class Placement;

/// Grants XP: during a match into the local player's tally, which the balance receives when the match ends, and
/// elsewhere straight into the balance.
class XPEconomyHelper {
public:
    static constexpr float PaintPercentPerReward = 5.f;

    /// Once for each of `count`. Nothing in chapter mode or while the road is off.
    static void AddGameplayXP(const std::string& tapId, int count);
    /// Outside play, with its floating text at `origin` after `delay` seconds.
    static void AddXP(const std::string& tapId, Placement placement, const Handle<Node>& origin, float delay);
    /// Turns each whole 5 percent of `paint` into XP. When it did, or would have, the percent that is left over.
    static std::optional<float> TryAddPaintCollectedXP(float paint);
    /// The step's reward, when it has one.
    static std::optional<CurrencyAmount> TryGetRankUpReward(int stepIndex);
};

} // namespace Corvel
