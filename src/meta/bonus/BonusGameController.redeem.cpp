/*
 * Turns each pickup into its effect and pays out the takings. Clocks lengthen the running timer,
 * currencies and chests join the pending list, and other prizes go to the power-ups. The pending
 * list is mirrored to the preferences at each gain, and that copy shrinks as payment goes on.
 * Currencies must be redeemed before chests: the currency step writes the chests back to the saved
 * copy, which would owe them again had they already been stored. Neither step empties the pending
 * list, so running one twice on the same list pays twice.
 */
#include "meta/bonus/BonusGameController.h"

#include "appservices/audio/CoreGameplaySfxController.h"
#include "chests/ChestsController.h"
#include "core/services/ServiceController.h"
#include "economy/CurrenciesController.h"
#include "economy/EconomyController.h"
#include "engine/data/JsonSerializer.h"
#include "engine/data/Preferences.h"
#include "gameplay/hud/texts/FlyingTextController.h"
#include "meta/bonus/IBonusGameDataModel.h"
#include "meta/bonus/powerups/BonusGamePowerUpsController.h"
#include "meta/bonus/ui/BonusGameScreenView.h"
#include "sdk/ads/Placement.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Corvel {

namespace {

constexpr const char* ChestSource = "bonus_game";

// No value means that the gain shows no toast; it is still kept and paid.
std::optional<GameplayFlyingTextType> ToastKind(const CurrencyAmount& amount) {
    switch (amount.Currency) {
    case Currency::CO:
        return GameplayFlyingTextType::SubtleCoins;
    case Currency::GE:
        return GameplayFlyingTextType::SubtleGems;
    case Currency::CHEST:
        return GameplayFlyingTextType::Chest;
    default:
        return std::nullopt;
    }
}

/// The counter element that the chests fly from, by the first chest taken.
BonusGamePrizeType ChestOrigin(ChestType type) {
    switch (type) {
    case ChestType::Common:
    case ChestType::CommonNewChar:
    case ChestType::CommonFtue:
        return BonusGamePrizeType::CP_Common;
    case ChestType::Rare:
    case ChestType::RareNewChar:
        return BonusGamePrizeType::CP_Rare;
    case ChestType::Epic:
    case ChestType::EpicNewChar:
        return BonusGamePrizeType::CP_Epic;
    case ChestType::Legendary:
    case ChestType::LegendaryNewChar:
        return BonusGamePrizeType::CP_Legendary;
    default:
        return BonusGamePrizeType::CP_Classic;
    }
}

void ShowToast(FlyingTextData data) {
    // Without the text service the toast is dropped, and the gain itself is not affected.
    if (const auto texts = ServiceController::TryGet<FlyingTextController>()) {
        texts->ShowText(std::move(data));
    }
}

} // namespace

float BonusGameController::GetToastScale(BonusGamePrizeType type) {
    using enum BonusGamePrizeType;
    switch (type) {
    case CoinsSmall:
    case GemsSmall:
        return SmallToastScale;
    case CoinsBig:
    case GemsBig:
    case ClockBig:
        return BigToastScale;
    default:
        return MediumToastScale;
    }
}

// Clocks and currencies are told apart by the prize's class and return early, so only the
// remaining kinds reach the power-ups. A type that the data model has no prize for is ignored, as
// is any pickup before there is a data model.
void BonusGameController::OnBonusGamePrizeCollected(BonusGamePrizeType type, Vector3 worldPosition) {
    const Ref<BonusGamePrize> prize = _dataModel ? _dataModel->GetPrize(type) : nullptr;
    if (!prize) {
        return;
    }
    if (const auto clock = prize.As<BonusGameClockPrize>()) {
        CollectClock(*clock, type);
        return;
    }
    if (const auto currency = prize.As<BonusGameCurrencyPrize>()) {
        CollectCurrency(*currency, type, worldPosition);
        return;
    }
    if (type == BonusGamePrizeType::Multiplier) {
        ++_multipliersCollected;
    } else if (type == BonusGamePrizeType::Magnet) {
        ++_magnetsCollected;
    }
    _powerUps->OnPrizeCollected(*prize, type, MatchCount(), worldPosition);
}

