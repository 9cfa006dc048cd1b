/*
 * Prices a revive, shows the offer and turns the player's answer into one of the offer's
 * callbacks. Show stores the offer and Present prices and opens it; TryToRevive then pays by
 * video, by spending, or by first getting the missing gems. Success ends in Succeed, while a
 * refusal, a time-out or a popup that fails to open ends in TryDecline. A cancelled video or
 * purchase leads to OfferAgain, which keeps the offer alive. _cost stays as shown until Present
 * runs again, and _reviveBlock marks an attempt in progress.
 */
#include "meta/home/revive/RevivePopupController.h"

#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "economy/CurrenciesController.h"
#include "economy/Currency.h"
#include "economy/CurrencyHudOptions.h"
#include "economy/CurrencyValue.h"
#include "economy/EconomyController.h"
#include "economy/header/HeaderView.h"
#include "engine/math/Scalar.h"
#include "features/FeatureManager.h"
#include "features/ReviveArgs.h"
#include "gameplay/bots/controllers/BotSpawnHelper.h"
#include "gameplay/hud/milestones/GameplayMilestonesConfig.h"
#include "gameplay/match/GameplayController.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/home/config/GemReviveConfig.h"
#include "meta/home/revive/RevivePopupView.h"
#include "meta/offers/NotEnoughPopUpController.h"
#include "meta/offers/ShopController.h"
#include "meta/world/WorldV3PlayerModel.h"
#include "sdk/ads/Placement.h"
#include "sdk/ads/QuorvinTallixWrapper.h"
#include "sdk/analytics/TrackingHelper.h"
#include "ui/framework/UIController.h"
#include "utils/loading/LoadingView.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Corvel {

namespace {

// Seconds from the end of the countdown.
constexpr float TimeOutCloseDelay = 0.15f;
constexpr float TimeOutDeclineDelay = 0.45f;

// A price in this currency means watching a video: TryToRevive branches on it, and nothing is
// spent.
constexpr CurrencyAmount OneVideo{Currency::RV, 1};

const GemReviveConfig& Config() {
    return FeatureManager::Configuration().GemRevive.Config();
}

CurrencyAmount Sink(const std::string& id) {
    return ServiceController::Get<EconomyController>()->GetSink(id);
}

std::optional<CurrencyAmount> PaintPrice(float paintPercent, int paidRevive) {
    // No value tells GetCost to fall back on a configured price.
    if (paintPercent <= 0.f || Config().GemCostPerPaint <= 0.f) {
        return std::nullopt;
    }
    const float gems =
        Config().GemCostPerPaint * paintPercent * RevivePopupController::AdaptiveGemCostMultiplier(paidRevive);
    // Rounds down but never below 1. At 0.5 gems per percent, 25 percent and a multiplier of 1.5,
    // 18.75 becomes 18; 0.4 becomes 1. A result that is not finite also becomes 1, before it could
    // reach the conversion to int.
    return CurrencyAmount{Currency::GE, std::isfinite(gems) ? std::max(1, Math::FloorToInt(gems)) : 1};
}

bool CanFirstBeVideo() {
    const auto ads = ServiceController::TryGet<QuorvinTallixWrapper>();
    // With RvUxImprovements off this is true even when no video is ready.
    return (ads && ads->IsRvAvailable()) || !FeatureManager::Configuration().RvUxImprovements.IsEnabled();
}

void PauseMatch() {
    if (const auto match = ServiceController::TryGet<GameplayController>()) {
        match->PauseGame(/*pauseJoystick=*/true);
    }
}

void TrackPaidRevive(int cost, int reviveCount) {
    TrackingParameters parameters{{"cost", cost}, {"count", reviveCount}};
    if (ChaptersController::CurrentMode() == ProgressionMode::Chapter) {
        parameters["season_level"] = ServiceController::Get<ChaptersController>()->Level();
    }
    // The price is part of the event's name: a cost of 5 is sent as "gem_revive_5".
    TrackingHelper::TrackCustom(fmt::format("gem_revive_{}", cost), parameters);
}

} // namespace

