#pragma once

#include "core/async/AsyncService.h"
#include "core/debugger/IDebuggable.h"
#include "core/services/CachedService.h"
#include "core/signals/GameMode.h"
#include "core/storage/PreferencesSaver.h"
#include "economy/CurrencyAmount.h"
#include "engine/data/DateTime.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Event.h"
#include "features/FeatureManager.h"
#include "meta/missions/daily/MissionsV2Records.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Corvel {

class ChaptersController;
class DataSavingController;
class LiveNotificationService;
class MainRewardController;
class MissionsV2IconsHolder;
class NavBarController;
class RectTransform;
class SkinController;
class StatisticsController;
class UIController;
class V2Achievement;
class V2Mission;
class WeeklyMissionsNotificationController;
class WorldCountryController;
class WorldSimulationController;
struct MissionsV2Config;

/// The tabs of the daily missions screen.
enum class MissionsV2Tab { Daily = 0, Lifetime = 1 };

/// The daily missions: three a day, each claimed for a reward and a step on the main reward track, and the lifetime
/// achievements with their tiers. Saves under three keys of the local store, of which only the achievements travel
/// with the cloud save.
class MissionsV2Manager final : public AsyncService, public IPreferencesPauseSaveListener, public IDebuggable {
public:
    static constexpr int DailyMissionCount = 3;
    static constexpr const char* KillsAchievementId = "kills";
    static constexpr const char* PlayGamesAchievementId = "play_games";
    static constexpr const char* CompleteCountriesAchievementId = "complete_countries";
    static constexpr const char* BonusGamesAchievementId = "bonus_games";
    static constexpr const char* PowersAchievementId = "cp_use_powers";
    static constexpr const char* HighScoreAchievementId = "reach_highscore";
    static constexpr const char* CharactersAchievementId = "characters";
    static constexpr const char* DailyProgressKey = "mv2_mis_prg";
    static constexpr const char* MainRewardProgressKey = "mv2_mr_prg";
    static constexpr const char* AchievementsProgressKey = "mv2_ach_prg";

    static constexpr Color BronzeTierBackground = Color::Hex(0xED965A);
    static constexpr Color BronzeTierInline = Color::Hex(0xF9DE91);
    static constexpr Color SilverTierBackground = Color::Hex(0xBAD7FF);
    static constexpr Color SilverTierInline = Color::Hex(0xF3FFFC);
    static constexpr Color GoldTierBackground = Color::Hex(0xFFD901);
    static constexpr Color GoldTierInline = Color::Hex(0xFFFFC8);

    MissionsV2Manager();
    ~MissionsV2Manager();

    static bool Enabled() { return FeatureManager::Configuration().MissionsV2.Record().GetIsEnabledValue(); }
    /// Enabled, and enough games played.
    static bool Unlocked();
    static const MissionsV2Config& Config();
    /// Year x 10000 + month x 100 + day, of the game's local now.
    static std::int64_t TodayIndex();
    /// Tiers count from 1: bronze up to 1, silver at 2, gold from 3.
    static Color TierColor(int tier, bool inner);

    Event<int, Handle<V2Mission>, bool> MissionReplaced;
    Event<> ClaimableCountChanged;

    void OnServiceInitialize() override;
    void OnBeforeAppPausePrefsSave() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

    bool Initialized() const { return _initialized; }
    const std::array<Ref<V2Mission>, DailyMissionCount>& Missions() const { return _missions; }
    Handle<MainRewardController> MainReward() const;
    /// In configuration order.
    const std::vector<Ref<V2Achievement>>& Achievements() const { return _achievements; }
    Handle<V2Achievement> GetAchievement(std::string_view id) const;
    MissionsV2Tab PreferredTab() const { return _preferredTab; }
    void SetPreferredTab(MissionsV2Tab tab) { _preferredTab = tab; }
    bool IsChestPending() const { return _isChestPending; }
    bool HasClaimableReward() const { return _hasClaimableReward; }
    int ClaimableMissionCount() const { return _claimableMissionCount; }
    int ClaimableAchievementsCount() const { return _claimableAchievementsCount; }
    /// Every daily mission claimed.
    bool CompletedDay() const;
    /// The next local midnight.
    DateTime NextRefresh() const;
    std::int64_t CurrentDayIndex() const { return _currentDayIndex; }

