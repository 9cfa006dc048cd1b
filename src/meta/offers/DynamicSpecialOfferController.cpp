/*
 * Runs one generated bundle at a time through its life: made, shown, sold, granted, then paused
 * before the next. The state is kept in the saved data model, and the methods here decide what to
 * do by comparing its times with the local clock. CheckAndShow makes the offer if one is due and
 * opens it when the player has not been prompted lately, while a tap on the home button goes
 * straight to Show. A purchase goes to the shop and returns in OnPurchaseComplete, which saves the
 * sale before it grants the content.
 */
#include "meta/offers/DynamicSpecialOfferController.h"

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/services/ServiceController.h"
#include "core/time/ITimeController.h"
#include "economy/CurrenciesController.h"
#include "economy/CurrencyHudOptions.h"
#include "economy/EconomyController.h"
#include "economy/display/CurrencySpriteHelper.h"
#include "engine/art/Art.h"
#include "engine/data/Enum.h"
#include "engine/text/Localization.h"
#include "features/FeatureManager.h"
#include "meta/home/events/EventButtonView.h"
#include "meta/offers/DynamicSpecialOfferConfig.h"
#include "meta/offers/DynamicSpecialOfferDataModel.h"
#include "meta/offers/DynamicSpecialOfferPopupView.h"
#include "meta/offers/ShopController.h"
#include "sdk/ads/Placement.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "ui/framework/UIController.h"
#include "utils/BuildInfo.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace Corvel {

namespace {

constexpr std::string_view UnlockSource = "special_offer";

const DynamicSpecialOfferConfig& Config() {
    return FeatureManager::Configuration().DynamicSpecialOffer.Config();
}

DynamicSpecialOfferDataModel& Model() {
    return DynamicSpecialOfferDataModel::Instance();
}

// The skin's title comes first, then the currencies in their order, joined by commas. A skin id
// that the controller cannot resolve is left out of the text only; the content keeps it.
std::string DescribeItems(const SpecialOfferContent& content) {
    std::vector<std::string> items;
    if (const auto skins = ServiceController::TryGet<SkinController>(); skins && !content.SkinId.empty()) {
        if (const Handle<SkinModel> skin = skins->TryGetSkinById(content.SkinId)) {
            items.push_back(Localization::Translate("SpecialOffer/SkinItem", {{"SKIN", skin->Title()}}));
        }
    }
    for (const CurrencyAmount& amount : content.Currencies) {
        items.push_back(CurrencySpriteHelper::FormatCurrency(amount.Currency, amount.Quantity, false));
    }
    return fmt::format("{}", fmt::join(items, ", "));
}

// The same id names the product for the store and serves as the placement id of the granted
// currencies, so both must come from here. An application id of "a.b" gives
// "a.b.iap.special_offer".
std::string ProductId() {
    return fmt::format("{}.iap.{}", BuildInfo::ApplicationId, DynamicSpecialOfferController::ProductName);
}

} // namespace

// A chest gets a key of its own, the currency's name and the chest type joined by an underscore,
// and counts as 1. A later amount with the same key would replace the earlier one; ActiveContent
// adds at most one amount for each currency.
TrackingParameters SpecialOfferContent::Describe() const {
    TrackingParameters parameters;
    for (const CurrencyAmount& amount : Currencies) {
        const std::string key = amount.IsChest() ? Enum::Name(Currency::CHEST) + "_" + Enum::Name(amount.GetChestType())
                                                 : Enum::Name(amount.Currency);
        parameters[key] = amount.IsChest() ? 1 : amount.Quantity;
    }
    if (!SkinId.empty()) {
        parameters["skin_id"] = SkinId;
    }
    return parameters;
}

void DynamicSpecialOfferController::OnServiceInitialize() {
    VandorDebugger::TryAdd(this, "Special Offer");
}

// The saved end and prompt times are both written from this clock and compared with it, so they
// must not be mixed with times from another one.
DateTime DynamicSpecialOfferController::Now() const {
    return _time->LocalNow();
}

bool DynamicSpecialOfferController::IsFeatureEnabled() const {
    return FeatureManager::Configuration().DynamicSpecialOffer.IsEnabled();
}

// A counter of zero means that no offer was ever made, so the other saved fields say nothing yet.
// The end time itself is already too late. Switching the feature off hides a running offer but
// leaves its saved state as it is.
bool DynamicSpecialOfferController::HasActiveOffer() const {
    const DynamicSpecialOfferDataModel& model = Model();
    return IsFeatureEnabled() && model.Counter() > 0 && !model.IsPurchased() && Now() < model.EndTime();
}

