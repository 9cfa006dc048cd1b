/*
 * Keeps a player's progress along the trophy milestones in stored keys and pays out the rewards. A
 * refresh compares the party leaderboard's score with the stored next threshold, saves what was
 * passed and raises a snapshot; a claim refreshes first, marks the rewards claimed and then grants
 * them. A second pair of stored values, the last seen count and trophies, tells the animation plan
 * where the progress bar left off. Methods read the state from storage afresh, so a change has to
 * be saved before a snapshot is raised.
 */
#include "social/partyleaderboards/PartyLeaderboardMilestonesService.h"

#include "cloudsave/DataSavingController.h"
#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "economy/CurrenciesController.h"
#include "economy/EconomyController.h"
#include "engine/data/Json.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/hud/milestones/GameplayMilestonesPrizeCardView.h"
#include "sdk/analytics/TrackingHelper.h"
#include "social/PartyLeaderboardsConfig.h"
#include "social/partyleaderboards/PartyLeaderboardService.h"
#include "social/partyleaderboards/PartyLeaderboardsStorageKeys.h"

#include <algorithm>
#include <stdexcept>

namespace Corvel {
namespace {

using Keys = PartyLeaderboardsStorageKeys;
using Progression = PartyLeaderboardMilestonesProgression;

constexpr float ParticleStagger = 0.3f;

// Must be called from inside a catch block: throw_with_nested attaches the exception being
// handled, so the log gets both this message and its cause.
void LogParseFailure(const char* message) {
    try {
        std::throw_with_nested(std::runtime_error(message));
    } catch (...) {
        VandorLogger::LogException(std::current_exception());
    }
}

// The width counts as at least 1, which rules out a division by zero. 15 trophies into a segment
// of 20 give 0.75, and 25 give 1.
float Progress(int trophies, int width) {
    return std::clamp(static_cast<float>(trophies) / static_cast<float>(std::max(1, width)), 0.f, 1.f);
}

} // namespace

void PartyLeaderboardMilestonesService::OnServiceInitialize() {
    // The lists come before the refresh below, which advances nothing while the steps are empty.
    CacheParsedConfigLists();
    VandorDebugger::TryAdd(this, std::string(DebugTitle), 1);
    if (!_partyLeaderboards.TryGet()) {
        return;
    }
    _partyLeaderboards->OnTrophiesChanged.Subscribe(this, &PartyLeaderboardMilestonesService::HandleTrophiesChanged);
    // Catches up with trophies that were won before the subscription.
    RefreshReachedMilestones();
    if (const auto& dataSaving = _dataSaving.TryGet()) {
        dataSaving->OnAccountMerge.Subscribe(this, &PartyLeaderboardMilestonesService::HandleAccountMergeCompleted);
    }
}

void PartyLeaderboardMilestonesService::OnDispose() {
    // The leaderboard service may be gone by now, so its event is touched while it is still
    // registered and skipped otherwise. The same goes for the save controller.
    if (ServiceController::IsRegistered<PartyLeaderboardService>()) {
        _partyLeaderboards->OnTrophiesChanged.Unsubscribe(this,
                                                          &PartyLeaderboardMilestonesService::HandleTrophiesChanged);
    }
    if (ServiceController::IsRegistered<DataSavingController>()) {
        _dataSaving->OnAccountMerge.Unsubscribe(this, &PartyLeaderboardMilestonesService::HandleAccountMergeCompleted);
    }
}

const PartyLeaderboardsConfig& PartyLeaderboardMilestonesService::Config() {
    return FeatureManager::Configuration().PartyLeaderboards.Config();
}

// 0 also stands for a missing service, which LoadState cannot tell from a player without trophies.
int PartyLeaderboardMilestonesService::CurrentTrophies() const {
    const auto& party = _partyLeaderboards.TryGet();
    return party ? party->CurrentScore() : 0;
}

// Waits for the score to be initialized too, so that EnsureInitialized does not anchor the road to
// a score that is not there yet.
bool PartyLeaderboardMilestonesService::IsEnabled() const {
    const auto& party = _partyLeaderboards.TryGet();
    return Config().GetIsEnabledValue() && Config().AreMilestonesEnabled() && party && party->IsScoreInitialized();
}

void PartyLeaderboardMilestonesService::CacheParsedConfigLists() {
    _stepsLoop = ParseStepsLoop(Config().MilestoneStepsLoop);
    _rewardTapIdsLoop = ParseRewardTapIdsLoop(Config().MilestoneRewardTapIds);
}

// Steps of zero or less are dropped, so [10, 0, 20] gives {10, 20}. On a parse error the result is
// empty rather than the part read so far, and RefreshReachedMilestones then reaches no milestones.
std::vector<int> PartyLeaderboardMilestonesService::ParseStepsLoop(std::string_view json) {
    std::vector<int> steps;
    try {
        const Json parsed = Json::Parse(json);
        for (const Json& item : parsed.Items()) {
            if (const int step = item.AsInt(); step > 0) {
                steps.push_back(step);
            }
        }
    } catch (const std::exception&) {
        LogParseFailure("[PartyLeaderboardMilestonesService] Failed to parse milestone steps loop.");
        return {};
    }
    return steps;
}

std::vector<std::string> PartyLeaderboardMilestonesService::ParseRewardTapIdsLoop(std::string_view json) {
    std::vector<std::string> ids;
    try {
        const Json parsed = Json::Parse(json);
        for (const Json& item : parsed.Items()) {
            // A blank ID is left out rather than kept as a gap, so the later ones move up: in "a",
            // "", "b" the second milestone gets "b".
            if (std::string id = item.AsString(); !id.empty()) {
                ids.push_back(std::move(id));
            }
        }
    } catch (const std::exception&) {
        LogParseFailure("[PartyLeaderboardMilestonesService] Failed to parse milestone reward tap IDs.");
        return {};
    }
    return ids;
}

int PartyLeaderboardMilestonesService::FirstThreshold() const {
    return std::max(1, Config().FirstMilestoneThreshold);
}

// Starts the road once, counting from the trophies held at that moment, so that earlier ones earn
// nothing. With 120 trophies and a first threshold of 10, the first milestone is at 130. The last
// seen trophies start at 120 as well, which makes the bar begin empty.
void PartyLeaderboardMilestonesService::EnsureInitialized() {
    if (!IsEnabled() || Keys::GetPartyLeaderboardMilestonesInitialized()) {
        return;
    }
    const int start = std::max(0, CurrentTrophies());
    PartyLeaderboardMilestonesProgressionState state{0, 0, FirstThreshold() + start};
    SaveState(state);
    Keys::SetPartyLeaderboardMilestonesLastSeenReachedCount(0);
    Keys::SetPartyLeaderboardMilestonesLastSeenTrophies(start);
    Keys::SetPartyLeaderboardMilestonesInitialized(true);
}

// A read that can write: below 1 trophy it replaces the stored progress and the last seen values
// before returning.
PartyLeaderboardMilestonesProgressionState PartyLeaderboardMilestonesService::LoadState() {
    // A player without trophies starts the road again, which also covers a board that was reset.
    if (CurrentTrophies() < 1) {
        // EnsureInitialized does nothing while this flag is set, so it is cleared first.
        Keys::SetPartyLeaderboardMilestonesInitialized(false);
        EnsureInitialized();
    }
    return ReadState();
}

// Repairs stored values as it reads them, without writing them back: a claimed count of 5 with 3
// reached is read as 3, and a threshold below 1 as the first threshold.
PartyLeaderboardMilestonesProgressionState PartyLeaderboardMilestonesService::ReadState() const {
    const int reached = std::max(0, Keys::GetPartyLeaderboardMilestonesReachedCount());
    const int claimed = std::max(0, Keys::GetPartyLeaderboardMilestonesClaimedCount());
    const int next = Keys::GetPartyLeaderboardMilestonesNextThreshold(FirstThreshold());
    return {reached, std::min(claimed, reached), next < 1 ? FirstThreshold() : next};
}

// Clamps the caller's state in place, so that after the call it matches what was stored. Claimed
// is limited after reached, because it depends on the corrected value.
void PartyLeaderboardMilestonesService::SaveState(PartyLeaderboardMilestonesProgressionState& state) {
    state.ReachedMilestonesCount = std::max(0, state.ReachedMilestonesCount);
    state.ClaimedMilestonesCount = std::max(0, std::min(state.ClaimedMilestonesCount, state.ReachedMilestonesCount));
    state.NextMilestoneThreshold = std::max(1, state.NextMilestoneThreshold);
    Keys::SetPartyLeaderboardMilestonesReachedCount(state.ReachedMilestonesCount);
    Keys::SetPartyLeaderboardMilestonesClaimedCount(state.ClaimedMilestonesCount);
    Keys::SetPartyLeaderboardMilestonesNextThreshold(state.NextMilestoneThreshold);
}

// Puts the first milestone at the plain first threshold, whatever the trophies, and leaves the
// initialized flag alone. EnsureInitialized overwrites this with a threshold counted from the
// current trophies once the flag is cleared.
void PartyLeaderboardMilestonesService::SaveDefaultState() const {
    auto state = Progression::CreateDefaultState(FirstThreshold());
    SaveState(state);
}

void PartyLeaderboardMilestonesService::RefreshReachedMilestones() {
    if (!IsEnabled()) {
        return;
    }
    // Has to come before LoadState, or a new player's trophies would be measured against a
    // threshold that was not counted from their starting point.
    EnsureInitialized();
    if (_stepsLoop.empty()) {
        return;
    }
    auto state = LoadState();
    const int before = state.ReachedMilestonesCount;
    const int trophies = CurrentTrophies();
    if (Progression::AdvanceReachedMilestones(&state, trophies, _stepsLoop) == 0) {
        return;
    }
    // Saved before the snapshot is raised, since GetSnapshot reads the state from storage again.
    SaveState(state);
    // One jump in trophies can pass several milestones, and each gets its own event: going from 2
    // to 5 reports 3, 4 and 5.
    for (int milestone = before + 1; milestone <= state.ReachedMilestonesCount; ++milestone) {
        TrackingHelper::TrackCustom("mp_milestone_reached", {{"milestone_index", milestone}, {"trophies", trophies}});
    }
    RaiseSnapshotChanged();
}

// The reached count doubles as the zero-based index of the next milestone. With 2 claimed and 5
// reached, the claimable indexes are 2 to 4, which are milestones 3, 4 and 5, and the next reward
// is that of milestone 6.
PartyLeaderboardMilestonesSnapshot PartyLeaderboardMilestonesService::GetSnapshot() {
    const auto state = LoadState();
    return {
        .CurrentTrophies = CurrentTrophies(),
        .ReachedMilestonesCount = state.ReachedMilestonesCount,
        .ClaimedMilestonesCount = state.ClaimedMilestonesCount,
        .NextMilestoneThreshold = state.NextMilestoneThreshold,
        .NextReward = ResolveReward(state.ReachedMilestonesCount),
        .ClaimableRewards = BuildRewards(state.ClaimedMilestonesCount, state.ReachedMilestonesCount),
    };
}

std::vector<PartyLeaderboardMilestoneReward> PartyLeaderboardMilestonesService::BuildRewards(int fromZeroBased,
                                                                                             int toExclusive) const {
    std::vector<PartyLeaderboardMilestoneReward> rewards;
    for (int index = std::max(0, fromZeroBased); index < toExclusive; ++index) {
        rewards.push_back(ResolveReward(index));
    }
    return rewards;
}

// Takes an index from 0 but answers with a milestone number from 1. Without a tap ID or an economy
// service the amount stays at its default, and the milestone still gets its entry.
PartyLeaderboardMilestoneReward PartyLeaderboardMilestonesService::ResolveReward(int zeroBasedMilestoneIndex) const {
    std::string tapId = Progression::GetRewardTapId(zeroBasedMilestoneIndex, _rewardTapIdsLoop);
    // Looked up before the ID is moved into the result below.
    const CurrencyAmount amount = tapId.empty() || !_economy.TryGet() ? CurrencyAmount{} : _economy->GetTap(tapId);
    return {zeroBasedMilestoneIndex + 1, std::move(tapId), amount};
}

void PartyLeaderboardMilestonesService::ClaimAll(bool rvDoubled, const RewardsVisualInfo& visualInfo) {
    // Brings in milestones passed since the last refresh, so that this claim covers them too.
    RefreshReachedMilestones();
    // Taken before the state is marked claimed: a snapshot built afterwards would list no
    // claimable rewards.
    const PartyLeaderboardMilestonesSnapshot snapshot = GetSnapshot();
    if (snapshot.ClaimedMilestonesCount >= snapshot.ReachedMilestonesCount || snapshot.ClaimableRewards.empty()) {
        return;
    }
    auto state = LoadState();
    state.ClaimedMilestonesCount = std::max(state.ClaimedMilestonesCount, state.ReachedMilestonesCount);
    // Saved before the grant, so that a second call while the grant runs finds nothing left to
    // claim.
    SaveState(state);

    const int multiplier = rvDoubled ? 2 : 1;
    int coins = 0;
    int gems = 0;
    std::string indexes;
    // Adds the rewards up into one grant per currency. Doubled rewards of 50 and 30 coins make
    // 160, and the event below reports that doubled total.
    for (const auto& reward : snapshot.ClaimableRewards) {
        if (reward.CurrencyAmount.Currency == Currency::CO) {
            coins += reward.CurrencyAmount.Quantity * multiplier;
        } else if (reward.CurrencyAmount.Currency == Currency::GE) {
            gems += reward.CurrencyAmount.Quantity * multiplier;
        }
        indexes += (indexes.empty() ? "" : ",") + std::to_string(reward.MilestoneIndex);
    }
    GrantRewards({{Currency::CO, coins}, {Currency::GE, gems}}, visualInfo);
    TrackingHelper::TrackCustom(
        "mp_milestone_claimed",
        {{"milestone_indexes", indexes}, {"rv_doubled", rvDoubled}, {"coins", coins}, {"gems", gems}});
    RaiseSnapshotChanged();
}

void PartyLeaderboardMilestonesService::GrantRewards(const std::vector<CurrencyAmount>& rewards,
                                                     const RewardsVisualInfo& visualInfo) {
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        const CurrencyAmount& reward = rewards[i];
        GrantOptions options;
        const auto card = visualInfo.HudInfos.find(reward.Currency);
        // The currency is granted with or without a card; a missing card or an empty handle just
        // means the default display.
        if (card != visualInfo.HudInfos.end() && card->second) {
            options.HudOptions =
                CurrencyHudOptions::BurstParticles(card->second->Owner(), static_cast<float>(i) * ParticleStagger);
        } else {
            options.HudOptions = CurrencyHudOptions::Default();
        }
        CurrenciesController::AddCurrency(reward, Placement::party_leaderboard_milestones, options);
    }
}

