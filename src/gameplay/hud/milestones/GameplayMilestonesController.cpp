/*
 * Picks the prizes for a match, tracks which of them the local player's progress has reached, and
 * keeps those until they are paid out. A match start fills `_currentPrizes` and waits for the
 * local player; each percent update then sets the `Reached` flags and tells the progress view. The
 * match end adds reached prizes to `_pendingPrizes`, which is written to storage so that it
 * outlasts the session. From there they leave one at a time through `RedeemPendingPrize`, or all
 * together through `CheckAndShow`.
 */
#include "gameplay/hud/milestones/GameplayMilestonesController.h"

#include "core/debugger/VandorDebugger.h"
#include "core/logging/LogCategory.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "core/storage/VandorStorage.h"
#include "economy/CurrenciesController.h"
#include "economy/Currency.h"
#include "economy/EconomyController.h"
#include "engine/data/JsonSerializer.h"
#include "features/FeatureManager.h"
#include "gameplay/bots/early/EarlyProgressInterpolationSession.h"
#include "gameplay/hud/config/HudConditions.h"
#include "gameplay/hud/milestones/bar/GameplayMilestonesLevelProgressView.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/Player.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/missions/FirstWeekController.h"
#include "meta/world/WorldLeagueController.h"
#include "sdk/ads/Placement.h"
#include "sdk/analytics/AnalyticsHelper.h"
#include "ui/progress/LevelProgressController.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace Corvel {

namespace {

constexpr std::string_view PendingPrizesKey = "GM.PendingPrizes";

// A final prize is kept even without an amount; any other needs one to be worth paying out.
bool IsWorthKeeping(const Ref<GameplayMilestonesPrize>& prize) {
    return prize->IsFinal() || prize->HasAmount();
}

} // namespace

// These tables serve until `ParseConfiguration` replaces them, so they stay in force when the
// configured text is empty or cannot be read.
GameplayMilestonesController::GameplayMilestonesController()
    : _debugPrizes{MakeRef<GameplayMilestonesPrize>(MilestonePrizeRecord{.Tap = "co_03", .Position = 0.05f})},
      _prizesConfig{{"co_03", "Currency", 20, {0.05f, 0.35f}},   {"ge_01", "Currency", 10, {0.35f, 0.65f}},
                    {"sk_01", "Currency", 1, {0.65f, 0.95f}},    {"Roulette", "Roulette", 15, {0.05f, 1.f}},
                    {"chest_01", "Currency", 4, {0.15f, 0.45f}}, {"chest_02", "Currency", 3, {0.45f, 0.75f}},
                    {"chest_03", "Currency", 2, {0.75f, 1.f}},   {"BonusGame", "BonusGame", 50, {1.f, 1.f}},
                    {"EagleEye", "Powerup", 10, {0.5f, 0.9f}},   {"Defend", "Powerup", 10, {0.5f, 0.9f}}} {
    _predefindedPrizes.push_back({{{.Tap = "co_03", .Position = 0.05f}, {.IsRoulette = true, .Position = 0.35f}}});
    _predefindedPrizes.push_back({{{.Tap = "ge_01", .Position = 0.35f},
                                   {.IsRoulette = true, .Position = 0.55f},
                                   {.IsBonusGame = true, .Position = 1.f}}});
}

const GameplayMilestonesConfig& GameplayMilestonesController::Config() {
    return FeatureManager::Configuration().GameplayMilestones.Config();
}

bool GameplayMilestonesController::IsEnabledAndReachFTA() const {
    return FeatureManager::Configuration().GameplayMilestones.IsEnabled();
}

// Sits at the very end of the bar as either the crown or the bonus game, never both, and is given
// no currency amount here.
Ref<GameplayMilestonesPrize> GameplayMilestonesController::FinalPrize(bool isCrown) {
    auto prize = MakeRef<GameplayMilestonesPrize>();
    prize->Position = 1.f;
    prize->IsCrown = isCrown;
    prize->IsBonusGame = !isCrown;
    return prize;
}

