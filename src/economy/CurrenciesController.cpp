/*
 * Keeps the player's balances as decimal text in storage, with a cache in front that is filled one
 * currency at a time on first read. Grants and payments end in the same step, which re-reads the
 * stored text, adds the change, writes storage and cache together and then raises the change
 * event; analytics is told after that. Chests hold no balance: a grant of one is sent to the chest
 * services, and comes back as an ordinary grant only when the fallback is a currency. Code that
 * edits the save directly has to clear the cache, or reads keep returning the old number.
 */
#include "economy/CurrenciesController.h"

#include "characters/CharactersManager.h"
#include "characters/CharactersUtils.h"
#include "chests/ChestsController.h"
#include "chests/PowersChestController.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "economy/CurrencyValue.h"
#include "engine/data/Enum.h"
#include "engine/data/Numbers.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/tween/Tween.h"
#include "sdk/analytics/TrackingHelper.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace Corvel {

namespace {

struct Balances {
    // The event is a static member and not part of this object, so its listeners have to be
    // dropped explicitly when the balances go.
    ~Balances() { CurrenciesController::OnCurrencyChanged.Clear(); }

    std::map<Currency, std::int64_t> Cached;
};

std::map<Currency, std::int64_t>& Cache() {
    return Engine::UntilShutdown<Balances>().Cached;
}

std::string KeyOf(Currency type) {
    return "Currency." + Enum::Name(type);
}

// Missing or unparsable text counts as a balance of 0.
std::int64_t ReadStored(Currency type) {
    return Numbers::TryParseInt64(VandorStorage::GetString(KeyOf(type))).value_or(0);
}

void Store(Currency type, std::int64_t balance) {
    Cache()[type] = balance;
    VandorStorage::SetString(KeyOf(type), std::to_string(balance));
}

// Clamps `a` before adding, so the addition itself cannot overflow. With `a` 3 below the maximum
// and `b` 10, `a` is first lowered to 10 below it and the sum is exactly the maximum; a negative
// `b` mirrors this at the minimum.
std::int64_t SaturatedSum(std::int64_t a, std::int64_t b) {
    using Limits = std::numeric_limits<std::int64_t>;
    return b > 0 ? std::min(a, Limits::max() - b) + b : std::max(a, Limits::min() - b) + b;
}

/// Starts from the stored text and not the cache, so that a write by other code is never lost.
void ChangeBalance(Currency type, std::int64_t change, const CurrencyHudOptions& hudOptions) {
    const std::int64_t balance = SaturatedSum(ReadStored(type), change);
    Store(type, balance);
    // Raised after the store, so a listener that calls `GetCurrency` already gets the new balance.
    CurrenciesController::OnCurrencyChanged.Raise(type, balance, change, hudOptions);
}

void NotifyChestClosed(const GrantOptions& options) {
    if (options.OnChestClosed) {
        options.OnChestClosed();
    }
}

void OpenChest(ChestsController& chests, CurrencyAmount chest, Placement placement, const GrantOptions& options) {
    const bool isClassic = chest.GetChestType() == ChestType::Classic;
    const Ref<ChestPrize> forced = isClassic ? options.ForcedClassicChestPrize : nullptr;
    // Holds its own copy of the options, because the delayed call runs after the caller's
    // reference may have ended.
    const auto open = [&chests, chest, placement, options](const Ref<ChestPrize>& prize) {
        chests.Open(chest, Enum::Name(placement), options.OnChestClosed, prize, options.ChestOrigin);
    };
    if (options.HudOptions.delay <= 0.f) {
        open(forced);
        return;
    }
    // Saved now, so that quitting during the delay does not lose it.
    const Ref<ChestPrize> prize = chests.PreSave(forced ? forced->Chest() : chest.GetChestType());
    Tween::DelayedCall(&chests, options.HudOptions.delay, [open, prize] { open(prize); });
}

void GrantChest(CurrencyAmount chest, Placement placement, const GrantOptions& options) {
    const auto chests = ServiceController::TryGet<ChestsController>();
    if (!chests) {
        NotifyChestClosed(options);
        Log::Write(LogType::Exception, "Trying to open Chest when ChestsController is not registered");
        return;
    }
    const bool hasCharacters = ServiceController::IsRegistered<CharactersManager>();
    // Classic chests open directly. The others do so only while `CharactersManager` is registered
    // and accepts their type; otherwise the powers controller names a substitute, which may be
    // another chest or a plain currency.
    if (chest.GetChestType() == ChestType::Classic ||
        (hasCharacters && CharactersUtils::CanUseCharacterChestCurrency(chest.GetChestType()))) {
        OpenChest(*chests, chest, placement, options);
        return;
    }
    const auto fallback =
        ServiceController::Get<PowersChestController>()->GetChestFallbackCurrency(chest.GetChestType());
    if (fallback.IsChest()) {
        OpenChest(*chests, fallback, placement, options);
        return;
    }
    // The fallback is no chest here, so this call cannot lead back into `GrantChest`. No chest
    // will close either, hence the callback is run by hand.
    CurrenciesController::AddCurrency(fallback, placement, options);
    NotifyChestClosed(options);
}

} // namespace