// Refreshes first, so that the event lists the same milestones that ClaimAll would pay out at this
// moment. With none to claim, the list is an empty string.
void PartyLeaderboardMilestonesService::NotifyClaimUiShown() {
    RefreshReachedMilestones();
    std::string indexes;
    for (const auto& reward : GetSnapshot().ClaimableRewards) {
        indexes += (indexes.empty() ? "" : ",") + std::to_string(reward.MilestoneIndex);
    }
    TrackingHelper::TrackCustom("mp_milestone_claim_shown", {{"milestone_indexes", indexes}});
}

// Gives the thresholds of milestones start to reached + 1; start must not exceed reached. It works
// back from the stored next threshold because that one includes the trophies held when the road
// began, which a count from zero would miss. With next 45, reached 3, start 1, first 5 and steps
// {10, 20}, it takes off 10, 20 and 10 and returns {5, 15, 35, 45}.
std::vector<int> PartyLeaderboardMilestonesService::ComputeAnchoredThresholdRange(int next, int reached, int start,
                                                                                  int first) const {
    const int fills = reached - start;
    std::vector<int> thresholds(static_cast<std::size_t>(fills + 2), 0);
    thresholds.back() = std::max(0, next);
    // Backwards from the stored next threshold: position i holds the threshold of milestone start + i.
    for (int milestone = reached; milestone >= start; --milestone) {
        const auto position = static_cast<std::size_t>(milestone - start);
        const int width = Progression::GetSegmentWidth(milestone + 1, first, _stepsLoop);
        thresholds[position] = std::max(0, thresholds[position + 1] - width);
    }
    return thresholds;
}

