/*
 * Turns named taps of the economy into XP, and shows the gain as flying text. During a match the
 * XP goes to the local player's running total, while outside one it is added straight to the
 * currencies. The road must be enabled for XP to be given, and the amounts come from the economy
 * at each call, so nothing is cached here.
 */
#include "meta/missions/XPEconomyHelper.h"

#include "core/services/ServiceController.h"
#include "economy/CurrenciesController.h"
#include "economy/EconomyController.h"
#include "features/FeatureManager.h"
#include "gameplay/hud/texts/FlyingTextController.h"
#include "gameplay/hud/texts/FlyingTextData.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/match/IGameModeController.h"
#include "gameplay/match/player/IPlayer.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/missions/XPRoadHelper.h"
#include "meta/missions/config/XPRoadConfig.h"
#include "meta/missions/xproad/XPForLoopsController.h"
#include "meta/missions/xproad/XPRoadModel.h"

#include <cmath>

namespace Corvel {

namespace {

// Gives a default amount when there is no EconomyController, so callers need no check of their own
// before using the quantity.
CurrencyAmount Tap(const std::string& tapId) {
    const auto economy = ServiceController::TryGet<EconomyController>();
    return economy ? economy->GetTap(tapId) : CurrencyAmount{};
}

void ShowXpText(int amount, const Handle<Node>& origin = {}, float delay = 0.f) {
    if (const auto texts = ServiceController::TryGet<FlyingTextController>()) {
        texts->ShowText({.Type = GameplayFlyingTextType::XP,
                         .Value = static_cast<float>(amount),
                         .Color = Colors::White,
                         .Origin = origin,
                         .Delay = delay});
    }
}

/// The local player of a match in progress.
Handle<IPlayer> LocalPlayerInGame() {
    const auto game = ServiceController::TryGet<GameManager>();
    if (!game || !game->IsInGame()) {
        return {};
    }
    const Handle<IGameModeController> mode = game->CurrentGameModeController();
    return mode ? mode->LocalPlayer() : Handle<IPlayer>{};
}

bool IsInGame() {
    const auto game = ServiceController::TryGet<GameManager>();
    return game && game->IsInGame();
}

} // namespace

// Grants the tap count times, with one text per grant but a single sound for the whole call. A
// count of zero or less gives no XP. Chapter progression is excluded here, though not in AddXP.
void XPEconomyHelper::AddGameplayXP(const std::string& tapId, int count) {
    if (!XPRoadHelper::IsXPRoadEnabled() || ChaptersController::CurrentMode() == ProgressionMode::Chapter) {
        return;
    }
    const CurrencyAmount amount = Tap(tapId);
    const auto texts = ServiceController::TryGet<FlyingTextController>();
    if (!texts || !texts->IsToastsReductionActive()) {
        XPForLoopsController::PlayGameplayXpSound();
    }
    for (int i = 0; i < count; ++i) {
        if (const Handle<IPlayer> player = LocalPlayerInGame()) {
            player->AddXpGained(amount.Quantity);
        } else {
            CurrenciesController::AddCurrency(amount, Placement::gameplay,
                                              {.HudOptions = CurrencyHudOptions::NoAnimation()});
        }
        ShowXpText(amount.Quantity);
    }
}

void XPEconomyHelper::AddXP(const std::string& tapId, Placement placement, const Handle<Node>& origin, float delay) {
    if (!XPRoadHelper::IsXPRoadEnabled()) {
        return;
    }
    const CurrencyAmount amount = Tap(tapId);
    CurrenciesController::AddCurrency(amount, placement, {.HudOptions = CurrencyHudOptions::NoAnimation()});
    ShowXpText(amount.Quantity, origin, delay);
}

// Returns the paint left over after whole rewards are taken out, for the caller to carry on with.
// No value means that nothing was used up, as when the paint is still below one reward. If a
// reward took 10, then 25 would give two rewards and return 5.
std::optional<float> XPEconomyHelper::TryAddPaintCollectedXP(float paint) {
    if (!IsInGame() || paint < PaintPercentPerReward || !XPRoadHelper::IsXPRoadEnabled()) {
        return std::nullopt;
    }
    // Looked up separately from the match check, because a running match can still lack a mode or
    // a local player.
    const Handle<IPlayer> player = LocalPlayerInGame();
    if (!player) {
        return 0.f;
    }
    const float overflow = std::fmod(paint, PaintPercentPerReward);
    const int rewards = static_cast<int>(std::floor(paint / PaintPercentPerReward));
    const int quantity = Tap(FeatureManager::Configuration().XPRoad.Config().PaintTap).Quantity;
    player->AddXpGained(rewards * quantity);
    ShowXpText(quantity);
    return overflow;
}

// Empty for an unknown step, for a step without a reward, and for a reward id whose tap yields no
// currency, so a caller that gets a value can show it as a real reward.
std::optional<CurrencyAmount> XPEconomyHelper::TryGetRankUpReward(int stepIndex) {
    const XPRoadStepModel* step = XPRoadHelper::GetStepModel(stepIndex);
    if (!step || !step->HasReward()) {
        return std::nullopt;
    }
    const CurrencyAmount reward = Tap(step->RewardId);
    return reward.Currency == Currency::None ? std::nullopt : std::optional(reward);
}

} // namespace Corvel