void DynamicSpecialOfferController::EnsureOffer() {
    if (!IsFeatureEnabled() || HasActiveOffer()) {
        return;
    }
    const DynamicSpecialOfferDataModel& model = Model();
    // The pause runs from the end time, not from the purchase. With the default 24 and 48 hours,
    // an offer made at hour 0 is followed at hour 72 at the earliest, even if it was bought at
    // hour 1. The first offer ever has nothing to wait for.
    if (model.Counter() > 0 && Now() < model.EndTime() + TimeSpan::FromHours(Config().CooldownHours)) {
        return;
    }
    Generate();
}

// Overwrites the saved offer without asking whether it still runs; EnsureOffer checks that first.
// Quantities, price and end time are copied into the save, so a later change of the configuration
// leaves the running offer as it was made.
void DynamicSpecialOfferController::Generate() {
    const DynamicSpecialOfferConfig& config = Config();
    DynamicSpecialOfferDataModel& model = Model();
    const int counter = model.Counter() + 1;
    TrackingHelper::CrashlyticsLog(
        fmt::format("Generating offer placement:{} counter:{}", Enum::Name(Placement::special_offer), counter));
    std::string skinId;
    // With no skin service, or no locked skin left to pick, the id stays empty and the offer holds
    // currencies only.
    if (config.IncludesSkin && _skins.TryGet()) {
        if (const Handle<SkinModel> skin = _skins->TryGetRandomClassicLockedSkin()) {
            skinId = skin->Id();
        }
    }
    model.SetCounter(counter);
    model.SetCoins(_economy->GetTap(config.CoinsTap).Quantity);
    model.SetGems(_economy->GetTap(config.GemsTap).Quantity);
    model.SetSkinId(skinId);
    model.SetPriceCents(config.PriceCents);
    model.SetEndTime(Now() + TimeSpan::FromHours(config.DurationHours));
    model.SetPurchased(false);
    // An empty date counts as never prompted in CheckAndShow, so a new offer may open at once
    // instead of waiting out the interval of the last one.
    model.SetLastPrompt({});
    model.Save();
    RefreshButton();
}

// Despite being const, this may change the save, when it swaps a skin that is already unlocked. It
// does not check that the offer still runs, and OnPurchaseComplete relies on that for a sale that
// ends late.
SpecialOfferContent DynamicSpecialOfferController::ActiveContent() const {
    DynamicSpecialOfferDataModel& model = Model();
    std::string skinId = model.SkinId();
    // A skin won in the meantime is not sold again: another takes its place, while there is one.
    if (!skinId.empty() && _skins.TryGet() && _skins->IsSkinUnlocked(skinId)) {
        const Handle<SkinModel> other = _skins->TryGetRandomClassicLockedSkin();
        skinId = other ? other->Id() : "";
        model.SetSkinId(skinId);
        model.Save();
    }
    SpecialOfferContent content{.SkinId = skinId, .PriceCents = model.PriceCents(), .EndTime = model.EndTime()};
    // A quantity of zero adds no entry, so the popup shows no card or row for it.
    if (model.Coins() > 0) {
        content.Currencies.push_back({Currency::CO, model.Coins()});
    }
    if (model.Gems() > 0) {
        content.Currencies.push_back({Currency::GE, model.Gems()});
    }
    return content;
}

// The button is refreshed even when nothing opens, so that it also follows an offer that has just
// run out.
bool DynamicSpecialOfferController::CheckAndShow() {
    EnsureOffer();
    RefreshButton();
    if (!HasActiveOffer()) {
        return false;
    }
    DynamicSpecialOfferDataModel& model = Model();
    // Prompted at 10:00 with the default 8 hours, the offer opens by itself again from 18:00.
    // Opening it from the home button does not move this time.
    if (model.LastPrompt() != DateTime() &&
        Now() < model.LastPrompt() + TimeSpan::FromHours(Config().PromptIntervalHours)) {
        return false;
    }
    model.SetLastPrompt(Now());
    model.Save();
    Show();
    return true;
}

void DynamicSpecialOfferController::Show() {
    if (HasActiveOffer()) {
        ShowAsync().Forget();
    }
}

// The content is read once, so the tracked event and the popup describe the same bundle even if
// the saved skin is swapped later.
Task<> DynamicSpecialOfferController::ShowAsync() {
    const SpecialOfferContent content = ActiveContent();
    TrackingHelper::TrackShow("dynamic_special_offer", content.Describe());
    const auto ui = ServiceController::Get<UIController>();
    co_await ui->OpenPopup<DynamicSpecialOfferPopupView>(LifetimeToken(), DynamicSpecialOfferPopupData{{}, content});
}