std::int64_t CurrenciesController::GetCurrency(Currency type) {
    // A new entry starts at 0 and is filled from storage once; later reads stay in memory.
    const auto [entry, isNew] = Cache().try_emplace(type);
    if (isNew) {
        entry->second = ReadStored(type);
    }
    return entry->second;
}

void CurrenciesController::AddCurrency(Currency type, std::int64_t qty, Placement placement,
                                       const GrantOptions& options) {
    if (type == Currency::CHEST) {
        GrantChest({type, static_cast<int>(qty)}, placement, options);
        return;
    }
    // The `CurrencyValue` overload has already turned the percentage into coins but still passes
    // the original type. With an hourly yield of 2000, a value of 25 arrives as 500 and is
    // credited to `CO`.
    if (type == Currency::CO_Multiplier) {
        type = Currency::CO;
    }
    ChangeBalance(type, qty, options.HudOptions);
    if (!options.DontTrack) {
        TrackingHelper::TrackTransaction(type, static_cast<float>(qty), placement, options.PlacementId, options.IsIAP);
    }
}

void CurrenciesController::AddCurrency(CurrencyAmount amount, Placement placement, const GrantOptions& options) {
    AddCurrency(amount.Currency, amount.Quantity, placement, options);
}

void CurrenciesController::AddCurrency(const CurrencyValue& value, Placement placement, const GrantOptions& options) {
    AddCurrency(value.GetCurrency(), value.Quantity(), placement, options);
}

bool CurrenciesController::CanSpendCurrency(Currency type, std::int64_t qty) {
    // The sign of the quantity is ignored, as in `SpendCurrency`: both 50 and -50 need a balance
    // of 50.
    return type == Currency::FREE || GetCurrency(type) >= std::abs(qty);
}

bool CurrenciesController::SpendCurrency(Currency type, std::int64_t qty, Placement placement,
                                         const SpendOptions& options) {
    if (!CanSpendCurrency(type, qty)) {
        return false;
    }
    const std::int64_t change = -std::abs(qty);
    // A free purchase touches no balance and raises no event, yet is still tracked below.
    if (type != Currency::FREE) {
        ChangeBalance(type, change, options.HudOptions);
    }
    TrackingHelper::TrackTransaction(type, static_cast<float>(change), placement, options.PlacementId, false);
    return true;
}

bool CurrenciesController::SpendCurrency(CurrencyAmount cost, Placement placement, const SpendOptions& options) {
    return SpendCurrency(cost.Currency, cost.Quantity, placement, options);
}

void CurrenciesController::SetCurrency(Currency type, std::int64_t value, bool broadcast) {
    // Read before `Store` overwrites the cache, or the broadcast change would be 0. Going from 100
    // to 30 broadcasts -70.
    const std::int64_t old = GetCurrency(type);
    Store(type, value);
    if (broadcast) {
        OnCurrencyChanged.Raise(type, value, value - old, CurrencyHudOptions::NoAnimation());
    }
}

void CurrenciesController::ClearCache() {
    Cache().clear();
}

} // namespace Corvel