// Measures from the segment's start, not from zero: 40 trophies over a base of 35, in a segment 10
// wide, give 0.5.
float PartyLeaderboardMilestonesService::SegmentProgress(int trophies, int segmentBase,
                                                         int oneBasedMilestoneIndex) const {
    const int width = Progression::GetSegmentWidth(oneBasedMilestoneIndex, FirstThreshold(), _stepsLoop);
    return Progress(std::max(0, trophies - segmentBase), width);
}

PartyLeaderboardMilestonesAnimationPlan PartyLeaderboardMilestonesService::BuildAnimationPlan(int maxFills) {
    const auto state = LoadState();
    const int reached = state.ReachedMilestonesCount;
    // Read after LoadState, which resets these values for a player without trophies.
    const auto [lastSeenReached, lastSeenTrophies] = GetLastSeenState();
    const int finalTrophies = std::max(0, CurrentTrophies());
    // The cap drops the oldest fills. With 7 reached, 2 last seen and a cap of 3, the replay
    // starts at 4. A last seen count above the reached one gives no fills.
    const int fills = std::min(std::max(0, reached - lastSeenReached), std::max(0, maxFills));
    const int start = reached - fills;

    const std::vector<int> thresholds =
        ComputeAnchoredThresholdRange(state.NextMilestoneThreshold, reached, start, FirstThreshold());
    const int base = thresholds.front();
    // The threshold of the last reached milestone, where the final partial fill begins.
    const int currentBase = thresholds[static_cast<std::size_t>(fills)];

    PartyLeaderboardMilestonesAnimationPlan plan;
    plan.StartingReachedCount = start;
    plan.EndingReachedCount = reached;
    plan.AnchorTrophies = base;
    // The last seen trophies belong to the segment after the last seen milestone. If the cap moved
    // the start past it, or the reached count fell below it, the bar starts empty at the base
    // instead.
    if (start == lastSeenReached) {
        const int seen = std::max(0, lastSeenTrophies - base);
        plan.StartingProgress = SegmentProgress(base + seen, base, start + 1);
        plan.AnchorTrophies = base + seen;
    }
    plan.EndingProgress = SegmentProgress(finalTrophies, currentBase, reached + 1);
    plan.StartingClaimableCount = std::max(0, start - state.ClaimedMilestonesCount);
    plan.EndingClaimableCount = std::max(0, reached - state.ClaimedMilestonesCount);
    // Runs one past the reached milestones to include the one being filled, so that rewards and
    // thresholds match by position, with fills + 1 entries in both.
    plan.Rewards = BuildRewards(start, reached + 1);
    // The first entry is the base of the first fill, not a milestone to be reached in the replay,
    // so it is left out.
    plan.MilestoneThresholds.assign(thresholds.begin() + 1, thresholds.end());
    plan.AnchorSegmentBase = base;
    plan.FinalTrophies = finalTrophies;
    return plan;
}

