#pragma once

#include "core/async/AsyncService.h"
#include "core/debugger/IDebuggable.h"
#include "core/services/CachedService.h"
#include "core/services/ServiceController.h"
#include "core/signals/GameMode.h"
#include "economy/CurrencyAmount.h"
#include "economy/CurrencyHudOptions.h"
#include "engine/animation/Gradient.h"
#include "engine/object/Event.h"
#include "meta/chapters/ChapterDataModel.h"
#include "meta/chapters/rewards/GenericChapterReward.h"
#include "meta/world/league/LeaderboardTab.h"

#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

class GameplayMilestonesPrize;
class LeaderboardService;
class RectTransform;
class Scene;
class SkinModel;
struct ChaptersV1Config;
struct LevelEndModel;
template <class T>
class Feature;

namespace Backend {
struct LeaderboardData;
}

/// The next milestone of a season's match, and what is missing to reach it.
struct ReviveMilestoneHint {
    bool IsKillMilestone = false;
    int Remaining = 0;
};

/// The next milestone above a value, as a share of the bar and in whole units, at least 1.
struct NextMilestone {
    float RemainingNormalized = 0.f;
    int Remaining = 0;
};

/// Where the season's leaderboard was opened from.
enum class ChapterLeaderboardOrigin { Home = 0, Map = 1 };

/// Why season currency was earned, for analytics.
enum class ChaptersCurrencyGainSource { LevelEndKills = 0, LevelEndPaint = 1, DoubleRv = 2, Missions = 3 };

/// The seasonal road of levels beside the world map. It owns the choice between World and Chapter, the saved chapter
/// state, what each level costs and pays, the season currency's effects and the stadium's leaderboard. It draws
/// nothing itself: the home, the chapter scene and the chapter screens read it and call it.
class ChaptersController final : public AsyncService, public IDebuggable {
public:
    static constexpr int ChapterIndex = 1;
    static constexpr int StadiumShapeIndex = 3;
    static constexpr int StadiumFallbackShapeIndex = 3;
    /// The season currency's inline sprite, for texts.
    static constexpr std::string_view PointSprite = "<sprite name=PNT>";
    static constexpr std::string_view PointGlyph = "PNT";
    /// The scene of the road behind the home screen.
    static constexpr std::string_view SceneName = "Chapter";
    /// In the rewards pattern, the next of the chapter's characters.
    static constexpr std::string_view SetRewardId = "family_skin";
    static constexpr float PaintProgressScale = 100.f;
    static constexpr float ModeSwapVisualsDuration = 0.3f;
    static constexpr std::string_view Chapter1LeaderboardKey = "chapter_1_leaderboards";
    static constexpr std::string_view Chapter1LdbStorageKey = "chapter_1";
    static constexpr std::string_view LeaderboardRankedKey = "chpt_leaderboard_ranked";
    static constexpr int AutoRefreshDelay = 86'400;
    /// The chapter level end's video doubles what the match earned.
    static constexpr int RvMultiplier = 2;
    /// The prize of each paint and kill milestone, and of a mission that pays season currency.
    static constexpr CurrencyAmount MilestoneTap{Currency::PNT_CHPT_1, 1};
    static constexpr CurrencyAmount MissionTap{Currency::PNT_CHPT_1, 1};

    // The chapter's colours for the screens that paint its background.
    static const Color& DefaultHorizon();
    static const Gradient& DefaultGround();
    static const Color& ChapterHorizon();
    static const Gradient& ChapterGround();
    static const Gradient& AlphaGrad();
    static const Color& HeaderLeftColor();
    static const Color& HeaderRightColor();

    Event<ProgressionMode> MainMenuSwapped;
    /// The home shows or hides the chapter scene behind it.
    Event<bool> ChapterSceneToggled;
    /// Season currency that kills have earned during a match, for the match's screen.
    Event<int> KillsReachedCurrencyThreshold;
    /// With the stadium score and the world rank, after each read or write of the season's leaderboard.
    Event<int, int> OnLeaderboardsUpdated;

    ChaptersController();

    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

    // State
    /// The configuration exists and switches chapters on; the games played are not counted.
    static bool Enabled();
    static const ChaptersV1Config& Config();
    static const Feature<ChaptersV1Config>& GetFeature();
    /// Enabled, past its games, and enough countries conquered or some season currency held. False without the
    /// controller.
    static bool Unlocked();
    static bool ShouldShowOldMenu();
    static bool CurrentlyOldHome() { return ShouldShowOldMenu(); }
    static bool CurrentlyNewHome() { return !CurrentlyOldHome(); }
    static bool ShouldShowHomeRv();
    /// `World` while there is no controller.
    static ProgressionMode CurrentMode();

