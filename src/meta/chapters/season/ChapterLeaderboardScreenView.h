#pragma once

#include "core/services/CachedService.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/world/league/LeaderboardDataProvider.h"
#include "sdk/analytics/TrackingHelper.h"
#include "ui/framework/UIScreenView.h"
#include "ui/leaderboard/GenericLeaderboardEntry.h"

#include <array>
#include <optional>
#include <string_view>

namespace Corvel {

class GenericLeaderboardView;
class Image;
class NakamaPlayerService;
class PodiumUI;
class UIButtonView;

/// A row of the season's leaderboard, whose score stands on yellow for the player's own row.
class ChaptersLeaderboardEntry final : public GenericLeaderboardEntry {
public:
    static constexpr Color ScoreBkgDefault = Color::Hex(0xD0F2FF);
    static constexpr Color ScoreBkgSelf = Color::Hex(0xFEEC60);

    static Ref<GenericLeaderboardEntry> BuildEntry(Node& parent);

    void Setup(const Backend::PlayerData& data, bool visible, bool isSelf) override;
    void SetScoreBackgroundColor(bool isSelf);

private:
    Handle<Image> _scoreBackground;
};

/// The stadium's season leaderboard: Country and World tabs, a podium of the top three and the rows. It keeps asking
/// for the board, waiting longer each time, until the board has been read.
class ChapterLeaderboardScreenView final : public UIScreenView, public LeaderboardDataProvider {
public:
    using Origin = ChapterLeaderboardOrigin;

    static constexpr float PodiumRevealDelay = 0.07f;
    static constexpr std::string_view TabPreferenceKey = "chpt_tab";
    static constexpr int DefaultTab = 1;
    static constexpr float RetryBaseDelay = 1.f;
    static constexpr int MaxRetryExponent = 5;
    static constexpr int SkeletonRows = 8;

    ChapterLeaderboardScreenView();

    static Ref<ChapterLeaderboardScreenView> Build(Node& parent);

    Task<Backend::LeaderboardData> GetData(LeaderboardTab tab, CancellationToken token) override;
    /// The delay of the next download while the board is missing, which doubles up to its cap.
    float NextRetryDelay();
    void HandleDataReady(int score, int newRank);

private:
    void OnWake() override;
    void OnOpen() override;
    void OnClose() override;
    void HandleTabChange(LeaderboardTab tab, float duration);
    void HandleClosePressed();
    void OpenInfosPressed();
    void HandleLoadingStepComplete();
    Task<> RevealRanking(bool triggerListFill, CancellationToken token);
    Task<> RefreshPodiumsData(LeaderboardTab tab, CancellationToken token);
    void FillPodium(const Backend::LeaderboardData& data);
    const Backend::LeaderboardData* SnapshotFor(LeaderboardTab tab) const;

    CachedService<NakamaPlayerService> _nakamaPlayerService;
    CachedService<ChaptersController> _chaptersController;
    Handle<UIButtonView> _infosButton;
    Handle<UIButtonView> _closeButton;
    Handle<GenericLeaderboardView> _leaderboardView;
    std::array<Handle<PodiumUI>, 3> _podiumUIs;
    TrackingParameters _trackingParameters;
    std::optional<Backend::LeaderboardData> _snapshotWorld;
    std::optional<Backend::LeaderboardData> _snapshotCountry;
    int _loadingSteps = 0;
    int _retryAttempts = 0;
    bool _subscribedToLeaderboard = false;
};

} // namespace Corvel