// BuildAnimationPlan counts its fills from what is stored here. A plan built after this call has
// none until another milestone is reached.
void PartyLeaderboardMilestonesService::CommitLastSeenState() {
    Keys::SetPartyLeaderboardMilestonesLastSeenReachedCount(LoadState().ReachedMilestonesCount);
    Keys::SetPartyLeaderboardMilestonesLastSeenTrophies(std::max(0, CurrentTrophies()));
}

std::pair<int, int> PartyLeaderboardMilestonesService::GetLastSeenState() const {
    return {std::max(0, Keys::GetPartyLeaderboardMilestonesLastSeenReachedCount()),
            std::max(0, Keys::GetPartyLeaderboardMilestonesLastSeenTrophies())};
}

void PartyLeaderboardMilestonesService::ClearLastSeenState() {
    Keys::SetPartyLeaderboardMilestonesLastSeenReachedCount(0);
    Keys::SetPartyLeaderboardMilestonesLastSeenTrophies(0);
}

void PartyLeaderboardMilestonesService::HandleAccountMergeCompleted(Backend::AccountConflictChoice choice) {
    if (choice != Backend::AccountConflictChoice::SwitchToIncomingAccount) {
        return;
    }
    // With the flag cleared, the next EnsureInitialized counts the road from the trophies held
    // then, not from the previous account's progress. Other choices keep the progress as it is.
    Keys::SetPartyLeaderboardMilestonesInitialized(false);
    SaveDefaultState();
    ClearLastSeenState();
}

