#pragma once

#include "engine/data/DateTime.h"

namespace Corvel {

/// An item of the characters shop that the screen's rolling highlight can pick.
class HighlightableShopItem {
public:
    virtual bool CanHighlight() const = 0;
    virtual void Highlight() = 0;

protected:
    ~HighlightableShopItem() = default;
};

/// One of the two free slots of the deals, which the screen drives alike.
class ICoinsFreeDealItem {
public:
    virtual void SetupCoinDeal(int coinAmount, bool redeemable) = 0;
    /// Counts down to when the slot may be redeemed again.
    virtual void SetupTimer(DateTime nextRefresh) = 0;

protected:
    ~ICoinsFreeDealItem() = default;
};

} // namespace Corvel
