/*
 * Turns what a match earned into season currency, and season currency into levels. OnGameEnd
 * gathers the reached milestone prizes for the level-end screen, and EarnGamePoints adds up such
 * prizes and credits them through CurrenciesController. OnCurrencyChanged handles a change of the
 * balance: it spends points on road levels up to the stadium, and from there on passes changes to
 * the leaderboard as score. These steps share the state in _data, so the order of granting,
 * spending and raising the level matters. The remaining methods work out milestone hints, level
 * costs and which missions pay.
 */
#include "meta/chapters/ChaptersController.h"

#include "core/signals/EventBus.h"
#include "economy/CurrenciesController.h"
#include "engine/math/Random.h"
#include "engine/math/Scalar.h"
#include "gameplay/bots/tuning/DifficultyTuningSystemController.h"
#include "gameplay/hud/milestones/GameplayMilestonesController.h"
#include "gameplay/hud/milestones/GameplayMilestonesPrize.h"
#include "gameplay/hud/texts/FlyingTextController.h"
#include "gameplay/match/GameplayController.h"
#include "meta/chapters/ChaptersV1Config.h"
#include "meta/chapters/levelend/ChaptersLevelCompletedScreenView.h"
#include "meta/home/HomeController.h"
#include "meta/levelend/LevelEndController.h"
#include "meta/levelend/LevelEndModel.h"
#include "meta/missions/WeeklyMissionsController.h"
#include "meta/world/CountryShapesController.h"
#include "sdk/analytics/TrackingHelper.h"
#include "skins/SkinController.h"
#include "ui/framework/UIController.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

namespace {

// Position is a share of the progress bar, from 0 to 1. IsSeasonPrize is the flag by which
// OnGameEnd picks these prizes out of the last game's list.
Ref<GameplayMilestonesPrize> SeasonPrize(float position) {
    MilestonePrizeRecord record;
    record.CurrencyAmount = ChaptersController::MilestoneTap;
    record.Position = position;
    record.IsSeasonPrize = true;
    return MakeRef<GameplayMilestonesPrize>(std::move(record));
}

std::string_view SourceName(ChaptersCurrencyGainSource source) {
    // There is no default case, so a compiler's switch warning can point at an enumerator that has
    // no name yet. A value outside the enum falls through to the empty name.
    switch (source) {
    case ChaptersCurrencyGainSource::LevelEndKills:
        return "LevelEndKills";
    case ChaptersCurrencyGainSource::LevelEndPaint:
        return "LevelEndPaint";
    case ChaptersCurrencyGainSource::DoubleRv:
        return "DoubleRv";
    case ChaptersCurrencyGainSource::Missions:
        return "Missions";
    }
    return "";
}

} // namespace

// Milestones

void ChaptersController::GetChaptersMilestones(std::vector<Ref<GameplayMilestonesPrize>>& output) const {
    // Paint requirements are percentages: 40 lands at 0.4 of the bar. Prizes are appended, so
    // whatever the caller already has in the list stays.
    for (const int requirement : Config().GamePaintRequirement) {
        output.push_back(SeasonPrize(static_cast<float>(requirement) / PaintProgressScale));
    }
    MilestonePrizeRecord bonus;
    bonus.Position = 1.f;
    bonus.IsBonusGame = true;
    output.push_back(MakeRef<GameplayMilestonesPrize>(std::move(bonus)));
}

int ChaptersController::MaxGameKillRequirement() const {
    const auto& kills = Config().GameKillRequirement;
    // An empty list would leave kill milestones nowhere on their bar; one kill fills it.
    return kills.empty() ? 1 : std::max(1, *std::ranges::max_element(kills));
}

// Rebuilds the member list and returns a reference to it, so the next call replaces what an
// earlier caller still looks at. With requirements 5 and 10 and 7 kills, the prizes sit at 0.5 and
// 1.0 and only the first is reached.
const std::vector<Ref<GameplayMilestonesPrize>>& ChaptersController::UpdateLastGameKillMilestones(int killCount) {
    _lastGameKillMilestones.clear();
    const float scale = static_cast<float>(MaxGameKillRequirement());
    for (const int requirement : Config().GameKillRequirement) {
        Ref<GameplayMilestonesPrize> prize = SeasonPrize(std::clamp(static_cast<float>(requirement) / scale, 0.f, 1.f));
        prize->Reached = killCount >= requirement;
        prize->IsSeasonKillPrize = true;
        _lastGameKillMilestones.push_back(std::move(prize));
    }
    return _lastGameKillMilestones;
}