void GameplayMilestonesController::OnServiceInitialize() {
    // Checked once, at service start: if the feature is off at that moment, no match events are
    // followed and saved prizes are not loaded.
    if (!IsEnabled()) {
        return;
    }
    EventBus::GameStartedAllModes.Subscribe(this, &GameplayMilestonesController::OnGameStarted);
    EventBus::GameFinishedAllModes.Subscribe(this, &GameplayMilestonesController::OnGameEnded);
    ParseConfiguration();
    LoadPendingPrizes();
    VandorDebugger::TryAdd(this, "Gameplay Milestones", 1);
}

void GameplayMilestonesController::OnDispose() {
    EventBus::GameStartedAllModes.UnsubscribeAll(this);
    EventBus::GameFinishedAllModes.UnsubscribeAll(this);
}

// Each table is assigned only after its text has been parsed. Both share one `try`, so an error in
// the prize pool also skips the predefined lists, while an error in the lists leaves the new pool
// in place.
void GameplayMilestonesController::ParseConfiguration() {
    try {
        if (const std::string& text = Config().PrizesJsonV2; !text.empty()) {
            _prizesConfig = JsonSerializer::Deserialize<GameplayMilestonesPrizeConfigList>(text).Prizes;
        }
        if (const std::string& text = Config().PredefinedPrizesV2Json; !text.empty()) {
            _predefindedPrizes = JsonSerializer::Deserialize<std::vector<GameplayMilestonesPrizeList>>(text);
        }
    } catch (const std::exception& error) {
        VandorLogger::LogError(fmt::format("Error parsing GameplayMilestonesPrizeConfigList: {}", error.what()),
                               LogCategory::Gameplay);
    }
}

void GameplayMilestonesController::LoadPendingPrizes() {
    const std::string text = VandorStorage::GetString(PendingPrizesKey);
    if (text.empty()) {
        return;
    }
    if (const auto stored = JsonSerializer::TryDeserialize<GameplayMilestonesPrizeList>(text)) {
        for (const MilestonePrizeRecord& record : stored->Prizes) {
            _pendingPrizes.push_back(MakeRef<GameplayMilestonesPrize>(record));
        }
        // Drops records with nothing to pay out, but only in memory; storage catches up at the
        // next save.
        std::erase_if(_pendingPrizes, std::not_fn(IsWorthKeeping));
    } else {
        VandorLogger::LogError("The pending milestone prizes are damaged, and are left out.", LogCategory::Gameplay);
    }
}

void GameplayMilestonesController::SavePendingPrizes() const {
    GameplayMilestonesPrizeList list;
    for (const auto& prize : _pendingPrizes) {
        list.Prizes.push_back(*prize);
    }
    VandorStorage::SetString(PendingPrizesKey, JsonSerializer::Serialize(list));
}

void GameplayMilestonesController::OnGameStarted(GameMode mode) {
    if (mode != GameMode::Default) {
        return;
    }
    // Comes first, so that the player of the last match can no longer change anything while the
    // new prizes are set up.
    StopFollowing();
    _currentPrizes.clear();
    _progressView =
        dynamic_cast<GameplayMilestonesLevelProgressView*>(&ServiceController::Get<LevelProgressController>()->View());
    if (!_progressView) {
        return;
    }
    // While this change hides the currencies the list stays empty, but the view is still started
    // and the player still followed.
    if (!FirstWeekController::IsChangeActive(FtueChange::HideCurrencies)) {
        ChoosePrizes();
    }
    // The debug prizes may have served a match before.
    for (const auto& prize : _currentPrizes) {
        prize->Reached = false;
    }
    _progressView->OnGameStart(mode);
    _progressView->SetPrizes(_currentPrizes);
    FollowLocalPlayer(InitMainTokenSource()).Forget();
}

