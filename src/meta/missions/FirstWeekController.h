#pragma once

#include "core/async/AsyncService.h"
#include "core/debugger/IDebuggable.h"
#include "core/services/CachedService.h"
#include "economy/CurrencyAmount.h"
#include "engine/data/Fields.h"
#include "engine/data/OrderedMap.h"
#include "engine/object/Event.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvel {

class ChestsController;
class EconomyController;
class FtueMissionPanelController;
class SkinController;
class SkinModel;
struct ChestPrize;
struct FirstWeekConfig;

namespace Backend {
enum class AccountConflictChoice;
}

/// The steps of a new player's first week, in the order in which they come.
enum class FtueStep : uint8_t {
    Installation = 0,
    FirstLaunch = 1,
    FirstMenu = 2,
    FirstGame = 3,
    SecondMenu = 4,
    SecondGame = 5,
    FirstReward = 6,
    SecondReward = 7,
    ThirdReward = 8,
    AllRewards = 9,
    AllSkinMissions = 10,
    Finished = 255,
};

/// What is different about the game until some step of the first week.
enum class FtueChange : uint8_t {
    None,
    DelayGameCenter,
    HideNavBarButtons,
    LockedShop,
    LockedSkinList,
    LockedMissions,
    HideHomeRvOffer,
    HideHomeEvents,
    HideCurrencies,
    ForceNoBanner,
    ForceNoInterstitial,
    ForceNoBreaktime,
    OverrideBreaktime,
    AutoPlayFromHome,
    MovementWaitsInput,
    HideXpRoad,
    HideMultiplayer,
};

/// One line of the configuration's list of changes.
struct FtueChangeEntry {
    FtueChange Change = FtueChange::None;
    FtueStep ExpiresAt = FtueStep::Installation;
    CORVEL_FIELDS(Named("ch", Change), Named("exp", ExpiresAt))
};

/// A rare-skin mission that the first week puts forward once its own rewards are paid.
struct FtueHighlightedMission {
    std::string Id;
    std::string RewardSkinId;
    std::string Description;
    int Progress = 0;
    int Goal = 0;
    bool IsSkinUnlocked = false;

    bool IsComplete() const { return Goal > 0 && Progress >= Goal; }
};

/// Guides a new install through its first week: it walks the steps as the player launches, plays and comes home,
/// keeps the interface changes that hold until given steps, and pays the play-some-games missions of the home panel.
class FirstWeekController final : public AsyncService, public IDebuggable {
public:
    static constexpr int Version = 2;
    static constexpr int MinimalMissionCount = 3;
    static constexpr const char* CurrentStepKey = "FTUE.CurrentStep";
    static constexpr const char* PlayedGamesKey = "FTUE.Games";
    static constexpr const char* EligibilityCheckedKey = "FTUE.EligibilityChecked";
    static constexpr const char* EligibleKey = "FTUE.Eligible";
    static constexpr const char* ExtraRewardKey = "FTUE.ExtraReward";
    static constexpr const char* HighlightKey = "FTUE.Highlight";
    /// The reward whose chest went to the chest service and has not finished opening; the highlighted mission's is
    /// HandedHighlightReward.
    static constexpr const char* HandedChestKey = "FTUE.HandedChest";
    static constexpr int HandedHighlightReward = -1;
    static constexpr const char* PlayGamesTranslationKey = "WeeklyMissions/play_games";
    static constexpr const char* RewardSource = "first_week_reward";
    static constexpr const char* ClassicChestTap = "chest_classic";

    /// Once for each change, when the player reaches the step at which it ends.
    Event<FtueChange> ChangeCleared;

    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

    // What other features ask; all false while the service is missing.
    static bool IsEnabled();
    static bool Ongoing();
    static bool IsChangeActive(FtueChange change);
    static bool ShouldUseAltCube();
    static const FirstWeekConfig& Config();
    /// What a missions feature's first appearance asks for: the first week's count while it runs, else `otherwise`.
    static int MissionsFtueOr(int otherwise);
    /// The games still to play before the change ends; 0 when it is not active, ends by something other than games,
    /// or waits only for the reward that those games earned.
    static int GamesUntilCleared(FtueChange change);

    FtueStep CurrentStep() const { return _currentStep; }
    int PlayedGames() const { return _playedGames; }
    bool IsActive(FtueChange change) const;
    /// The games that the missions' first appearance asks for while the first week runs.
    int MissionsFtue() const;
    /// The play-some-games text of the mission that pays the classic chest with this skin; empty when there is none.
    std::string MissionDescriptionForSkin(std::string_view skinId, bool checkObtained) const;

    int NextRewardIndex() const;
    int ExtraRewardIndex() const;
    int NextRewardGoal() const;
    CurrencyAmount NextReward() const;
    int SkinHighlightIndex() const;
    std::optional<FtueHighlightedMission> CurrentHighlight() const;
    Handle<SkinModel> NextClassicChestReward() const;
    Handle<SkinModel> NextHighlightedReward() const;

    void SetPanelView(const Handle<FtueMissionPanelController>& panel);
    /// Ends the first week for good on this install, without clearing its changes one by one.
    void InvalidateUser();
    /// Moves the steps on and pays what is due on the home screen; true while a reward has the screen.
    bool CheckAndShow();
    /// Steps only move forward.
    void AdvanceTo(FtueStep step);

private:
    void OnDispose() override;
    bool IsEligibleInstall() const;
    /// The games played at which the week comes to the step; nullopt for the steps that games alone do not bring.
    std::optional<int> GamesAtStep(FtueStep step) const;
    void BuildChangeTable();
    void BroadcastFtueChange(FtueChange change);
    Task<> DelayedLockOpen(CancellationToken token);
    void OnAppLaunched();
    void OnGameLaunched();
    void OnAccountsMerged(Backend::AccountConflictChoice choice);
    void RefreshPanelProgress() const;
    bool TryEarnReward(int rewardIndex, bool extraReward);
    Task<> EarnReward(int rewardIndex, bool extraReward, CancellationToken token);
    Task<> EarnHighlightedMission(FtueHighlightedMission mission, CancellationToken token);
    static void ResumeHomePass();
    std::optional<FtueHighlightedMission> ResolveHighlight(std::string_view id) const;
    void OnRewardEarned(int rewardIndex);
    void OnHighlightRewardEarned();
    /// Opens the chest of a reward, which counts as earned from the moment the chest service holds it.
    Task<> OpenRewardChest(Handle<ChestsController> chests, CurrencyAmount chest, Ref<ChestPrize> forcedPrize,
                           int handedReward, CancellationToken token);
    /// Counts a chest that the last run handed over and did not see opened: the chest service shows it again.
    void SettleHandedChest();
    int NextHighlightedMissionIdx(bool initial) const;
    void UpdateDisplayedMission(bool animated) const;
    void SetExtraRewardIndex(int index) const;
    void SetSkinHighlightIndex(int index) const;
    std::string SkinOfClassicChest(int rewardIndex) const;
    /// The classic chest's skin that the configuration names for this reward, unless the player has it already.
    Ref<ChestPrize> PredefinedPrize(ChestsController& chests, const CurrencyAmount& reward, int rewardIndex) const;
    void TurnOnTabDot(bool missions) const;

    bool _isEnabled = false;
    int _playedGames = 0;
    FtueStep _currentStep = FtueStep::Installation;
    OrderedMap<FtueChange, FtueStep> _changeExpiry;
    Handle<FtueMissionPanelController> _panel;
    bool _isRewardInProgress = false;
    CachedService<EconomyController> _economy;
    CachedService<SkinController> _skins;
};

} // namespace Corvel