void PartyLeaderboardMilestonesService::SetClaimedMilestonesCount(int count) {
    auto state = LoadState();
    // Kept between 0 and the reached count. Lowering it makes the rewards above it claimable
    // again.
    state.ClaimedMilestonesCount = std::max(0, std::min(count, state.ReachedMilestonesCount));
    SaveState(state);
    RaiseSnapshotChanged();
}

// The reached count and the next threshold stay, so the rewards of all reached milestones become
// claimable again. With the last seen values at 0, the next plan replays the fills from the start,
// up to its cap.
void PartyLeaderboardMilestonesService::ResetClaimedMilestones() {
    auto state = LoadState();
    state.ClaimedMilestonesCount = 0;
    SaveState(state);
    ClearLastSeenState();
    RaiseSnapshotChanged();
}

void PartyLeaderboardMilestonesService::ResetAllMilestones() {
    Keys::SetPartyLeaderboardMilestonesInitialized(false);
    SaveDefaultState();
    ClearLastSeenState();
    // Replaces the default threshold just saved with one counted from the current trophies. It
    // acts because the flag was cleared above; while milestones are disabled, the default stays.
    EnsureInitialized();
    RaiseSnapshotChanged();
}

void PartyLeaderboardMilestonesService::RaiseSnapshotChanged() {
    OnSnapshotChanged.Raise(GetSnapshot());
    VandorDebugger::TryRefresh(this);
}

