#pragma once

#include "economy/CurrencyAmount.h"
#include "sdk/ads/Placement.h"

namespace Corvel {

/// A mission's prize of season currency. The header has no counter for it: its drops fly into the chapter's level
/// panel instead, which hides again once they have landed.
class MissionSeasonCurrency {
public:
    static void Pay(CurrencyAmount prize, Placement placement);
};

} // namespace Corvel
