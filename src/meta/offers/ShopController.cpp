/*
 * Sells coin packs for gems and gem packs through the store, and finds packs by index or product
 * id. The pack lists are read from the remote configuration on each call, while the amount in a
 * pack comes from the economy through its tap id. Convert settles a coin pack at once; Purchase
 * waits for the store and ends in CompletePurchase, which adds the gems and tells the caller.
 * PurchaseBundle records the spender in the same way but leaves the grant to its caller.
 */
#include "meta/offers/ShopController.h"

#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "economy/CurrenciesController.h"
#include "economy/CurrencyHudOptions.h"
#include "economy/EconomyController.h"
#include "economy/display/CurrencySpriteHelper.h"
#include "engine/data/Enum.h"
#include "engine/text/Localization.h"
#include "features/FeatureManager.h"
#include "meta/offers/IAPStoreConfig.h"
#include "meta/offers/LocalTestStore.h"
#include "sdk/ads/Placement.h"
#include "sdk/analytics/UserQualityController.h"
#include "ui/toasts/ToastController.h"
#include "utils/BuildInfo.h"

#include <fmt/format.h>

#include <algorithm>
#include <span>
#include <stdexcept>

namespace Corvel {

namespace {

constexpr std::string_view SpenderKey = "IsSpender";

// The span owns nothing: it points into the configuration, as do the packs that PackAt and
// FindPack return.
std::span<const ShopPack> PacksOf(Currency currency) {
    const IAPStoreConfig& config = FeatureManager::Configuration().IAPStore.Config();
    if (currency != Currency::CO && currency != Currency::GE) {
        throw std::invalid_argument("Currency not supported : " + Enum::Name(currency));
    }
    return currency == Currency::CO ? config.CoinPacks : config.GemPacks;
}

const ShopPack& PackAt(Currency currency, int index) {
    const auto packs = PacksOf(currency);
    // The signed size lets a negative index be compared properly. With 6 packs the valid range is
    // 0 to 5; with none, any index throws.
    if (index < 0 || index >= std::ssize(packs)) {
        throw std::invalid_argument(fmt::format("Index must be between 0 and {}", std::ssize(packs) - 1));
    }
    return packs[index];
}

// The id is derived and not stored: a pack named "gems_1" gets the application id followed by
// ".iap.gems_1". Renaming a pack in the configuration therefore changes its product id.
std::string IdOf(const ShopPack& pack) {
    return fmt::format("{}.iap.{}", BuildInfo::ApplicationId, pack.Name);
}

// Null for an id that belongs to the other currency as well as for an unknown one; the callers use
// this to tell coin packs from gem packs.
const ShopPack* FindPack(Currency currency, std::string_view productId) {
    const auto packs = PacksOf(currency);
    const auto pack = std::ranges::find(packs, productId, IdOf);
    return pack == packs.end() ? nullptr : &*pack;
}

} // namespace

bool ShopController::IsSpender() {
    return VandorStorage::GetInt(SpenderKey) == 1;
}

int ShopController::KnownProductsTapCount(Currency currency) {
    return static_cast<int>(PacksOf(currency).size());
}

std::string ShopController::GetProductId(Currency currency, int index) {
    return IdOf(PackAt(currency, index));
}

std::string ShopController::GetProductTapId(Currency currency, int index) {
    return PackAt(currency, index).Tap;
}

CurrencyAmount ShopController::GetProductAmount(std::string_view productId) const {
    for (const Currency currency : {Currency::CO, Currency::GE}) {
        if (const ShopPack* pack = FindPack(currency, productId)) {
            return _economy->GetTap(pack->Tap);
        }
    }
    return {};
}

std::optional<int> ShopController::FindCoveringPack(Currency currency, int quantity) const {
    const int count = KnownProductsTapCount(currency);
    for (int index = 0; index < count; ++index) {
        // The first pack that is large enough wins, so the list has to run from small to large.
        // With packs of 100, 500 and 1200, a need of 300 gives index 1, and a need of 5000 gives
        // index 2, because the last pack is taken whatever it holds.
        if (index == count - 1 || _economy->GetTap(GetProductTapId(currency, index)).Quantity >= quantity) {
            return index;
        }
    }
    return std::nullopt;
}

std::string ShopController::GetLocalizedProductPrice(std::string_view productId, bool newAssets) {
    // ShopPack::Price has two units: gems for a coin pack, and cents for a gem pack.
    if (const ShopPack* coins = FindPack(Currency::CO, productId)) {
        return CurrencySpriteHelper::FormatCurrency(Currency::GE, coins->Price, /*formatQuantity=*/true, newAssets);
    }
    const ShopPack* gems = FindPack(Currency::GE, productId);
    return gems ? LocalTestStore::FormatPrice(gems->Price) : "";
}

// Zero also stands for an unknown product and for a gem pack, so it does not show that something
// is free.
int ShopController::GetGemsCost(std::string_view productId) {
    const ShopPack* pack = FindPack(Currency::CO, productId);
    return pack ? pack->Price : 0;
}

bool ShopController::Convert(std::string_view productId, Vector3 position) const {
    const ShopPack* pack = FindPack(Currency::CO, productId);
    // The order matters: the pack is checked before its price is read, and the gems are spent
    // before the coins are added, so a refused payment grants nothing.
    if (!pack || !CurrenciesController::SpendCurrency(Currency::GE, pack->Price, Placement::store_convert)) {
        return false;
    }
    CurrenciesController::AddCurrency(_economy->GetTap(pack->Tap), Placement::store_convert,
                                      {.HudOptions = CurrencyHudOptions::BurstParticles(position)});
    return true;
}

void ShopController::Purchase(const std::string& productId, const VandorPurchaseArgs& args) {
    const ShopPack* pack = FindPack(Currency::GE, productId);
    if (!pack) {
        // The callback still runs with a failure, as a caller may be waiting for it; the popup for
        // missing currency keeps its input blocked until then.
        ServiceController::Get<ToastController>()->Show(Localization::Translate("Store/NotLoaded"));
        CompletePurchase(productId, args, /*success=*/false);
        return;
    }
    // The callback copies the id and the arguments, since the store may answer after the caller's
    // references have ended.
    LocalTestStore::Purchase(_economy->GetTap(pack->Tap), pack->Price,
                             WhileAlive(this, [=, this](bool success) { CompletePurchase(productId, args, success); }));
}

void ShopController::PurchaseBundle(const std::string& productId, const std::string& description, int cents,
                                    const VandorPurchaseArgs& args) {
    LocalTestStore::Purchase(description, cents, WhileAlive(this, [=](bool success) {
                                 if (success) {
                                     RecordSpender();
                                 }
                                 if (args.OnPurchaseComplete) {
                                     args.OnPurchaseComplete(success, productId);
                                 }
                             }));
}

void ShopController::RecordSpender() {
    VandorStorage::SetInt(SpenderKey, 1);
    // The stored flag is set in either case; the purchase count goes up only where the quality
    // service exists.
    if (const auto quality = ServiceController::TryGet<UserQualityController>()) {
        quality->IncreasePurchaseCount();
    }
}

void ShopController::PurchaseRequiredGems(int missingGems, const VandorPurchaseArgs& args,
                                          std::string_view minimumPack) {
    // The larger need decides: with 40 gems missing and a minimum pack of 100, a pack for 100 is
    // sought; with 250 missing, one for 250. Without a minimum pack no product matches, and the
    // missing gems alone count.
    const auto index = FindCoveringPack(Currency::GE, std::max(missingGems, GetProductAmount(minimumPack).Quantity));
    // Without gem packs the id is empty and matches no pack, so Purchase shows its toast and
    // reports a failure.
    Purchase(index ? GetProductId(Currency::GE, *index) : "", args);
}

void ShopController::CompletePurchase(const std::string& productId, const VandorPurchaseArgs& args,
                                      bool success) const {
    if (success) {
        RecordSpender();
        // The amount is looked up again by id once the store has agreed. It is added before the
        // callback runs, so the caller hears of success after the grant.
        CurrenciesController::AddCurrency(GetProductAmount(productId), args.Placement,
                                          {.PlacementId = productId,
                                           .HudOptions = CurrencyHudOptions::BurstParticles(args.SourcePosition),
                                           .IsIAP = true});
    }
    if (args.OnPurchaseComplete) {
        args.OnPurchaseComplete(success, productId);
    }
}

} // namespace Corvel
