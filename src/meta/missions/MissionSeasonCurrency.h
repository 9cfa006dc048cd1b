#pragma once

#include "economy/CurrencyAmount.h"
#include "sdk/ads/Placement.h"

namespace Corvel {

/// A mission's prize of season currency. The header has no counter for it: its drops fly into the chapter's level
/// panel instead, which hides again once they have landed.
class MissionSeasonCurrency {
public:
    static void Pay(CurrencyAmount prize, Placement placement);
    /// Tells analytics of the gain, for a screen that pays the prize and shows its flight itself.
    static void TrackGain(const CurrencyAmount& prize);
};

} // namespace Corvel