std::optional<NextMilestone> ChaptersController::TryGetNextMilestone(std::span<const int> requirements, float current,
                                                                     float scale) {
    // Takes the first requirement above the current value, which is the nearest one only if the
    // list ascends. A requirement met exactly has nothing left and is passed over. With 50
    // required, 42.5 reached and a scale of 100, the result is 0.075 of the bar and 8 whole units.
    for (const int requirement : requirements) {
        const float left = static_cast<float>(requirement) - current;
        if (left > 0.f) {
            return NextMilestone{.RemainingNormalized = left / scale,
                                 .Remaining = std::max(1, Math::CeilToInt(static_cast<double>(left)))};
        }
    }
    return std::nullopt;
}

std::optional<ReviveMilestoneHint> ChaptersController::TryGetClosestReviveMilestoneHint(float paintPercent,
                                                                                        int killCount) const {
    const auto paint = TryGetNextMilestone(Config().GamePaintRequirement, paintPercent, PaintProgressScale);
    const auto kills = TryGetNextMilestone(Config().GameKillRequirement, static_cast<float>(killCount),
                                           static_cast<float>(MaxGameKillRequirement()));
    // Paint and kills have different units, so they are compared as shares of their own bars. One
    // kill missing out of a maximum of 20 is 0.05 and beats 10 percent of missing paint, which is
    // 0.1. On a tie the paint hint wins.
    if (kills && (!paint || kills->RemainingNormalized < paint->RemainingNormalized)) {
        return ReviveMilestoneHint{.IsKillMilestone = true, .Remaining = kills->Remaining};
    }
    if (paint) {
        return ReviveMilestoneHint{.IsKillMilestone = false, .Remaining = paint->Remaining};
    }
    return std::nullopt;
}

int ChaptersController::EarnedCurrenciesForKills(int killCount) const {
    const auto& kills = Config().GameKillRequirement;
    // Searches from the end for the last requirement met; its place in the list is the number of
    // milestones passed, each worth one point. This relies on ascending requirements: with 3, 6
    // and 10, 7 kills give 2.
    for (int index = static_cast<int>(kills.size()) - 1; index >= 0; --index) {
        if (kills[static_cast<std::size_t>(index)] <= killCount) {
            return index + 1;
        }
    }
    return 0;
}

int ChaptersController::EarnedCurrency(int newKillCount, int delta) const {
    if (newKillCount < 1) {
        return 0;
    }
    // Pays the difference between the totals after and before the last `delta` kills, so a jump
    // over several milestones pays for all of them. With requirements 3, 6 and 10, going from 5 to
    // 7 kills gives 2 - 1 = 1.
    return EarnedCurrenciesForKills(newKillCount) - EarnedCurrenciesForKills(newKillCount - delta);
}

void ChaptersController::BroadcastIngameCurrencyReached(int earning) {
    KillsReachedCurrencyThreshold.Raise(earning);
}

// A match's end

void ChaptersController::OnGameStarted(GameMode gameMode) {
    if (GetProgressionMode() == ProgressionMode::Chapter && gameMode == GameMode::Default) {
        _data.SetGamesCount(_data.GamesCount() + 1);
    }
}

void ChaptersController::DetectUnlock() {
    // The _unlocked flag keeps the event from firing again on later matches or conquered
    // countries.
    if (!_unlocked && Unlocked()) {
        _unlocked = true;
        EventBus::FireChapterFtaReached();
    }
}

void ChaptersController::OnCountryCompleted() {
    DetectUnlock();
}