// The first case that fits wins. With `FirstTimeAppearance` at 3 and three predefined lists,
// outside chapters and without debug prizes, a game count of 2 gives -1 and so just the final
// prize; counts 3 to 5 take the lists at 0 to 2, and from 6 on the prizes are generated.
void GameplayMilestonesController::ChoosePrizes() {
    const int fullMatchesPlayed = AnalyticsHelper::GetGameCount() - Config().FirstTimeAppearance;
    if (ChaptersController::CurrentMode() == ProgressionMode::Chapter) {
        ServiceController::Get<ChaptersController>()->GetChaptersMilestones(_currentPrizes);
    } else if (fullMatchesPlayed < 0) {
        _currentPrizes = {FinalPrize(/*isCrown=*/WorldLeagueController::UserEnrolled())};
    } else if (UseDebugPrizes()) {
        _currentPrizes = _debugPrizes;
    } else if (fullMatchesPlayed < std::ssize(_predefindedPrizes)) {
        UsePredefinedPrizes(_predefindedPrizes[fullMatchesPlayed]);
    } else {
        GeneratePrizes(_currentPrizes);
    }
}

// Amounts are worked out now, at the match start, and not when the prize is claimed. A crown is
// added for enrolled league players, and a bonus game if the list has none, so a match can have
// both at position 1.
void GameplayMilestonesController::UsePredefinedPrizes(const GameplayMilestonesPrizeList& list) {
    for (const MilestonePrizeRecord& record : list.Prizes) {
        const auto prize = MakeRef<GameplayMilestonesPrize>(record);
        if (prize->IsRoulette) {
            prize->CurrencyAmount = GenerateRouletePrize();
        } else if (!prize->Tap.empty()) {
            prize->CurrencyAmount = _economy->GetTap(prize->Tap);
        }
        _currentPrizes.push_back(prize);
    }
    if (WorldLeagueController::UserEnrolled()) {
        _currentPrizes.push_back(FinalPrize(/*isCrown=*/true));
    }
    if (std::ranges::none_of(_currentPrizes, [](const auto& prize) { return prize->IsBonusGame; })) {
        _currentPrizes.push_back(FinalPrize(/*isCrown=*/false));
    }
}

Task<> GameplayMilestonesController::FollowLocalPlayer(CancellationToken token) {
    // The player may not exist yet when the match starts, so this looks once a frame until there
    // is one.
    while (!_gameplayController->MainPlayer()) {
        co_await NextFrame(token);
    }
    _followedPlayer = _gameplayController->MainPlayer();
    _followedPlayer->PercentUpdated.Subscribe(this, [this](const auto&...) { PercentUpdated(); });
}

// Covers both stages of following: the token source for the wait, and the subscription once a
// player was found. The exchange empties the handle, so a second call has nothing left to
// unsubscribe.
void GameplayMilestonesController::StopFollowing() {
    ClearMainTokenSource();
    if (const auto player = std::exchange(_followedPlayer, {})) {
        player->PercentUpdated.UnsubscribeAll(this);
    }
}

void GameplayMilestonesController::PercentUpdated() {
    if (!_followedPlayer || !_progressView) {
        return;
    }
    // Brings the percentage to the 0 to 1 scale of `Position`. At 40 percent, prizes at 0.05 and
    // 0.35 are reached; a fall to 30 percent takes the second one away again.
    const float share = EarlyProgressInterpolationSession::ShownPercent(_followedPlayer->ZonePercent()) / 100.f;
    for (const auto& prize : _currentPrizes) {
        const bool isReached = share >= prize->Position;
        // The exchange stores the new flag and returns the old one, so the view hears of changes
        // only and not of every update.
        if (std::exchange(prize->Reached, isReached) == isReached) {
            continue;
        }
        if (isReached) {
            _progressView->PrizeReached(prize);
        } else {
            _progressView->PrizeLose(prize);
        }
    }
}

