#pragma once

#include "economy/CurrencyAmount.h"
#include "economy/CurrencyHudOptions.h"
#include "engine/object/Event.h"
#include "sdk/ads/Placement.h"

#include <cstdint>
#include <string>

namespace Corvel {

class RectTransform;
struct ChestPrize;

/// What may go with a grant.
struct GrantOptions {
    std::string PlacementId{};
    CurrencyHudOptions HudOptions{};
    bool IsIAP = false;
    bool DontTrack = false;
    /// For a chest. It runs also when the chest is paid out as a currency, or cannot be opened.
    Action OnChestClosed{};
    Ref<ChestPrize> ForcedClassicChestPrize{};
    Handle<RectTransform> ChestOrigin{};
};

/// What may go with a payment.
struct SpendOptions {
    std::string PlacementId{};
    CurrencyHudOptions HudOptions{};
};

/// The player's balances. See docs/economy.md.
class CurrenciesController {
public:
    /// With the new balance and the change, once both are stored.
    static inline Event<Currency, std::int64_t, std::int64_t, CurrencyHudOptions> OnCurrencyChanged;

    static std::int64_t GetCurrency(Currency type);

    /// A negative quantity lowers the balance. A chest changes none: it is opened.
    static void AddCurrency(Currency type, std::int64_t qty, Placement placement, const GrantOptions& options = {});
    static void AddCurrency(CurrencyAmount amount, Placement placement, const GrantOptions& options = {});
    static void AddCurrency(const CurrencyValue& value, Placement placement, const GrantOptions& options = {});

    static bool CanSpendCurrency(Currency type, std::int64_t qty);
    static bool CanSpendCurrency(CurrencyAmount cost) { return CanSpendCurrency(cost.Currency, cost.Quantity); }
    /// False, with nothing changed, when the balance does not cover it.
    static bool SpendCurrency(Currency type, std::int64_t qty, Placement placement, const SpendOptions& options = {});
    static bool SpendCurrency(CurrencyAmount cost, Placement placement, const SpendOptions& options = {});

    /// Overwrites a balance, and tells analytics nothing.
    static void SetCurrency(Currency type, std::int64_t value, bool broadcast);
    /// For when the save was changed behind the controller.
    static void ClearCache();
};

} // namespace Corvel