void ChaptersController::OnGameEnd(int score) {
    // A World match pays no season currency here; it can only be what unlocks the chapters.
    if (GetProgressionMode() == ProgressionMode::World) {
        DetectUnlock();
        return;
    }
    // Past the road, a stadium level is completed by a full score, not bought with points. The new
    // level is stored before the notification, so that whatever reads it there sees the new value.
    if (score >= 100 && StadiumReached()) {
        _data.SetStadiumLevel(_data.StadiumLevel() + 1);
        NotifyChaptersLevelCompleted();
    }
    LevelEndModel model;
    model.SkinModel = ServiceController::Get<SkinController>()->GetCurrentSkin();
    model.FillAmount = static_cast<float>(score) / 100.f;
    // The kill count must be read before the kill milestones are rebuilt below, as it decides
    // which of them are reached.
    if (const auto match = ServiceController::TryGet<GameplayController>()) {
        model.KillCount = match->LastKillCount();
        model.RawFillFraction = match->LastRawCompletedPercent() / 100.f;
        model.RawFillFractionClamped = match->LastRawCompletedPercentClamped() / 100.f;
    }
    if (const auto milestones = ServiceController::TryGet<GameplayMilestonesController>()) {
        for (const Ref<GameplayMilestonesPrize>& prize : milestones->GetLastGamePrizes()) {
            if (!prize->Hidden() && prize->IsSeasonPrize && prize->Reached) {
                model.MilestonePrizesToClaim.push_back(prize);
            }
        }
    }
    for (const Ref<GameplayMilestonesPrize>& prize : UpdateLastGameKillMilestones(model.KillCount)) {
        if (prize->Reached) {
            model.MilestonePrizesToClaim.push_back(prize);
        }
    }
    if (const auto texts = ServiceController::TryGet<FlyingTextController>()) {
        texts->ForceHideAll(/*includeZoneToasts=*/true);
    }
    // With prizes to claim, the level-end screen comes first and OnLevelEndClose opens the home
    // afterwards. Without the return, the home would be opened at once as well.
    if (!model.MilestonePrizesToClaim.empty()) {
        ServiceController::Get<LevelEndController>()->Open(std::move(model));
        return;
    }
    // Set before the home opens, because the flag applies to the next rebuild.
    if (const auto shapes = ServiceController::TryGet<CountryShapesController>()) {
        shapes->PreserveBotsOnNextHomeRebuild = true;
    }
    ServiceController::Get<HomeController>()->Open(HomeOpeningOrigin::LevelEnd);
}

void ChaptersController::OnLevelEndClose(const LevelEndModel& /*model*/) {
    if (GetProgressionMode() == ProgressionMode::Chapter) {
        ServiceController::Get<HomeController>()->Open(HomeOpeningOrigin::LevelEnd);
    }
}

void ChaptersController::HoldLevelEndDrops(const std::vector<Ref<GameplayMilestonesPrize>>& prizesToClaim) {
    int total = 0;
    for (const Ref<GameplayMilestonesPrize>& prize : prizesToClaim) {
        total += prize->CurrencyAmount.Quantity;
    }
    // Overwrites the earlier total instead of adding to it, so holding the same prizes twice does
    // not double them.
    _data.SetUnclaimedDrops(total);
}

void ChaptersController::GrantUnclaimedDrops() {
    const int drops = _data.UnclaimedDrops();
    if (drops <= 0) {
        return;
    }
    // Cleared before the grant, so that a repeated call finds nothing left to pay.
    _data.SetUnclaimedDrops(0);
    CurrenciesController::AddCurrency(Currency::PNT_CHPT_1, drops, Placement::chapter_level_end, {});
}