    ProgressionMode GetProgressionMode() const { return _data.LatestProgressionMode(); }
    bool ShouldHighlightHomeSwitch() const;
    bool ShouldAutoOpenChapter() const;
    bool ShouldShowInitialExplanation() const;
    /// The road level being filled, from 0.
    int Level() const { return _data.Level(); }
    int StadiumLevel() const { return _data.StadiumLevel(); }
    int LevelCount() const;
    bool StadiumReached() const { return Level() >= LevelCount(); }
    /// The season currency's balance.
    int Points() const;
    /// The balance once the stadium is reached, else 0.
    int StadiumPoints() const { return StadiumReached() ? Points() : 0; }
    int SeasonGameCounts() const { return _data.GamesCount(); }
    std::string SeasonName() const;
    int CurrentLevelShapeIndex() const { return _currentLevelShapeIndex; }
    /// The number that players see for a road level.
    static int ToDisplayLevel(int levelIndex) { return levelIndex + 1; }

    // Modes and screens
    void SwapToMode(ProgressionMode mode);
    void ToggleChapterDepthScene(bool depthSceneActive);
    void MarkChapterModeEntered();
    void MarkInitialExplanationShown();
    void OpenSeasonView();
    void OpenLeaderboardView(ChapterLeaderboardOrigin origin);
    ChapterLeaderboardOrigin LeaderboardOrigin() const { return _leaderboardOrigin; }
    void TriggerLevelCompletedSequence();
    Task<> OpenLevelCompletedScreenAsync();

    // Season currency, milestones and levels
    void GetChaptersMilestones(std::vector<Ref<GameplayMilestonesPrize>>& output) const;
    const std::vector<Ref<GameplayMilestonesPrize>>& LastGameKillMilestones() const { return _lastGameKillMilestones; }
    const std::vector<Ref<GameplayMilestonesPrize>>& UpdateLastGameKillMilestones(int killCount);
    static std::optional<NextMilestone> TryGetNextMilestone(std::span<const int> requirements, float current,
                                                            float scale);
    std::optional<ReviveMilestoneHint> TryGetClosestReviveMilestoneHint(float paintPercent, int killCount) const;
    int EarnedCurrenciesForKills(int killCount) const;
    int EarnedCurrency(int newKillCount, int delta) const;
    void BroadcastIngameCurrencyReached(int earning);
    /// Grants what a finished match earned; answers the amount granted.
    int EarnGamePoints(const std::vector<Ref<GameplayMilestonesPrize>>& prizesToClaim, float multiplier);
    /// Keeps the drops that a season level end shows, so that a game closed on that screen grants them at its next
    /// start; `EarnGamePoints` lets them go.
    void HoldLevelEndDrops(const std::vector<Ref<GameplayMilestonesPrize>>& prizesToClaim);
    int MaxGameKillRequirement() const;
    /// How many missions of a day pay season currency.
    int AmountMissions() const;
    bool ShouldRewardChapterCurrency(int dayIndex, int missionIdx) const;
    /// Whether `slot` is among `wanted` of `slotCount` slots drawn with the seed; the daily missions draw theirs so.
    static bool IsSeasonCurrencySlot(std::uint64_t seed, int slot, int wanted, int slotCount);
    /// -1 outside the road.
    int GetLevelThreshold(int levelIndex) const;
    /// -1 once the stadium is reached.
    int NextLevelThreshold() const;
    int RequiredCurrencyToReach(int level) const;
    int CurrenciesUntilStadium() const;
    int CurrenciesUntilStadium(int ongoingLevel, int ongoingCurrencies) const;
    void NotifyChaptersLevelCompleted();

    /// A level was completed and its reward is not claimed yet.
    bool PendingReward = false;
    /// What the match that completed a level earned, for the level-completed screen.
    int PendingSeasonCurrency = 0;
    /// A chapter character was won and the home has yet to celebrate it.
    bool PendingSkinCelebration = false;