void BonusGameController::CollectClock(const BonusGameClockPrize& clock, BonusGamePrizeType type) {
    const float seconds = clock.GetAddedTime(MatchCount());
    if (seconds <= 0.f) {
        return;
    }
    // The timer keeps its fraction, and only the numbers shown are rounded down. With 12.75
    // seconds left, a clock of 5.5 gives 18.25: the tick reports 18 and the toast shows 5.
    _routineTimer += seconds;
    OnTimerTick.Raise(static_cast<int>(std::floor(_routineTimer)), true);
    ShowToast({.Type = GameplayFlyingTextType::Time,
               .Value = std::floor(seconds),
               .Color = Colors::White,
               .Scale = GetToastScale(type)});
    OnPrizeCollected.Raise(type, false, static_cast<int>(std::floor(seconds)));
}

void BonusGameController::CollectCurrency(const BonusGameCurrencyPrize& currency, BonusGamePrizeType type,
                                          Vector3 worldPosition) {
    // The tap id may depend on the number of games played. An empty id, or a tap worth less than
    // 1, ends the pickup with no toast, sound or event.
    const std::string tapId = currency.GetTapId(MatchCount());
    if (tapId.empty()) {
        return;
    }
    const CurrencyAmount amount = ServiceController::Get<EconomyController>()->GetTap(tapId);
    if (amount.Quantity < 1) {
        return;
    }
    if (const auto kind = ToastKind(amount)) {
        const Color color = amount.Currency == Currency::CO   ? _coinToastColor
                            : amount.Currency == Currency::GE ? _gemToastColor
                                                              : Colors::White;
        ShowPrizeToast({.Type = *kind,
                        .Value = static_cast<float>(amount.Quantity),
                        .Color = color,
                        .Scale = GetToastScale(type),
                        .HideCurrencyIcon = true,
                        .UseWorldPosition = true,
                        .WorldPosition = worldPosition});
    }
    if (amount.IsChest()) {
        PlayChestPickupSound(type);
    }
    // Paid out when the round ends.
    _pendingPrizes.push_back(amount);
    // The whole list is written again, since one key holds all the takings. This comes before the
    // event, so listeners already find the gain both pending and saved.
    KeepUnpaid(_pendingPrizes);
    OnPrizeCollected.Raise(type, amount.IsChest(), amount.Quantity);
}

// The first gain of a kind shows at once and opens a window; later ones are held and added up.
// Coins of 5, then 3 and 4 within 0.3 seconds, show as 5 and then 7. Chests skip this and show one
// by one.
void BonusGameController::ShowPrizeToast(FlyingTextData data) {
    if (data.Type == GameplayFlyingTextType::Chest) {
        ShowToast(std::move(data));
        return;
    }
    const GameplayFlyingTextType kind = data.Type;
    // Inserts an empty window only if the kind has none, so a failed insertion means that one is
    // already open.
    const auto [window, opened] = _toastWindows.try_emplace(kind);
    if (!opened) {
        if (window->second) {
            // The held toast takes the sum and the larger scale, but the position and colour of
            // the newest gain.
            data.Value += window->second->Value;
            data.Scale = std::max(data.Scale, window->second->Scale);
        }
        window->second = std::move(data);
        return;
    }
    ShowToast(std::move(data));
    // Captures the kind and looks the window up again later, rather than holding an iterator
    // across the delay.
    DelayCall(ToastMergeSeconds, [this, kind] { CloseToastWindow(kind); });
}

void BonusGameController::CloseToastWindow(GameplayFlyingTextType kind) {
    const auto window = _toastWindows.find(kind);
    if (window == _toastWindows.end()) {
        return;
    }
    std::optional<FlyingTextData> held = std::move(window->second);
    // The window has to go before the held toast is shown. Otherwise ShowPrizeToast would find it
    // still open and hold the toast again, with no delayed call left to release it.
    _toastWindows.erase(window);
    if (held) {
        // A steady stream keeps a window open, and shows a toast at the end of each.
        ShowPrizeToast(std::move(*held));
    }
}

void BonusGameController::PlayChestPickupSound(BonusGamePrizeType type) {
    const auto sfx = ServiceController::TryGet<CoreGameplaySfxController>();
    // A chest without a pickup sound of its own gets the round's chest sound.
    if (sfx && !sfx->GetBonusPrizeSound(type)) {
        const bool common = type == BonusGamePrizeType::CP_Common || type == BonusGamePrizeType::CP_Classic;
        sfx->PlayTuned(common ? "BonusGame_ChestPickupCommon" : "BonusGame_ChestPickupRare");
    }
}