CurrencyAmount RevivePopupController::GetCost(int reviveCount, float playerPaintPercent) {
    const GemReviveConfig& config = Config();
    if (config.ContextualCost) {
        const auto byPaint = PaintPrice(playerPaintPercent, reviveCount);
        const CurrencyAmount price = byPaint ? *byPaint : Sink(config.SecondPlusReviveSink);
        // In this mode a player who cannot afford the price is offered a video instead, at any
        // revive count.
        return CurrenciesController::CanSpendCurrency(price) ? price : OneVideo;
    }
    if (reviveCount == 1 && CanFirstBeVideo()) {
        return Sink(config.FirstReviveSink);
    }
    // One less than the count, so the second revive takes the first multiplier and the third takes
    // the second. A first revive without a video passes 0, which the clamp raises to 1. The
    // contextual branch above passes the count unshifted.
    if (const auto byPaint = PaintPrice(playerPaintPercent, reviveCount - 1)) {
        return *byPaint;
    }
    return reviveCount == 1 ? CurrencyAmount{Currency::GE, config.FirstReviveCost} : Sink(config.SecondPlusReviveSink);
}

float RevivePopupController::AdaptiveGemCostMultiplier(int reviveCount) {
    const auto& multipliers = Config().AdaptiveMultipliers;
    // Counts beyond the list keep its last entry: with {1, 2, 4}, a count of 2 gives 2 and a count
    // of 9 gives 4. The empty case is handled first, as the clamp needs an upper bound of at least
    // 1.
    return multipliers.empty() ? 1.f
                               : multipliers[std::clamp(reviveCount, 1, static_cast<int>(multipliers.size())) - 1];
}

Placement RevivePopupController::GetRevivePlacement(int reviveCount) {
    if (reviveCount == 1) {
        return Placement::revive_1;
    }
    return reviveCount == 2 ? Placement::revive_2 : Placement::revive_3_plus;
}

Handle<RevivePopupView> RevivePopupController::TryGetOpenRevivePopup() {
    const auto ui = ServiceController::TryGet<UIController>();
    return ui ? ui->TryGetOpenPopup<RevivePopupView>() : nullptr;
}

void RevivePopupController::Show(int reviveCounter, ReviveCallback onRevive, Action onDecline, GameMode gameMode,
                                 float paintPercent, const Handle<WorldV3PlayerModel>& killedBy) {
    // Replaces the whole offer, so KilledBy is empty again unless the killer is another player.
    _offer = {reviveCounter, std::move(onRevive), std::move(onDecline), gameMode, paintPercent};
    if (killedBy && !killedBy->isLocalPlayer) {
        _offer.KilledBy = Ref<WorldV3PlayerModel>(killedBy);
    }
    Present();
}

void RevivePopupController::Present() {
    // TryToRevive ignores the player while a block is held, so one left from an earlier attempt
    // has to go before the offer is shown again.
    _reviveBlock.Dispose();
    // Priced anew each time, because in the contextual mode the result depends on what the player
    // can spend now.
    _cost = GetCost(_offer.Count, _offer.PaintPercent);
    const auto header = ServiceController::TryGet<HeaderView>();
    if (header && _cost.Currency != Currency::RV &&
        !FeatureManager::Configuration().GameplayMilestones.Config().IsEnabled) {
        header->Show();
    }
    if (BotSpawnHelper::PauseBotsDuringRevive()) {
        PauseMatch();
    }
    const bool isChapter = ChaptersController::CurrentMode() == ProgressionMode::Chapter;
    // Chapters report the shown offer under one placement, while the video and the spending below
    // use the numbered one.
    TrackingHelper::TrackShowRVButton(isChapter ? Placement::revive_season : GetRevivePlacement(_offer.Count));
    OpenPopup().Forget();
}

Task<> RevivePopupController::OpenPopup() {
    const RevivePopupData data{
        .Cost = _cost, .KilledBy = _offer.KilledBy, .CloseRequested = WhileAlive(this, [this] { OnTimedOut(); })};
    if (co_await ServiceController::Get<UIController>()->OpenPopup<RevivePopupView>(LifetimeToken(), data)) {
        EventBus::FireRevivePopupOpened(_offer.Mode);
    } else {
        // Without a popup the player could not answer, so the offer counts as declined and the
        // caller still hears back.
        TryDecline();
    }
}

void RevivePopupController::OnTimedOut() {
    DelayCall(TimeOutCloseDelay, [this] { Hide(); });
    // If a revive succeeds in between, Succeed has already cleared OnDecline, so this calls nobody
    // back.
    DelayCall(TimeOutDeclineDelay, [this] { TryDecline(); });
}