void GameplayMilestonesController::OnGameEnded(GameMode mode) {
    if (mode != GameMode::Default) {
        return;
    }
    StopFollowing();
    // Enrolled league players go on even when the feature itself is not enabled for them.
    if (!IsEnabledAndReachFTA() && !WorldLeagueController::UserEnrolled()) {
        return;
    }
    if (_progressView) {
        _progressView->Hide(/*instantly=*/true);
    }
    // Chapter prizes are not added to the pending list, and what is already in it stays there.
    if (ChaptersController::CurrentMode() == ProgressionMode::Chapter) {
        return;
    }
    // What an earlier match left unclaimed would otherwise be lost.
    CheckAndShow();
    // Must follow `CheckAndShow`, which empties the pending list; added earlier, this match's
    // prizes would be paid out at once instead of waiting to be claimed. `_currentPrizes` is left
    // alone, so `HasBonusGameToReward` still answers for this match until the next one starts.
    std::ranges::copy_if(_currentPrizes, std::back_inserter(_pendingPrizes),
                         [](const auto& prize) { return prize->Reached && IsWorthKeeping(prize); });
    SavePendingPrizes();
}

bool GameplayMilestonesController::HasBonusGameToReward() const {
    return std::ranges::any_of(_currentPrizes, [](const auto& prize) { return prize->IsBonusGame && prize->Reached; });
}

bool GameplayMilestonesController::HasCrownMilestone() const {
    return std::ranges::any_of(_currentPrizes, [](const auto& prize) { return prize->IsCrown; });
}

// Removes nothing: the result refers to the same prizes as `_pendingPrizes`, and each stays
// pending until it is redeemed. Chests and the bonus game are left out of the result but not of
// the pending list.
MilestonePrizes GameplayMilestonesController::GetPendingPrizesWithCurrency() const {
    MilestonePrizes prizes;
    std::ranges::copy_if(_pendingPrizes, std::back_inserter(prizes), [](const auto& prize) {
        return !prize->IsBonusGame && prize->HasAmount() && !prize->CurrencyAmount.IsChest();
    });
    return prizes;
}

void GameplayMilestonesController::RedeemPendingPrize(const Ref<GameplayMilestonesPrize>& prize,
                                                      const CurrencyHudOptions& options, const Action& onChestClosed,
                                                      bool reward, float multiplier) {
    // The caller's reference may point into the list.
    const Ref<GameplayMilestonesPrize> claimed = prize;
    // Erasing doubles as the check that the prize is still pending, so a second call for the same
    // prize grants nothing.
    if (!claimed->HasAmount() || std::erase(_pendingPrizes, claimed) == 0) {
        return;
    }
    // Both writes reach the disk in one flush, so a crash can neither lose the prize nor repeat it.
    SavePendingPrizes();
    // Without `reward` the prize is used up all the same, but nothing is paid.
    if (reward) {
        const CurrencyAmount amount{claimed->CurrencyAmount.Currency, claimed->MultipliedQuantity(multiplier)};
        CurrenciesController::AddCurrency(amount, Placement::gameplay_milestones,
                                          {.HudOptions = options, .OnChestClosed = onChestClosed});
    }
}

// Takes the whole list and saves it empty before granting, so a repeated call finds nothing.
// Amounts are paid without a multiplier or animation, while prizes without an amount and those in
// `PNT_CHPT_1` are dropped unpaid. The result tells only whether a chest was granted, so other
// currencies alone give false.
bool GameplayMilestonesController::CheckAndShow() {
    const MilestonePrizes prizes = std::exchange(_pendingPrizes, {});
    if (prizes.empty()) {
        return false;
    }
    SavePendingPrizes();
    bool hasChest = false;
    for (const auto& prize : prizes) {
        const CurrencyAmount amount = prize->CurrencyAmount;
        if (prize->HasAmount() && amount.Currency != Currency::PNT_CHPT_1) {
            CurrenciesController::AddCurrency(amount, Placement::gameplay_milestones,
                                              {.HudOptions = CurrencyHudOptions::NoAnimation()});
            hasChest |= amount.IsChest();
        }
    }
    return hasChest;
}

} // namespace Corvel
