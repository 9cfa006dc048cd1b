/*
 * Declares the popup that both shows the party trophies board and supplies its data, since it
 * implements LeaderboardDataProvider and answers for a tab through GetData. Build makes the node
 * tree, fills the handles to the child views and wakes the popup last, so the handles are set by
 * then. The three snapshots are optionals, so a tab with no data held is told apart from a tab
 * whose board is empty.
 */
#pragma once

#include "backend/client/records/PlayerData.h"
#include "core/services/CachedService.h"
#include "meta/world/league/LeaderboardDataProvider.h"
#include "ui/framework/UIPopupView.h"

#include <array>
#include <optional>

namespace Corvel {

class ClaimRewardOverlay;
class FriendsService;
class GenericLeaderboardView;
class Label;
class LeaderboardService;
class NakamaPlayerService;
class NoThanksView;
class PartyLeaderboardMilestonesService;
class PartyLeaderboardService;
class PodiumUI;
class RectTransform;
class TrophyMilestonesProgressBar;
struct PartyLeaderboardMilestonesSnapshot;

/// The party trophies board in three tabs, with a podium of the top three of the tab and, while trophy milestones are
/// on, the milestones bar in place of the title, over which the claim overlay rises.
class PartyLeaderboardsPopup final : public UIPopupView, public LeaderboardDataProvider {
public:
    static constexpr const char* NetworkErrorTermKey = "Multiplayer/pa_lb_network_error";
    static constexpr const char* NetworkErrorFallback = "Could not load leaderboard. Please try again.";
    static constexpr const char* TrophyLabelSprite = "TR";
    static constexpr int MaxMilestoneAnimationFills = 5;
    static constexpr float PodiumRevealDelay = 0.07f;
    static constexpr float MilestonesListOffset = -120.f;
    static constexpr float MilestonesBarDelay = 0.3f;
    static constexpr int SkeletonRows = 8;

    static Ref<PartyLeaderboardsPopup> Build(Node& parent);

    /// Opens the popup and checks that the board runs; on failure it closes it again with a toast.
    static Task<bool> TryOpenAsync(CancellationToken token);

    Task<Backend::LeaderboardData> GetData(LeaderboardTab tab, CancellationToken token) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnOpen() override;
    void OnOpened() override;
    void OnClosed() override;

    void UpdateMilestonesVisibility(bool animated);
    void OnMilestonesUpdated(const PartyLeaderboardMilestonesSnapshot& snapshot);
    Task<Backend::LeaderboardData> LoadSnapshot(LeaderboardTab tab, CancellationToken token);
    // Gives back a reference to the optional itself, so a caller can fill or empty the tab's
    // snapshot in place.
    std::optional<Backend::LeaderboardData>& CacheOf(LeaderboardTab tab);
    void HandleTabChange(LeaderboardTab tab, float duration);
    Task<> RefreshPodiumsData(LeaderboardTab tab, CancellationToken token);
    void PreparePodium(const Backend::LeaderboardData& view);
    Task<> RevealPodium(CancellationToken token);
    void HandleMilestoneClaimPressed();
    void OnNoThanksClicked();
    Task<> FireOpenAnalytics();

    // Indexed by place minus one, not by position on screen: Build lays the slots out as 2, 1, 3
    // from the left, so index 0 is the winner in the middle and index 1 the runner-up on the left.
    std::array<Handle<PodiumUI>, 3> _podiumUIs;
    // Not a label of the popup's own: Build takes it from the board's country tab.
    Handle<Label> _tabCountryLabel;
    Handle<GenericLeaderboardView> _leaderboardView;
    // The body that holds the podium as well as the board, so moving it moves both.
    Handle<RectTransform> _leaderboardViewTransform;
    Handle<NoThanksView> _noThanksView;
    Handle<Node> _leaderboardsTitle;
    Handle<TrophyMilestonesProgressBar> _milestonesProgressBar;
    Handle<ClaimRewardOverlay> _claimRewardOverlay;

    CachedService<PartyLeaderboardService> _partyLeaderboards;
    CachedService<LeaderboardService> _leaderboards;
    CachedService<FriendsService> _friends;
    CachedService<NakamaPlayerService> _player;
    CachedService<PartyLeaderboardMilestonesService> _milestones;

    std::optional<Backend::LeaderboardData> _friendsSnapshot;
    std::optional<Backend::LeaderboardData> _countrySnapshot;
    std::optional<Backend::LeaderboardData> _worldSnapshot;
};

} // namespace Corvel