void RevivePopupController::TryToRevive() {
    const auto popup = TryGetOpenRevivePopup();
    // The block doubles as a busy flag: a second tap during a video, a payment or a purchase ends
    // here and cannot pay twice.
    if (!popup || _reviveBlock) {
        return;
    }
    // Otherwise the countdown could run out and decline the offer while the player is paying.
    popup->StopTimer();
    _reviveBlock = popup->AcquireInputBlock();
    if (_cost.Currency == Currency::RV) {
        ReviveByVideo();
    } else if (CurrenciesController::SpendCurrency(_cost, GetRevivePlacement(_offer.Count),
                                                   {.HudOptions = CurrencyHudOptions::Default()})) {
        ReviveByPaying();
    } else {
        GetMissingGems();
    }
}

void RevivePopupController::ReviveByVideo() {
    // Present pauses only when bots are to be paused during a revive, so the pause is asked for
    // here in any case.
    PauseMatch();
    TrackingHelper::TrackStartReviveFunnel();
    const auto onEnded = [this](bool success) {
        if (success) {
            Succeed();
        } else {
            TrackingHelper::TrackReviveRvCancelled();
            OfferAgain();
        }
    };
    ServiceController::Get<QuorvinTallixWrapper>()->ShowRv(WhileAlive(this, onEnded), GetRevivePlacement(_offer.Count),
                                                           nullptr);
}

void RevivePopupController::ReviveByPaying() {
    PauseMatch();
    // The price was already taken by SpendCurrency in TryToRevive, so nothing can fail from here
    // on.
    Succeed();
    TrackPaidRevive(_cost.Quantity, _offer.Count);
}

void RevivePopupController::GetMissingGems() {
    // There are two ways to get the gems. The first shows a popup whose callback presents the
    // offer afresh, with a new price. The second buys directly under the loading overlay and comes
    // back through OnPurchaseComplete with the price unchanged.
    const int missing = NotEnoughPopUpController::GetRequiredQuanlity(_cost.Currency, _cost.Quantity);
    if (NotEnoughPopUpController::IncludeInstantIAP()) {
        ServiceController::Get<NotEnoughPopUpController>()->Show(Currency::GE, missing, Placement::gem_revive,
                                                                 WhileAlive(this, [this] { Present(); }));
        return;
    }
    const VandorPurchaseArgs args{.Placement = Placement::gem_revive_purchase,
                                  .OnPurchaseComplete = WhileAlive(
                                      this, [this](bool success, const std::string&) { OnPurchaseComplete(success); })};
    ServiceController::Get<LoadingView>()->Show([missing, args] {
        ServiceController::Get<ShopController>()->PurchaseRequiredGems(
            missing, args, Config().CapMinimumGemPack ? Config().MinimumGemPack : "");
    });
}

void RevivePopupController::OnPurchaseComplete(bool success) {
    ServiceController::Get<LoadingView>()->Hide();
    // Must come before the retry: it releases the block, and with the block held TryToRevive would
    // return at once.
    OfferAgain();
    // Checked again, since a purchase may still leave too little, and a blind retry would lead
    // straight into another purchase.
    if (success && CurrenciesController::CanSpendCurrency(_cost)) {
        TryToRevive();
    }
}

void RevivePopupController::Succeed() {
    // Cleared before the callback runs, so a later TryDecline cannot also report a decline.
    _offer.OnDecline = nullptr;
    // The callback is taken out before it is called, so a second success finds it empty and fires
    // neither it nor the event.
    if (const ReviveCallback onRevive = std::exchange(_offer.OnRevive, nullptr)) {
        onRevive({.Success = true, .Cost = _cost.ToCurrencyValue()});
        EventBus::FireReviveSuccess(_offer.Mode);
    }
    Hide();
}

void RevivePopupController::OfferAgain() {
    // Lets the player answer again; the countdown starts over if the popup is still open.
    _reviveBlock.Dispose();
    if (const auto popup = TryGetOpenRevivePopup()) {
        popup->ResetTimer();
    }
}

void RevivePopupController::TryDecline() {
    Hide();
    // The mirror of Succeed: a revive that ends after the decline finds no callback. Calling this
    // twice declines once.
    _offer.OnRevive = nullptr;
    if (const Action onDecline = std::exchange(_offer.OnDecline, nullptr)) {
        onDecline();
    }
}

void RevivePopupController::Hide() {
    // Each part is optional, so this may be called with nothing open. The offer's callbacks stay
    // in place, which lets OnTimedOut close the popup first and decline later.
    if (const auto header = ServiceController::TryGet<HeaderView>()) {
        header->Hide();
    }
    if (const auto popup = TryGetOpenRevivePopup()) {
        popup->Close();
    }
    _reviveBlock.Dispose();
}

} // namespace Corvel