void PartyLeaderboardMilestonesService::DrawDebuggerMenu(FieldGroup& group) {
    group.LabelField("Enabled", [this] { return IsEnabled() ? std::string("true") : std::string("false"); });
    if (!IsEnabled()) {
        return;
    }
    group.LabelField("Current trophies", [this] { return GetSnapshot().CurrentTrophies; });
    group.LabelField("Reached milestones", [this] { return GetSnapshot().ReachedMilestonesCount; });
    group.LabelField("Claimed milestones", [this] { return GetSnapshot().ClaimedMilestonesCount; });
    group.LabelField("Claimable rewards", [this] { return GetSnapshot().ClaimableRewardsCount(); });
    group.LabelField("Next threshold", [this] { return GetSnapshot().NextMilestoneThreshold; });
    // Holds the group by reference, so the group must outlive the controls that call this.
    const auto refresh = [this, &group] {
        group.Refresh();
        VandorDebugger::TryRefresh(this);
    };
    group.NumberField("Reset X claimed milestones", 1, [this, refresh](int count) {
        // The number is how many claims to take back: with 5 claimed, entering 2 leaves 3. Going
        // below zero ends at 0.
        SetClaimedMilestonesCount(GetSnapshot().ClaimedMilestonesCount - count);
        refresh();
    });
    group.ButtonField("Reset All claimed milestones", [this, refresh] {
        ResetClaimedMilestones();
        refresh();
    });
    group.ButtonField("Restart milestones from this point", [this, refresh] {
        ResetAllMilestones();
        refresh();
    });
}

} // namespace Corvel