int ChaptersController::EarnGamePoints(const std::vector<Ref<GameplayMilestonesPrize>>& prizesToClaim,
                                       float multiplier) {
    // The held drops are the same prizes that are paid below; left in place, GrantUnclaimedDrops
    // would pay them a second time.
    _data.SetUnclaimedDrops(0);
    int total = 0;
    int kills = 0;
    for (const Ref<GameplayMilestonesPrize>& prize : prizesToClaim) {
        total += prize->CurrencyAmount.Quantity;
        if (prize->IsSeasonKillPrize) {
            kills += prize->CurrencyAmount.Quantity;
        }
    }
    const int paint = total - kills;
    int extra = 0;
    // A multiplier of 0 or less leaves the total as it is. With 5 points and a multiplier of 2,
    // the total becomes 10 and the extra 5 is reported as DoubleRv, while kills and paint keep
    // their amounts from before the multiplication.
    if (multiplier > 0.f) {
        const float product = static_cast<float>(total) * multiplier;
        const int rounded = Math::RoundToInt(static_cast<double>(product));
        extra = multiplier > 1.f ? rounded - total : 0;
        total = rounded;
    }
    if (total <= 0) {
        return total;
    }
    // Balance, games and level are taken before AddCurrency, since the grant can complete levels,
    // which spends points and raises the level.
    const int newBalance = Points() + total;
    const int games = _data.GamesCount();
    const int level = _data.Level();
    const auto track = [&](ChaptersCurrencyGainSource source, int amount) {
        if (amount > 0) {
            TrackingHelper::TrackChapterCurrencyGained(SourceName(source), amount, games, newBalance, level);
        }
    };
    track(ChaptersCurrencyGainSource::LevelEndKills, kills);
    track(ChaptersCurrencyGainSource::LevelEndPaint, paint);
    track(ChaptersCurrencyGainSource::DoubleRv, extra);
    CurrenciesController::AddCurrency(Currency::PNT_CHPT_1, total, Placement::chapter_level_end, {});
    return total;
}

// Levels

void ChaptersController::OnCurrencyChanged(Currency type, std::int64_t amount, std::int64_t delta,
                                           const CurrencyHudOptions& /*options*/) {
    if (type != Currency::PNT_CHPT_1) {
        return;
    }
    // CompleteLevelsPaidFor lowers `amount` by what it spends, so EnterStadium receives only the
    // leftover. A gain that completes levels returns here and is not uploaded again as a whole.
    if (delta > 0 && !StadiumReached() && CompleteLevelsPaidFor(amount) > 0) {
        if (StadiumReached()) {
            EnterStadium(amount);
        }
        return;
    }
    if (delta != 0 && StadiumReached()) {
        UploadScoreUpdate(static_cast<int>(delta));
    }
}

/// Spends the points on each level they reach, up to the stadium; answers how many levels were completed and leaves
/// in `amount` what is left.
int ChaptersController::CompleteLevelsPaidFor(std::int64_t& amount) {
    int completed = 0;
    // A threshold of -1 means that there is no level to pay for and ends the loop. With costs of
    // 10 and 20 and a balance of 35 at level 0, two levels are completed and 5 points remain.
    while (!StadiumReached() && NextLevelThreshold() >= 0 && amount >= NextLevelThreshold()) {
        const int threshold = NextLevelThreshold();
        TrackingHelper::TrackChapterLevelComplete(Level(), threshold);
        // The cost is taken while the old level still stands. A change handler that runs during
        // this call therefore does not yet see the stadium after the last level, and does not
        // upload the cost as a negative score.
        CurrenciesController::AddCurrency(Currency::PNT_CHPT_1, -threshold, Placement::chapter_level_up, {});
        _data.SetLevel(Level() + 1);
        NotifyChaptersLevelCompleted();
        amount -= threshold;
        ++completed;
        // A level that costs nothing must not spin the loop for ever.
        if (threshold <= 0 && completed > LevelCount()) {
            break;
        }
    }
    // A level passed again after a reset keeps its claimed reward: only what is still unclaimed is pending.
    if (completed > 0) {
        CheckIfPendingReward();
    }
    return completed;
}

/// The points left over after the last level are the first score on the stadium's leaderboard.
void ChaptersController::EnterStadium(std::int64_t leftover) {
    // With nothing left over there is no score to send, so the board is read instead. Otherwise
    // the board is set up first, without a download, and the upload follows.
    if (leftover < 1) {
        InitializeLeaderboard(/*appLaunch=*/false, /*download=*/true);
    } else {
        InitializeLeaderboard(/*appLaunch=*/false, /*download=*/false);
        UploadScoreUpdate(static_cast<int>(leftover));
    }
    TrackingHelper::TrackChapterStadiumUnlocked();
}

void ChaptersController::NotifyChaptersLevelCompleted() {
    ResolveFallbackShape();
    if (const auto tuning = ServiceController::TryGet<DifficultyTuningSystemController>()) {
        tuning->NotifyLevelCompleted(DtsProgressionTrack::Chapters);
    }
}

// Costs

