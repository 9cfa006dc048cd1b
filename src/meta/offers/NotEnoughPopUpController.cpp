/*
 * Turns a currency shortfall into a popup with up to two ways to cover it: a video and packs from
 * the shop. Show checks the currency and builds the product list first, so the popup opens only
 * when there is something to offer. The coroutine then opens the view, waits until it has gone and
 * runs the caller's callback.
 */
#include "meta/offers/NotEnoughPopUpController.h"

#include "characters/shop/CharacterPowersRVConfig.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "economy/CurrenciesController.h"
#include "economy/CurrencyAmount.h"
#include "engine/data/Enum.h"
#include "features/FeatureManager.h"
#include "meta/offers/NotEnoughPopUpConfig.h"
#include "meta/offers/ShopController.h"
#include "sdk/ads/Placement.h"
#include "ui/framework/UIController.h"

#include <fmt/format.h>

#include <utility>

namespace Corvel {

namespace {

constexpr std::size_t MaxProducts = 2;

// The limit itself still counts: with NotEnoughMaxCO at 500, a shortfall of 500 coins gets a video
// and one of 501 does not.
bool IsWorthAVideo(CurrencyAmount missing) {
    const auto& deals = FeatureManager::Configuration().CharacterPowersRV;
    const CharacterPowersRVConfig& limits = deals.Config();
    return deals.IsEnabled() &&
           missing.Quantity <= (missing.Currency == Currency::GE ? limits.NotEnoughMaxGE : limits.NotEnoughMaxCO);
}

std::vector<std::string> ProductsFor(CurrencyAmount missing) {
    std::vector<std::string> products;
    if (IsWorthAVideo(missing)) {
        products.emplace_back(NotEnoughPopUpView::VideoProductId);
    }
    const auto first = ServiceController::Get<ShopController>()->FindCoveringPack(missing.Currency, missing.Quantity);
    const int count = ShopController::KnownProductsTapCount(missing.Currency);
    // The video, if offered, has already taken one of the two slots. With 6 packs and `first` at
    // 4, packs 4 and 5 are added without a video, and only pack 4 with one. Without a covering
    // pack, `first` falls back to `count` and the loop adds nothing.
    for (int index = first.value_or(count); index < count && products.size() < MaxProducts; ++index) {
        products.push_back(ShopController::GetProductId(missing.Currency, index));
    }
    return products;
}

} // namespace

bool NotEnoughPopUpController::IncludeInstantIAP() {
    const auto& feature = FeatureManager::Configuration().NotEnoughPopUp;
    const NotEnoughPopUpConfig& config = feature.Config();
    return feature.IsEnabled() && config.IncludeInstantIAP && ShopController::KnownProductsTapCount(Currency::GE) > 0;
}

// Not clamped: 100 wanted with 30 held gives 70, and with 130 held gives -30, so zero or less
// means that the balance is enough.
int NotEnoughPopUpController::GetRequiredQuanlity(Currency currency, int quantity) {
    return static_cast<int>(quantity - CurrenciesController::GetCurrency(currency));
}

void NotEnoughPopUpController::Show(Currency currency, int requiredQuantity, Placement placement, Action onComplete) {
    const CurrencyAmount missing{currency, requiredQuantity};
    // This has to come before ProductsFor, because the shop's pack lookup throws for a currency
    // other than coins and gems.
    if (!missing.IsNormalCurrency()) {
        VandorLogger::LogError("Currency not supported : " + Enum::Name(currency));
        return;
    }
    NotEnoughPopUpData data{.Missing = missing, .ProductIds = ProductsFor(missing), .Placement = placement};
    // Happens only when a video is ruled out and the currency has no packs: with packs,
    // FindCoveringPack falls back to the last one.
    if (data.ProductIds.empty()) {
        VandorLogger::LogError(
            fmt::format("No product found for currency : {} {}", Enum::Name(currency), requiredQuantity));
        return;
    }
    ShowAsync(std::move(data), std::move(onComplete)).Forget();
}

Task<> NotEnoughPopUpController::ShowAsync(NotEnoughPopUpData data, Action onComplete) {
    const auto ui = ServiceController::Get<UIController>();
    const auto popup = co_await ui->OpenPopup<NotEnoughPopUpView>(LifetimeToken(), std::move(data));
    // A popup that is still opening counts as present, or the callback could run too early. A null
    // handle ends the wait too, so a popup that is destroyed without closing does not hold it up.
    co_await WaitUntil([popup] { return !popup || !(popup->IsOpening() || popup->IsOpen()); }, LifetimeToken());
    if (onComplete) {
        onComplete();
    }
}

} // namespace Corvel
