#pragma once

#include "economy/CurrencyAmount.h"
#include "sdk/ads/Placement.h"

namespace Corvel {

/// A mission's prize of season currency. The header has no counter for it: its drops fly into the chapter's level
/// panel instead, which hides again once they have landed.
class MissionSeasonCurrency {
public:
    static void Pay(CurrencyAmount prize, Placement placement);
    /// Only reports the gain; the weekly missions' screen flies the drops itself.
    static void Track(const CurrencyAmount& prize);
};

} // namespace Corvel