    CurrencyAmount RewardForSlot(int slot) const;
    bool IsChapterRewardSlot(int slot) const;
    /// True when the day had changed and the missions were replaced.
    bool RerollIfDayChanged();
    /// False before the feature is initialised.
    bool ReplaceAllMissions(bool animated, bool manual);
    /// The new mission, or none for a slot out of range or before initialisation.
    Handle<V2Mission> ReplaceMission(int slot);
    /// The slot that holds the mission, or -1.
    int SlotOf(const V2Mission& mission) const;

    /// Writes what changed since the last save.
    void SavePending();

    /// The kind of the id, with that goal.
    static Ref<V2Mission> CreateMission(const std::string& id, int goal);

private:
    void OnDispose() override;
    void OnGameStarted(GameMode mode);
    void OnGameFinished(GameMode mode);
    void OnCloudDataApplied();
    void InitializeFeature();

    void LoadDailyMissions();
    bool RestoreSlot(int slot, const RawDailyProgress* saved);
    Ref<V2Mission> PickMission();
    bool IsEligible(const RawMissionModel& model) const;
    bool IsTaken(const std::string& id) const;
    void Adopt(const Ref<V2Mission>& mission);
    void Release(const Ref<V2Mission>& mission);
    void DebugCompleteMissions(bool all);
    void DebugCompleteAchievements(bool all, bool tierOnly);
    void DebugResetAchievements();
    void RollReward(V2Mission& mission) const;
    void ReplaceSlot(int slot, bool manual);
    void WriteDailyProgress();

    void LoadAchievements();
    /// The larger of what is saved and the floors: neither progress nor a claimed tier is lost to an older save.
    void LoadAchievementProgress(V2Achievement& achievement, const RawAchievementsProgress* saved, int floor,
                                 int claimedFloor) const;
    int LifetimeValue(std::string_view id) const;
    void WriteAchievements();
    void WriteMainReward();

    void RefreshClaimableCount();
    void OnMissionProgressed(const Handle<V2Mission>& mission, int delta);
    void OnMissionClaimed(const Handle<V2Mission>& mission, Vector3 position);
    void OnMainRewardEarned(CurrencyAmount reward, const Handle<RectTransform>& position);
    void OnTierReached(const Handle<V2Achievement>& achievement, int tier);
    void OnAchievementProgressed(const Handle<V2Achievement>& achievement, int delta);
    void OnTierClaimed(const Handle<V2Achievement>& achievement, int tier, Vector3 position);
    void ShowTierBanner(const V2Achievement& achievement, int tier);
    enum class MissionMoment { Offered, Replaced, Completed, Claimed };
    void TrackMission(MissionMoment moment, const V2Mission& mission) const;

    std::vector<RawMissionModel> _missionsModels;
    std::vector<RawMainRewardModel> _mainRewardModels;
    std::vector<int> _unusedModelIndices;
    std::vector<int> _eligibleModelIndices;
    std::vector<std::string> _excludedMissionIds;
    std::int64_t _currentDayIndex = 0;
    Handle<V2Achievement> _tierReachedAchievement;
    int _tierReachedHighest = -1;
    bool _initialized = false;
    bool _monitoring = false;
    bool _subscribedToStart = false;

    std::array<Ref<V2Mission>, DailyMissionCount> _missions{};
    Ref<MainRewardController> _mainReward;
    std::vector<Ref<V2Achievement>> _achievements;
    MissionsV2Tab _preferredTab = MissionsV2Tab::Daily;
    bool _isChestPending = false;
    bool _hasClaimableReward = false;
    int _claimableMissionCount = 0;
    int _claimableAchievementsCount = 0;

    CachedService<StatisticsController> _statistics;
    CachedService<SkinController> _skins;
    CachedService<NavBarController> _navBar;
    CachedService<LiveNotificationService> _liveNotifications;
    CachedService<UIController> _ui;
    CachedService<MissionsV2IconsHolder> _icons;
    CachedService<WeeklyMissionsNotificationController> _notifications;
    CachedService<WorldCountryController> _countries;
    CachedService<WorldSimulationController> _worldSimulation;
    CachedService<DataSavingController> _dataSaving;
    CachedService<ChaptersController> _chapters;
};

} // namespace Corvel