void BonusGameController::RedeemPendingCurrencies() {
    // Gains are added up so that each currency is paid in one call: coins of 5 and 3 with gems of
    // 2 make two payments, 8 and 2.
    std::map<Currency, int> sums;
    for (const CurrencyAmount& amount : _pendingPrizes) {
        if (amount.IsNormalCurrency()) {
            sums[amount.Currency] += amount.Quantity;
        }
    }
    const Handle<BonusGameScreenView> screen = CurrentBonusScreen();
    for (const auto& [currency, quantity] : sums) {
        CurrencyHudOptions options = CurrencyHudOptions::Default();
        if (screen) {
            // Any currency other than gems starts its burst from the coin counter.
            const auto from = currency == Currency::GE ? BonusGamePrizeType::Gems : BonusGamePrizeType::Coins;
            options = CurrencyHudOptions::BurstParticles(screen->GetStartingPointForCurrencies(from));
        }
        CurrenciesController::AddCurrency({currency, quantity}, Placement::bonus_game, {.HudOptions = options});
    }
    std::vector<CurrencyAmount> chests;
    std::ranges::copy_if(_pendingPrizes, std::back_inserter(chests), &CurrencyAmount::IsChest);
    // The currencies are paid by now, so only the chests stay owed. With no chests the key is
    // deleted.
    KeepUnpaid(chests);
}

void BonusGameController::RedeemPendingChests(Action redeemedCallback) {
    std::vector<ChestType> chests;
    for (const CurrencyAmount& amount : _pendingPrizes) {
        if (amount.IsChest()) {
            chests.push_back(amount.GetChestType());
        }
    }
    const auto controller = ServiceController::TryGet<ChestsController>();
    // The callback still runs when there is nothing to open, so whatever waits on it can go on. If
    // only the chest service is absent, the saved copy is left as it is.
    if (chests.empty() || !controller) {
        if (redeemedCallback) {
            redeemedCallback();
        }
        return;
    }
    // Taken before the sort, which would put the lowest chest type in front instead of the first
    // one picked up.
    const BonusGamePrizeType originType = ChestOrigin(chests.front());
    std::ranges::stable_sort(chests);
    std::vector<std::pair<ChestType, Ref<ChestPrize>>> entries;
    for (const ChestType chest : chests) {
        // Every chest is stored before the saved copy is dropped, so at no point is a chest in
        // neither place.
        entries.emplace_back(chest, controller->PreSave(chest));
    }
    // The chests are stored now, and a closed game shows them at its next home.
    KeepUnpaid({});
    const Handle<BonusGameScreenView> screen = CurrentBonusScreen();
    const Handle<Node> origin = screen ? screen->GetPrizeTransform(originType) : Handle<Node>{};
    controller->OpenInSequence(entries, ChestSource, std::move(redeemedCallback), origin);
}

// An empty list deletes the key instead of storing an empty text, because GrantUnpaidPrizes takes
// the key's presence as a sign that something is owed.
void BonusGameController::KeepUnpaid(const std::vector<CurrencyAmount>& prizes) {
    if (prizes.empty()) {
        Preferences::DeleteKey(UnpaidPrizesKey);
    } else {
        Preferences::SetString(UnpaidPrizesKey, JsonSerializer::Serialize(prizes));
    }
    Preferences::SaveInBackground();
}

void BonusGameController::GrantUnpaidPrizes() {
    // During a round the key holds that round's own takings, which its end will pay; granting them
    // here would pay them twice.
    if (_isBonusGameOngoing || !Preferences::HasKey(UnpaidPrizesKey)) {
        return;
    }
    // Text that cannot be read counts as an empty list, and the key is deleted below all the same,
    // so it is not tried again at the next load.
    const auto prizes =
        JsonSerializer::TryDeserialize<std::vector<CurrencyAmount>>(Preferences::GetString(UnpaidPrizesKey));
    const auto chests = ServiceController::TryGet<ChestsController>();
    for (const CurrencyAmount& amount : prizes.value_or(std::vector<CurrencyAmount>{})) {
        if (amount.IsNormalCurrency() && amount.Quantity > 0) {
            CurrenciesController::AddCurrency(amount, Placement::bonus_game);
        } else if (amount.IsChest() && chests) {
            chests->LeaveToStartUpCheck(chests->PreSave(amount.GetChestType()), ChestSource);
        }
    }
    KeepUnpaid({});
}

} // namespace Corvel