    // Rewards
    const std::map<int, Ref<GenericChapterReward>>& RewardsIdsPerLevel() const { return _rewardsPerLevel; }
    bool HasRewardAtLevel(int levelIndex) const;
    /// -1 when no level from there on pays anything.
    int GetNextRewardLevelIndex(int fromLevelIndex) const;
    Ref<GenericChapterReward> TryGetReward(int levelIndex) const;
    Task<Ref<Sprite>> UiIconForReward(int level, CancellationToken token) const;
    RoadLane NodeSide(int nodeIdx) const;
    bool IsRewardClaimed(int rewardIdx) const;
    void MarkRewardClaimed(int rewardIdx);
    void CheckIfPendingReward();
    int PendingRewardsCount() const;
    void ClaimCurrencyReward(int rewardIdx, const Ref<GenericChapterReward>& reward, Vector3 sourcePosition);
    Task<> ClaimInteractiveRewardAsync(int rewardIdx, Ref<GenericChapterReward> reward, CancellationToken token,
                                       Handle<RectTransform> origin);
    Task<> ClaimSkinRewardAsync(Ref<GenericChapterReward> reward, CancellationToken token);
    void AppendUnreachedSkinsIds(std::vector<std::string>& skinsIds) const;
    void AppendReachedSkins(std::vector<Handle<SkinModel>>& skins) const;
    void AppendAllSkins(std::vector<Handle<SkinModel>>& skins) const;

    // The season's leaderboard
    void InitializeLeaderboard(bool appLaunch, bool download);
    void DownloadLeaderboard(float delay);
    void UploadScoreUpdate(int delta);
    static int MaxScorePerGame();
    /// -1 until the board has been read with the player on it.
    int WorldRank() const;
    /// Empty while the board is not tracked or not read.
    const Backend::LeaderboardData* GetLeaderboardData(LeaderboardTab tab) const;
    static void MarkRankedIfNeeded(int worldRank);
    bool IsLeaderboardTracked() const { return _leaderboardInitialized; }

    /// After a debug grant on the home screen.
    void LookForDebugHomeRefresh(int earnedCurrencies);
    /// A season level end, or the level celebration, is over: the season goes home.
    void OnLevelEndClose(const LevelEndModel& model);

private:
    void OnDispose() override;

    // Modes
    Task<> ToggleChapterDepthSceneAsync(bool depthSceneActive);
    Task<> LockUiDuringSwap();
    void ApplyDtsTrackForMode(ProgressionMode mode);
    void RebuildPlaygroundForModeSwap();
    void ResolveFallbackShape();
    void RegisterChaptersTrack();
    void OnDtsInitialized();
    int GetChaptersDtsLevel() const;

    // Match
    void OnGameStarted(GameMode gameMode);
    void OnGameEnd(int score);
    void OnCountryCompleted();
    void OnCurrencyChanged(Currency type, std::int64_t amount, std::int64_t delta, const CurrencyHudOptions& options);
    int CompleteLevelsPaidFor(std::int64_t& amount);
    void EnterStadium(std::int64_t leftover);
    void DetectUnlock();

    // Rewards
    void ParseRewardsConfig();
    void RestoreMissingRewards();
    /// What a level end closed with the game left unclaimed.
    void GrantUnclaimedDrops();

    // Leaderboard
    Task<> ReadLeaderboardAsync(float delay);
    /// Reads the board; trouble with the network becomes a warning.
    Task<> FetchLeaderboardAsync(CancellationToken token);
    Task<> WriteLeaderboardAsync(int scoreDelta);
    /// False when the error must end the task.
    bool TolerateLeaderboardError(std::string_view what, std::exception_ptr error) const;
    void ResyncFromLeaderboard();

    // Debug
    void DebugEarn(int amount);
    void DebugResetAllProgress();

    ChapterDataModel _data;
    std::vector<int> _levelsThresholds;
    std::map<int, Ref<GenericChapterReward>> _rewardsPerLevel;
    std::vector<Ref<GameplayMilestonesPrize>> _lastGameKillMilestones;
    Handle<Scene> _scene;
    bool _sceneLoading = false;
    int _sceneLoadGeneration = 0;
    bool _unlocked = false;
    bool _swappingMode = false;
    int _lastFallbackShapeLevel = -1;
    int _currentLevelShapeIndex = 0;
    ChapterLeaderboardOrigin _leaderboardOrigin = ChapterLeaderboardOrigin::Home;
    bool _leaderboardInitialized = false;
    bool _started = false;
    CachedService<LeaderboardService> _leaderboardService;
};

} // namespace Corvel