int ChaptersController::GetLevelThreshold(int levelIndex) const {
    if (levelIndex < 0 || levelIndex >= static_cast<int>(_levelsThresholds.size())) {
        return -1;
    }
    return _levelsThresholds[static_cast<std::size_t>(levelIndex)];
}

int ChaptersController::NextLevelThreshold() const {
    // Levels count from 0, so the current level is also the index of the cost that completes it.
    return StadiumReached() ? -1 : GetLevelThreshold(Level());
}

int ChaptersController::RequiredCurrencyToReach(int level) const {
    int sum = 0;
    // Adds the costs of the levels before `level`: with 10, 20 and 30, reaching level 2 takes 30.
    // A level past the road counts as its end, and 0 or less gives 0.
    const int count = std::min(level, static_cast<int>(_levelsThresholds.size()));
    for (int index = 0; index < count; ++index) {
        sum += _levelsThresholds[static_cast<std::size_t>(index)];
    }
    return sum;
}

int ChaptersController::CurrenciesUntilStadium() const {
    return CurrenciesUntilStadium(Level(), Points());
}

int ChaptersController::CurrenciesUntilStadium(int ongoingLevel, int ongoingCurrencies) const {
    if (ongoingLevel >= LevelCount()) {
        return 0;
    }
    // Points no longer contain what completed levels have cost, so that part is subtracted
    // separately. With costs of 10, 20 and 30, level 1 and 5 points, 60 - 5 - 10 leaves 45.
    return RequiredCurrencyToReach(LevelCount()) - ongoingCurrencies - RequiredCurrencyToReach(ongoingLevel);
}

// Missions

int ChaptersController::AmountMissions() const {
    return Config().AmountMissions;
}

bool ChaptersController::ShouldRewardChapterCurrency(int dayIndex, int missionIdx) const {
    const int wanted = Config().AmountMissions;
    if (!Unlocked()) {
        return false;
    }
    const auto weekly = ServiceController::TryGet<WeeklyMissionsController>();
    const auto config = weekly ? weekly->ConfigModel() : nullptr;
    // A day outside the week has no missions, and so none that pays.
    if (!config || dayIndex < 0 || dayIndex >= static_cast<int>(config->MissionCountPerDay.size())) {
        return false;
    }
    const int missions = config->MissionCountPerDay[static_cast<std::size_t>(dayIndex)];
    // The day index is the seed, so asking about each mission of a day separately still gives one
    // consistent selection.
    return IsSeasonCurrencySlot(static_cast<std::uint64_t>(dayIndex), missionIdx, wanted, missions);
}

bool ChaptersController::IsSeasonCurrencySlot(std::uint64_t seed, int slot, int wanted, int slotCount) {
    if (slot < 0 || slot >= slotCount || wanted <= 0) {
        return false;
    }
    // Selection sampling: exactly min(wanted, slotCount) slots are chosen, the same ones for the same seed.
    RandomStream stream(seed);
    int needed = std::min(wanted, slotCount);
    // Each draw depends on how many slots were chosen before it, so the walk has to start at 0
    // even for a late slot. It ends because `slot` is below `slotCount`.
    for (int index = 0;; ++index) {
        // Chooses with a chance of needed out of the slots left. For 1 of 3 slots the chances are
        // 1/3, then 1/2, then certainty if neither earlier slot was chosen.
        const bool chosen = stream.Range(0, slotCount - index) < needed;
        if (index == slot) {
            return chosen;
        }
        if (chosen) {
            --needed;
        }
    }
}

// The level-completed screen

void ChaptersController::TriggerLevelCompletedSequence() {
    OpenLevelCompletedScreenAsync().Forget();
}

Task<> ChaptersController::OpenLevelCompletedScreenAsync() {
    const auto ui = ServiceController::Get<UIController>();
    ChaptersLevelCompletedScreenData data;
    data.EarnedCurrency = PendingSeasonCurrency;
    const Handle<ChaptersLevelCompletedScreenView> view =
        co_await ui->OpenScreen<ChaptersLevelCompletedScreenView>(LifetimeToken(), std::move(data));
    // The amount is cleared only once the screen has opened; if it did not, the points stay
    // pending for the next attempt.
    if (view) {
        PendingSeasonCurrency = 0;
    }
}

} // namespace Corvel
