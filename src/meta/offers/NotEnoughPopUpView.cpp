/*
 * Fills the popup with the shortfall and its products, and runs the player's attempts to get one.
 * A tap enters Take, which blocks input and picks a route: a video, a store purchase for gems, or
 * a conversion of gems into coins. The routes end in OnAttemptEnded, which lifts the block and
 * closes the popup on success; after a failure the popup stays for another try. OnClose reports
 * the outcome from _wasBought and _productId.
 */
#include "meta/offers/NotEnoughPopUpView.h"

#include "core/services/ServiceController.h"
#include "economy/CurrenciesController.h"
#include "economy/Currency.h"
#include "economy/CurrencyHudOptions.h"
#include "economy/display/CurrencySpriteHelper.h"
#include "engine/data/Enum.h"
#include "engine/data/Strings.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "meta/offers/ShopController.h"
#include "sdk/ads/Placement.h"
#include "sdk/ads/QuorvinTallixWrapper.h"
#include "sdk/analytics/TrackingHelper.h"
#include "ui/toasts/ToastController.h"

namespace Corvel {
namespace {

TrackingParameters Describe(const NotEnoughPopUpData& data) {
    return {{"type", Enum::Name(data.Missing.Currency)},
            {"source", Enum::Name(data.Placement)},
            {"required_quantity", std::to_string(data.Missing.Quantity)}};
}

} // namespace

void NotEnoughPopUpView::Initialize(const NotEnoughPopUpData& data) {
    const CurrencyAmount missing = data.Missing;
    const std::string amount = CurrencySpriteHelper::FormatCurrency(missing.Currency, missing.Quantity, false);
    _title->SetTerm(missing.Currency == Currency::GE ? "NotEnoughGemsToast" : "NotEnough/Coins");
    _message->SetText(Localization::Translate("NotEnough/Missing", {{"AMOUNT", amount}}));
    _storeNote->SetActive(missing.Currency == Currency::GE);
    for (const std::string& productId : data.ProductIds) {
        // The video is no shop pack, so GetProductAmount would give the empty amount for it; its
        // card shows the whole shortfall instead.
        AddProduct(productId, productId == VideoProductId ? missing : _shop->GetProductAmount(productId));
    }
    _productId.clear();
    _wasBought = false;
    TrackingHelper::TrackShow("not_enough_popup", Describe(data));
}

void NotEnoughPopUpView::OnClose() {
    TrackingParameters parameters = Describe(Data());
    parameters["currency"] = Enum::Name(Data().Missing.Currency);
    parameters["bought"] = Strings::FromBool(_wasBought);
    // _productId is set at the start of an attempt and keeps its value when that attempt fails, so
    // it counts only together with _wasBought.
    parameters["product_id_used"] = _wasBought ? _productId : "none";
    TrackingHelper::TrackCustom("not_enough_popup_closed", parameters);
}

void NotEnoughPopUpView::Take(const std::string& productId, Node& source) {
    _productId = productId;
    // Held until OnAttemptEnded, so that a second tap cannot start another attempt while a video
    // or purchase is pending.
    _attemptBlock = AcquireInputBlock();
    if (productId == VideoProductId) {
        WatchVideo(source);
    } else if (Data().Missing.Currency == Currency::GE) {
        // Only the popup's own state is handled here; the shop adds the gems itself in
        // CompletePurchase, so they arrive even if the popup has gone by then.
        const auto onComplete = [this](bool success, const std::string&) { OnAttemptEnded(success); };
        _shop->Purchase(productId, {source.Position(), Data().Placement, WhileAlive(this, onComplete)});
    } else if (_shop->Convert(productId, source.Position())) {
        // Convert spends the gems and adds the coins before it returns, so the attempt ends within
        // the same call.
        OnAttemptEnded(/*success=*/true);
    } else {
        ServiceController::Get<ToastController>()->ShowLocalizedToast("NotEnoughGemsToast", "Not enough gems");
        OnAttemptEnded(/*success=*/false);
    }
}

void NotEnoughPopUpView::WatchVideo(Node& source) {
    const CurrencyAmount reward = Data().Missing;
    const Placement placement =
        reward.Currency == Currency::GE ? Placement::not_enough_popup_gems : Placement::not_enough_popup_coins;
    const GrantOptions options{.HudOptions = CurrencyHudOptions::BurstParticles(source)};
    // The reward, placement and options are copied, and the view is held by a handle. If the popup
    // goes while the video plays, the reward is still granted and only the popup's update is
    // skipped.
    const auto onResult = [=, view = Handle<NotEnoughPopUpView>(this)](bool success) {
        if (success) {
            CurrenciesController::AddCurrency(reward, placement, options);
        }
        if (view) {
            view->OnAttemptEnded(success);
        }
    };
    ServiceController::Get<QuorvinTallixWrapper>()->ShowRv(onResult, placement, source);
}

void NotEnoughPopUpView::OnAttemptEnded(bool success) {
    // Comes before the check of `success`, since a failed attempt leaves the popup open and it
    // must take input again.
    _attemptBlock.Dispose();
    if (success) {
        // Set before Close, because OnClose reads it for the closing event.
        _wasBought = true;
        Close();
    }
}

} // namespace Corvel
