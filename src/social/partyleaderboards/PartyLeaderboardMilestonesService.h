#pragma once

#include "core/async/AsyncService.h"
#include "core/debugger/IDebuggable.h"
#include "core/services/CachedService.h"
#include "engine/object/Event.h"
#include "social/partyleaderboards/PartyLeaderboardMilestonesProgression.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvel {

class DataSavingController;
class EconomyController;
class PartyLeaderboardService;
class VandorDebugger;
struct PartyLeaderboardsConfig;

namespace Backend {
enum class AccountConflictChoice;
}

/// The reward road of the party trophies: each threshold that the trophy count passes makes a reward claimable, and
/// the player claims all of them at once from the party leaderboards popup. The road is kept in local keys only.
class PartyLeaderboardMilestonesService final : public AsyncService, public IDebuggable {
public:
    static constexpr std::string_view DebugTitle = "Party Leaderboard Milestones";

    Event<PartyLeaderboardMilestonesSnapshot> OnSnapshotChanged;

    void OnServiceInitialize() override;

    static const PartyLeaderboardsConfig& Config();
    int CurrentTrophies() const;
    bool IsEnabled() const;

    /// A player without trophies starts the road again here.
    PartyLeaderboardMilestonesSnapshot GetSnapshot();
    int ClaimableRewardsCount() { return GetSnapshot().ClaimableRewardsCount(); }

    void RefreshReachedMilestones();
    /// Grants every claimable reward, doubled after a video. The claim is recorded before anything is paid.
    void ClaimAll(bool rvDoubled, const RewardsVisualInfo& visualInfo);
    void NotifyClaimUiShown();
    PartyLeaderboardMilestonesAnimationPlan BuildAnimationPlan(int maxFills);
    void CommitLastSeenState();
    /// The reached count and the trophies last seen.
    std::pair<int, int> GetLastSeenState() const;
    void ClearLastSeenState();

    void SetClaimedMilestonesCount(int count);
    void ResetClaimedMilestones();
    void ResetAllMilestones();

    void DrawDebuggerMenu(FieldGroup& group) override;

    static std::vector<int> ParseStepsLoop(std::string_view json);
    static std::vector<std::string> ParseRewardTapIdsLoop(std::string_view json);

private:
    void CacheParsedConfigLists();
    int FirstThreshold() const;
    void EnsureInitialized();
    PartyLeaderboardMilestonesProgressionState LoadState();
    PartyLeaderboardMilestonesProgressionState ReadState() const;
    static void SaveState(PartyLeaderboardMilestonesProgressionState& state);
    void SaveDefaultState() const;
    std::vector<PartyLeaderboardMilestoneReward> BuildRewards(int fromZeroBased, int toExclusive) const;
    PartyLeaderboardMilestoneReward ResolveReward(int zeroBasedMilestoneIndex) const;
    std::vector<int> ComputeAnchoredThresholdRange(int next, int reached, int start, int first) const;
    float SegmentProgress(int trophies, int segmentBase, int oneBasedMilestoneIndex) const;
    static void GrantRewards(const std::vector<CurrencyAmount>& rewards, const RewardsVisualInfo& visualInfo);
    void HandleTrophiesChanged() { RefreshReachedMilestones(); }
    void HandleAccountMergeCompleted(Backend::AccountConflictChoice choice);
    void RaiseSnapshotChanged();
    void OnDispose() override;

    CachedService<EconomyController> _economy;
    CachedService<VandorDebugger> _debugger;
    CachedService<PartyLeaderboardService> _partyLeaderboards;
    CachedService<DataSavingController> _dataSaving;
    std::vector<int> _stepsLoop;
    std::vector<std::string> _rewardTapIdsLoop;
};

} // namespace Corvel
