/*
 * Declares a screen that is also the data provider of its own list. Build makes the nodes and
 * fills the handles, the open and close hooks work on them, and RefreshPodiumsData loads the
 * podium for one tab at a time.
 */
#pragma once

#include "core/services/CachedService.h"
#include "meta/world/league/LeaderboardDataProvider.h"
#include "ui/framework/UIScreenView.h"

#include <array>

namespace Corvel {

class GenericLeaderboardView;
class HeaderView;
class Label;
class LeaderboardService;
class NakamaPlayerService;
class PodiumUI;
class UIButtonView;
class WorldLeagueController;

/// The world league's board: the players ranked by their crowns, with a podium of the top three of each tab.
class WorldLeagueLeaderboardScreenView final : public UIScreenView, public LeaderboardDataProvider {
public:
    static constexpr float PodiumRevealDelay = 0.07f;
    static constexpr const char* CrownSprite = "CR";
    static constexpr int SkeletonRows = 8;

    static Ref<WorldLeagueLeaderboardScreenView> Build(Node& parent);

    // Throws when the board or the tab's view is missing, so a returned value is a delivered
    // board.
    Task<Backend::LeaderboardData> GetData(LeaderboardTab tab, CancellationToken token) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnOpen() override;
    void OnClose() override;
    void HandleTabChange(LeaderboardTab tab, float duration);
    void HandleClosePressed();
    Task<> RefreshPodiumsData(LeaderboardTab tab, CancellationToken token);
    void ShowStanding() const;

    // Build sets these handles before it wakes the view, and the methods use them without a check.
    Handle<GenericLeaderboardView> _leaderboardView;
    std::array<Handle<PodiumUI>, 3> _podiumUIs;
    Handle<UIButtonView> _closeButton;
    Handle<Label> _crowns;
    Handle<Label> _rank;

    CachedService<LeaderboardService> _leaderboards;
    CachedService<NakamaPlayerService> _player;
    CachedService<WorldLeagueController> _league;
    CachedService<HeaderView> _header;
};

} // namespace Corvel