// When the offer is over, the answer is an immediate false, before the call returns. Callers must
// be ready for that; onComplete itself may be empty.
void DynamicSpecialOfferController::Purchase(Vector3 sourcePosition, std::function<void(bool)> onComplete) {
    if (!HasActiveOffer()) {
        if (onComplete) {
            onComplete(false);
        }
        return;
    }
    const std::string description =
        Localization::Translate("SpecialOffer/StoreItem", {{"ITEMS", DescribeItems(ActiveContent())}});
    // The content is granted before the caller hears of the success, so the caller can show the
    // items as already owned.
    const auto completed = [this, sourcePosition, onComplete](bool success, const std::string&) {
        OnPurchaseComplete(success, sourcePosition);
        if (onComplete) {
            onComplete(success);
        }
    };
    _shop->PurchaseBundle(ProductId(), description, Model().PriceCents(),
                          {sourcePosition, Placement::special_offer, WhileAlive(this, completed)});
}

void DynamicSpecialOfferController::OnPurchaseComplete(bool success, Vector3 sourcePosition) {
    if (!success) {
        return;
    }
    // Paid for, so granted, even if the offer ran out while the store was asking.
    const SpecialOfferContent content = ActiveContent();
    // The order matters here. The content is read before the grant, because afterwards the skin is
    // unlocked and ActiveContent would swap it for another. Marking the offer as purchased also
    // makes RefreshButton stop before it reads the content, so the saved skin stays the one that
    // IsBoughtSkin looks for.
    Model().SetPurchased(true);
    Model().Save();
    Grant(content, sourcePosition);
    TrackingHelper::TrackClick("dynamic_special_offer", /*isRv=*/false, content.Describe());
    RefreshButton();
}

void DynamicSpecialOfferController::Grant(const SpecialOfferContent& content, Vector3 sourcePosition) const {
    for (const CurrencyAmount& amount : content.Currencies) {
        CurrenciesController::AddCurrency(amount, Placement::special_offer,
                                          {.PlacementId = ProductId(),
                                           .HudOptions = CurrencyHudOptions::BurstParticles(sourcePosition),
                                           .IsIAP = true});
    }
    if (!content.SkinId.empty() && _skins.TryGet()) {
        _skins->UnlockSkinById(content.SkinId, UnlockSource);
    }
}

// A button that is bound late has missed the earlier refreshes, so it is brought up to date right
// away.
void DynamicSpecialOfferController::BindHomeButton(const Handle<EventButtonView>& button) {
    _button->Bind(button, WhileAlive(this, [this] { Show(); }));
    RefreshButton();
}

void DynamicSpecialOfferController::UnbindHomeButton(const Handle<EventButtonView>& button) {
    _button->Unbind(button);
}

void DynamicSpecialOfferController::RefreshButton() {
    const Handle<EventButtonView>& button = _button->View();
    if (!button) {
        return;
    }
    if (!HasActiveOffer()) {
        button->Disable();
        return;
    }
    const SpecialOfferContent content = ActiveContent();
    // Repeated refreshes of the same offer leave the button alone. The end date is not enough by
    // itself: a button that is switched off may still hold it and has to be set up again.
    if (button->GetEndDate() == content.EndTime && button->Owner().ActiveSelf()) {
        return;
    }
    button->Initialize(content.EndTime, /*hasDate=*/true);
    button->SetIcon(Art::Get("gift"), /*isCharacter=*/false);
}

// Needs only the save, not a running controller. The answer holds until Generate clears the
// purchase and writes the next offer's skin.
bool DynamicSpecialOfferController::IsBoughtSkin(std::string_view skinId) {
    const DynamicSpecialOfferDataModel& model = Model();
    return !skinId.empty() && model.IsPurchased() && model.SkinId() == skinId;
}

void DynamicSpecialOfferController::DebugExpire() {
    DynamicSpecialOfferDataModel& model = Model();
    const TimeSpan cooldown = TimeSpan::FromHours(Config().CooldownHours);
    // The end goes back by the whole pause and one second more. With a pause of 48 hours, end plus
    // pause is then one second ago, so EnsureOffer makes the next offer without waiting.
    model.SetEndTime(Now() - cooldown - TimeSpan::FromSeconds(1));
    model.Save();
    RefreshButton();
}

void DynamicSpecialOfferController::DrawDebuggerMenu(FieldGroup& group) {
    group.LabelField("Offers Made", [] { return Model().Counter(); });
    group.LabelField("Active", [this] { return std::string(HasActiveOffer() ? "True" : "False"); });
    group.ButtonField("New Offer", [this] {
        // Expiring comes first, since EnsureOffer does nothing while an offer runs or its pause
        // lasts.
        DebugExpire();
        EnsureOffer();
        VandorDebugger::TryRefresh(this);
    });
    group.ButtonField("Show Offer", [this] { Show(); });
    group.ButtonField("End Offer", [this] {
        DebugExpire();
        VandorDebugger::TryRefresh(this);
    });
}

} // namespace Corvel
