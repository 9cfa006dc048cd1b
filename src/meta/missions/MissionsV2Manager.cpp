/*
 * Runs a set of daily missions, the reward track that claiming them advances, and the long-term
 * tiered achievements, from loading and saving to payment and tracking. The feature starts at
 * service start if it is already unlocked, or else at a later game start or finish; until
 * _initialized is set, most entry points return early. Missions and achievements raise events that
 * come back to the handlers here, which pay, report, recount what can be claimed and save.
 * Progress lives under three storage keys, one each for the missions, the track and the
 * achievements, and SavePending rewrites just those whose objects are dirty. Other services are
 * looked up through TryGet at each use and may be absent.
 */
#include "meta/missions/MissionsV2Manager.h"

#include "cloudsave/DataSavingController.h"
#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/logging/VandorLogger.h"
#include "core/signals/EventBus.h"
#include "core/storage/VandorStorage.h"
#include "core/time/ITimeController.h"
#include "economy/CurrenciesController.h"
#include "economy/EconomyController.h"
#include "engine/data/JsonSerializer.h"
#include "engine/math/Random.h"
#include "engine/math/Scalar.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/home/statistics/StatisticsController.h"
#include "meta/missions/MissionSeasonCurrency.h"
#include "meta/missions/config/MissionsV2Config.h"
#include "meta/missions/daily/MainRewardController.h"
#include "meta/missions/daily/MissionsV2IconsHolder.h"
#include "meta/missions/daily/MissionsV2ScreenView.h"
#include "meta/missions/daily/V2Achievement.h"
#include "meta/missions/daily/V2MissionKinds.h"
#include "meta/missions/daily/WeeklyMissionsNotificationController.h"
#include "meta/world/WorldCountryController.h"
#include "meta/world/WorldDataModel.h"
#include "meta/world/WorldSimulationController.h"
#include "sdk/analytics/AnalyticsHelper.h"
#include "sdk/analytics/TrackingHelper.h"
#include "skins/SkinController.h"
#include "social/notifications/LiveNotificationService.h"
#include "ui/framework/UIController.h"
#include "ui/navbar/NavBarController.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

namespace {

constexpr float TierBannerSeconds = 2.f;

// Empty text and text that fails to parse both come back as nullopt, so a caller starts afresh in
// either case; only the failed parse is logged.
template <class T>
std::optional<T> ReadSaved(const char* key, const char* failure) {
    const std::string text = VandorStorage::GetString(key);
    if (text.empty()) {
        return std::nullopt;
    }
    try {
        return JsonSerializer::Deserialize<T>(text);
    } catch (const std::exception& error) {
        VandorLogger::LogError(std::string(failure) + error.what(), LogCategory::Missions);
        return std::nullopt;
    }
}

// The result points into saved and is valid only as long as that object lives. Null means either
// that nothing was saved or that the id has no entry; with duplicate ids the first one wins.
const RawAchievementProgress* SavedEntry(const RawAchievementsProgress* saved, std::string_view id) {
    if (!saved) {
        return nullptr;
    }
    const auto entry = std::ranges::find_if(saved->Achievements, [&](const auto& each) { return each.Id == id; });
    return entry != saved->Achievements.end() ? &*entry : nullptr;
}

template <class T>
void WriteSaved(const char* key, const T& value) {
    VandorStorage::SetString(key, JsonSerializer::Serialize(value));
}

// Malformed text yields an empty list rather than an exception, so callers must cope with having
// no models; PickMission has a fallback for that.
template <class T>
std::vector<T> ParseList(const std::string& text, const char* what) {
    try {
        return JsonSerializer::Deserialize<std::vector<T>>(text);
    } catch (const std::exception& error) {
        VandorLogger::LogError(std::string("Could not read the ") + what + " : " + error.what(), LogCategory::Missions);
        return {};
    }
}

} // namespace

// Draws from Min to Max, both included, and rounds to the nearest multiple of Round. With Min 10,
// Max 20 and Round 5, a draw of 13 gives 2.6 steps, which rounds to 3 and so to a goal of 15.
int RawMissionModel::RollGoal() const {
    const int drawn = Random::Range(Min, Max + 1);
    // A Round of zero or less counts as 1, which avoids a division by zero and leaves the draw as
    // it is.
    const int step = std::max(Round, 1);
    // The division is done in floating point because an integer one would drop the fraction, and
    // 13 by 5 would round down to 2 steps instead of up to 3.
    const float steps = static_cast<float>(drawn) / static_cast<float>(step);
    return step * Math::RoundToInt(static_cast<double>(steps));
}

MissionsV2Manager::MissionsV2Manager() = default;
MissionsV2Manager::~MissionsV2Manager() = default;

bool MissionsV2Manager::Unlocked() {
    return FeatureManager::Configuration().MissionsV2.IsEnabled();
}

const MissionsV2Config& MissionsV2Manager::Config() {
    return FeatureManager::Configuration().MissionsV2.Config();
}

// Packs the local date into one number, year first, then two digits each for month and day, so the
// fifth day of the third month ends in 0305. It serves to tell days apart; the difference of two
// values is not a count of days.
std::int64_t MissionsV2Manager::TodayIndex() {
    const DateTime now = ITimeController::LocalNowOrDevice();
    return static_cast<std::int64_t>(now.Year()) * 10000 + now.Month() * 100 + now.Day();
}

// Everything up to 1 is bronze, 2 is silver and anything above is gold, so no tier number is out
// of range.
Color MissionsV2Manager::TierColor(int tier, bool inner) {
    if (tier <= 1) {
        return inner ? BronzeTierInline : BronzeTierBackground;
    }
    if (tier == 2) {
        return inner ? SilverTierInline : SilverTierBackground;
    }
    return inner ? GoldTierInline : GoldTierBackground;
}

Ref<V2Mission> MissionsV2Manager::CreateMission(const std::string& id, int goal) {
    return CreateV2Mission(id, goal);
}

// Null until LoadDailyMissions has made the track.
Handle<MainRewardController> MissionsV2Manager::MainReward() const {
    return _mainReward;
}

// Null for an unknown id, and for every id before the achievements are loaded.
Handle<V2Achievement> MissionsV2Manager::GetAchievement(std::string_view id) const {
    const auto found = std::ranges::find_if(_achievements, [id](const auto& each) { return each->Id() == id; });
    return found == _achievements.end() ? nullptr : Handle<V2Achievement>(*found);
}

// Both game events are watched even when the feature is still locked, since either may be the
// moment at which it turns out to be unlocked. OnGameStarted is dropped again once the feature
// runs, while OnGameFinished stays subscribed for saving.
void MissionsV2Manager::OnServiceInitialize() {
    if (!Enabled()) {
        return;
    }
    EventBus::GameStartedAllModes.Subscribe(this, &MissionsV2Manager::OnGameStarted);
    EventBus::GameFinishedAllModes.Subscribe(this, &MissionsV2Manager::OnGameFinished);
    _subscribedToStart = true;
    PreferencesSaver::Register(Handle<IPreferencesPauseSaveListener>(this));
    if (const auto& dataSaving = _dataSaving.TryGet()) {
        dataSaving->CloudDataApplied.Subscribe(this, &MissionsV2Manager::OnCloudDataApplied);
    }
    VandorDebugger::TryAdd(this, "Missions v2", 0);
    if (Unlocked()) {
        InitializeFeature();
    }
}

// A start counts only in the default mode, whereas OnGameFinished initializes after a game of any
// mode.
void MissionsV2Manager::OnGameStarted(GameMode mode) {
    if (mode != GameMode::Default || _initialized || !Unlocked()) {
        return;
    }
    InitializeFeature();
}

// Once the feature runs, the end of a game is a point for saving; before that, it is another
// chance to start the feature.
void MissionsV2Manager::OnGameFinished(GameMode) {
    if (_initialized) {
        SavePending();
        return;
    }
    if (Unlocked()) {
        InitializeFeature();
    }
}

// Must run once only: its callers check _initialized or, as at service start, come before anything
// else could have set it. Missions and achievements are loaded in full before any of them starts
// monitoring, so that live progress is added to the restored values.
void MissionsV2Manager::InitializeFeature() {
    if (_subscribedToStart) {
        EventBus::GameStartedAllModes.Unsubscribe(this, &MissionsV2Manager::OnGameStarted);
        _subscribedToStart = false;
    }
    LoadDailyMissions();
    LoadAchievements();
    for (const auto& mission : _missions) {
        mission->StartMonitoring();
    }
    for (const auto& achievement : _achievements) {
        achievement->StartMonitoring();
    }
    // From here on ReplaceSlot starts monitoring a new mission itself; the ones loaded above were
    // started by the loop.
    _monitoring = true;
    RefreshClaimableCount();
    if (const auto& icons = _icons.TryGet()) {
        icons->Preload().Forget();
    }
    // Set last, because code that checks this flag goes on to dereference every mission slot and
    // the reward track without null checks.
    _initialized = true;
}

// The daily missions.

void MissionsV2Manager::LoadDailyMissions() {
    // Restores the day's missions slot by slot and fills the remaining slots with new picks. The
    // model lists come first, since both restoring and picking search them.
    const auto& config = Config();
    _missionsModels = ParseList<RawMissionModel>(config.Missions, "daily missions pool");
    _mainRewardModels = ParseList<RawMainRewardModel>(config.MainRewards, "main rewards");
    _unusedModelIndices.reserve(_missionsModels.size());
    _eligibleModelIndices.reserve(_missionsModels.size());

    auto saved = ReadSaved<RawDailyProgress>(DailyProgressKey, "Could not read the daily missions progress : ");
    // Progress from another day is dropped as a whole, and every slot below is then picked anew.
    // The reward track has its own key and carries over from day to day.
    if (saved && saved->LastUpdate != TodayIndex()) {
        saved.reset();
    }
    _currentDayIndex = saved ? saved->LastUpdate : TodayIndex();

    // The track is made and restored before any mission is picked, because TrackMission reports
    // its index as the day and would send 0 without it.
    _mainReward = MakeRef<MainRewardController>(_mainRewardModels);
    _mainReward->RewardEarned.Subscribe(this, &MissionsV2Manager::OnMainRewardEarned);
    if (const auto track =
            ReadSaved<RawMainRewardProgress>(MainRewardProgressKey, "Could not read the main reward progress : ")) {
        _mainReward->LoadProgress(track->Index, track->Progress);
    }

    bool write = false;
    for (int slot = 0; slot < DailyMissionCount; ++slot) {
        bool rolled = false;
        if (saved) {
            rolled = RestoreSlot(slot, &*saved);
        }
        // The slot itself tells whether the restore worked, as RestoreSlot also returns false for
        // a mission restored with its saved reward.
        if (_missions[static_cast<size_t>(slot)]) {
            // A reward rolled during the restore has to be written, or the next start would roll a
            // different one for the same mission.
            write |= rolled;
            continue;
        }
        _missions[static_cast<size_t>(slot)] = PickMission();
        TrackMission(MissionMoment::Offered, *_missions[static_cast<size_t>(slot)]);
        write = true;
    }
    if (write) {
        WriteDailyProgress();
    }
}

// Returns true only when the mission was restored but its reward had to be rolled. False means
// either a complete restore or an empty slot, left so when the entry is missing, has no id or
// names a mission no longer in the pool. The saved pointer must not be null.
bool MissionsV2Manager::RestoreSlot(int slot, const RawDailyProgress* saved) {
    if (static_cast<size_t>(slot) >= saved->Missions.size()) {
        return false;
    }
    const auto& entry = saved->Missions[static_cast<size_t>(slot)];
    const bool inPool = std::ranges::any_of(_missionsModels, [&](const auto& model) { return model.Id == entry.Id; });
    if (entry.Id.empty() || !inPool) {
        return false;
    }
    // The saved goal is used as it stands; rolling it again could change the target under progress
    // already made.
    const auto mission = CreateMission(entry.Id, entry.Goal);
    Adopt(mission);
    bool rolled = false;
    if (entry.Reward >= 1 && entry.RewardCurrency != Currency::None) {
        mission->SetReward({entry.RewardCurrency, entry.Reward});
    } else {
        RollReward(*mission);
        rolled = true;
    }
    mission->LoadProgress(entry.Progress, entry.Claimed);
    _missions[static_cast<size_t>(slot)] = mission;
    return rolled;
}

// An id is taken while it sits in a slot or is on the list that ReplaceAllMissions fills for the
// length of its run. Slots not yet filled during loading are null and are skipped.
bool MissionsV2Manager::IsTaken(const std::string& id) const {
    if (std::ranges::find(_excludedMissionIds, id) != _excludedMissionIds.end()) {
        return true;
    }
    return std::ranges::any_of(_missions, [&](const auto& mission) { return mission && mission->Id() == id; });
}

// Keeps out missions the player could not finish or has outgrown. Ids without a rule here are
// eligible, and so are the countries and high score missions when the services they ask are
// absent.
bool MissionsV2Manager::IsEligible(const RawMissionModel& model) const {
    const WorldDataModel world;
    if (model.Id == CompleteCountriesAchievementId) {
        if (world.IsInWorldCompletedMode()) {
            return false;
        }
        const auto& countries = _countries.TryGet();
        const auto& simulation = _worldSimulation.TryGet();
        if (!countries || !simulation) {
            return true;
        }
        const int owned = simulation->LocalPlayer() ? simulation->OwnedCountryCount() : 0;
        const int left = std::max(0, static_cast<int>(countries->AllActiveCountries().size()) - owned);
        // The goal is rolled only after this check, so the remaining countries are held against
        // Max. With 50 active countries and 46 owned, 4 are left, and a model with Max 5 is not
        // offered.
        return left >= model.Max;
    }
    if (model.Id == PowersAchievementId) {
        const auto& powers = FeatureManager::Configuration().CharacterPowers;
        return powers.IsEnabled() &&
               world.TotalCountriesConqueredCount() >= powers.Record().GetFirstTimeAppearanceValue();
    }
    if (model.Id == HighScoreAchievementId) {
        const auto& statistics = _statistics.TryGet();
        // The fraction is cut off before comparing, so a best score of 99.9 still leaves the
        // mission eligible and 100 does not.
        return !statistics || std::trunc(statistics->Model.HighscoreBestScore()) < 100.f;
    }
    return true;
}

// Narrows the choice in stages: eligible models not in use, then any eligible one even if it
// repeats, then any model at all. The result is subscribed and has a reward, but the caller must
// put it in a slot and start its monitoring.
Ref<V2Mission> MissionsV2Manager::PickMission() {
    // The two index lists are members so that their memory is reused between picks; they hold
    // nothing of value from one call to the next.
    _unusedModelIndices.clear();
    _eligibleModelIndices.clear();
    for (int index = 0; index < static_cast<int>(_missionsModels.size()); ++index) {
        const auto& model = _missionsModels[static_cast<size_t>(index)];
        if (!IsEligible(model)) {
            continue;
        }
        _eligibleModelIndices.push_back(index);
        if (!IsTaken(model.Id)) {
            _unusedModelIndices.push_back(index);
        }
    }
    int chosen = 0;
    if (!_unusedModelIndices.empty()) {
        chosen =
            _unusedModelIndices[static_cast<size_t>(Random::Range(0, static_cast<int>(_unusedModelIndices.size())))];
    } else if (!_eligibleModelIndices.empty()) {
        chosen = _eligibleModelIndices[static_cast<size_t>(
            Random::Range(0, static_cast<int>(_eligibleModelIndices.size())))];
    } else if (!_missionsModels.empty()) {
        chosen = Random::Range(0, static_cast<int>(_missionsModels.size()));
    } else {
        // An empty pool is a broken configuration; a kills mission keeps the screen whole.
        const auto mission = CreateMission(KillsAchievementId, 1);
        Adopt(mission);
        RollReward(*mission);
        return mission;
    }
    const auto& model = _missionsModels[static_cast<size_t>(chosen)];
    const auto mission = CreateMission(model.Id, model.RollGoal());
    Adopt(mission);
    RollReward(*mission);
    return mission;
}

// Connects a daily mission to the handlers here; Release is the counterpart. The missions inside
// achievements are not passed through this, so their progress never reaches the daily handlers.
void MissionsV2Manager::Adopt(const Ref<V2Mission>& mission) {
    mission->MissionProgressed.Subscribe(this, &MissionsV2Manager::OnMissionProgressed);
    mission->RewardClaimed.Subscribe(this, &MissionsV2Manager::OnMissionClaimed);
}

// The subscriptions go before Dispose, so nothing the mission raises while being disposed of can
// reach this manager. The mission must not be used as a live one afterwards.
void MissionsV2Manager::Release(const Ref<V2Mission>& mission) {
    mission->MissionProgressed.UnsubscribeAll(this);
    mission->RewardClaimed.UnsubscribeAll(this);
    mission->Dispose();
}

// Without the economy service the mission gets an empty amount. RestoreSlot rolls again for a
// saved reward that has no currency or is below 1.
void MissionsV2Manager::RollReward(V2Mission& mission) const {
    const auto economy = ServiceController::TryGet<EconomyController>();
    mission.SetReward(economy ? economy->GetTap(Config().MissionTap) : CurrencyAmount{});
}

void MissionsV2Manager::WriteDailyProgress() {
    // The day written is the one the missions were made for, not today's. Progress saved after
    // midnight but before a reroll thus keeps its old day, and the next start discards it.
    RawDailyProgress progress{.LastUpdate = _currentDayIndex};
    for (const auto& mission : _missions) {
        if (!mission) {
            // An empty entry holds the place, since RestoreSlot matches entries to slots by
            // position; its empty id makes the slot be picked anew.
            progress.Missions.push_back({});
            continue;
        }
        progress.Missions.push_back({.Id = mission->Id(),
                                     .RewardCurrency = mission->Reward().Currency,
                                     .Reward = mission->Reward().Quantity,
                                     .Goal = mission->Goal(),
                                     .Progress = mission->Progress(),
                                     .Claimed = mission->Claimed()});
        mission->MarkSaved();
    }
    WriteSaved(DailyProgressKey, progress);
}

// The flag is tested first because slots may be null before initialization and the check over them
// dereferences each one.
bool MissionsV2Manager::CompletedDay() const {
    return _initialized && std::ranges::all_of(_missions, [](const auto& mission) { return mission->Claimed(); });
}

// The coming local midnight, read from the same clock as TodayIndex, so a countdown to it ends
// when the day number changes.
DateTime MissionsV2Manager::NextRefresh() const {
    return ITimeController::LocalNowOrDevice().Date().AddDays(1);
}

// Compares the object and not the id, because two slots can hold missions of the same id when the
// pool is short. Gives -1 for a mission that is no longer in a slot.
int MissionsV2Manager::SlotOf(const V2Mission& mission) const {
    for (int slot = 0; slot < DailyMissionCount; ++slot) {
        if (_missions[static_cast<size_t>(slot)].Get() == &mission) {
            return slot;
        }
    }
    return -1;
}

bool MissionsV2Manager::IsChapterRewardSlot(int slot) const {
    if (slot < 0 || slot >= DailyMissionCount) {
        return false;
    }
    const auto& chapters = _chapters.TryGet();
    if (!chapters || !ChaptersController::Unlocked() || chapters->AmountMissions() <= 0) {
        return false;
    }
    // The same slots for the whole day, whichever screen asks.
    return ChaptersController::IsSeasonCurrencySlot(static_cast<std::uint32_t>(_currentDayIndex), slot,
                                                    chapters->AmountMissions(), DailyMissionCount);
}

// The amount actually paid on a claim: on a chapter slot the chapter's amount takes the place of
// the mission's own reward, which stays stored with the mission but is not paid. A bad or empty
// slot gives an empty amount.
CurrencyAmount MissionsV2Manager::RewardForSlot(int slot) const {
    if (slot < 0 || slot >= DailyMissionCount || !_missions[static_cast<size_t>(slot)]) {
        return {};
    }
    if (IsChapterRewardSlot(slot)) {
        return ChaptersController::MissionTap;
    }
    return _missions[static_cast<size_t>(slot)]->Reward();
}

// Any difference counts, so setting the clock back rerolls as well. Nothing here pays out the old
// missions: their progress and unclaimed rewards go with them.
bool MissionsV2Manager::RerollIfDayChanged() {
    if (!_initialized || _currentDayIndex == TodayIndex()) {
        return false;
    }
    // The new day must be in place before the missions are replaced, since ReplaceAllMissions
    // saves them under this value.
    _currentDayIndex = TodayIndex();
    ReplaceAllMissions(false, false);
    return true;
}

bool MissionsV2Manager::ReplaceAllMissions(bool animated, bool manual) {
    if (!_initialized) {
        return false;
    }
    // All the old ids are barred up front, because a slot's old id leaves _missions once it is
    // replaced. With A, B and C in the slots and D drawn for the first, the second could otherwise
    // draw A again.
    for (const auto& mission : _missions) {
        _excludedMissionIds.push_back(mission->Id());
    }
    for (int slot = 0; slot < DailyMissionCount; ++slot) {
        ReplaceSlot(slot, manual);
    }
    _excludedMissionIds.clear();
    WriteDailyProgress();
    RefreshClaimableCount();
    // Listeners are told only after every slot is filled, saved and counted, so a handler that
    // looks at the other slots finds none of the old missions.
    for (int slot = 0; slot < DailyMissionCount; ++slot) {
        MissionReplaced.Raise(slot, _missions[static_cast<size_t>(slot)], animated);
    }
    return true;
}

// Null, with nothing changed, for a slot out of range or before initialization. The new mission is
// drawn, saved and counted before MissionReplaced is raised.
Handle<V2Mission> MissionsV2Manager::ReplaceMission(int slot) {
    if (slot < 0 || slot >= DailyMissionCount || !_initialized) {
        return nullptr;
    }
    ReplaceSlot(slot, true);
    WriteDailyProgress();
    RefreshClaimableCount();
    const Handle<V2Mission> mission = _missions[static_cast<size_t>(slot)];
    MissionReplaced.Raise(slot, mission, true);
    return mission;
}

// Swaps one mission without saving, recounting or telling listeners, which is left to the caller
// so that a full replacement does so once for the whole set. The slot must be in range and filled.
void MissionsV2Manager::ReplaceSlot(int slot, bool manual) {
    auto& place = _missions[static_cast<size_t>(slot)];
    // A reference of its own keeps the old mission alive for tracking and release, whatever
    // happens to the slot.
    const Ref<V2Mission> old = place;
    // Drawn while the old mission is still in its slot, so that IsTaken rules out its id as long
    // as another unused model is eligible.
    const Ref<V2Mission> mission = PickMission();
    // A manual replacement reports the mission given up, an automatic one the mission that comes
    // in.
    if (manual) {
        TrackMission(MissionMoment::Replaced, *old);
    } else {
        TrackMission(MissionMoment::Offered, *mission);
    }
    Release(old);
    place = mission;
    if (_monitoring) {
        mission->StartMonitoring();
    }
}

// Only a real change that leaves the mission complete matters here; partial progress is not
// written at once but waits for the next SavePending.
void MissionsV2Manager::OnMissionProgressed(const Handle<V2Mission>& mission, int delta) {
    if (delta == 0 || !mission->Complete()) {
        return;
    }
    TrackMission(MissionMoment::Completed, *mission);
    const auto& icons = _icons.TryGet();
    const auto& notifications = _notifications.TryGet();
    if (icons && notifications) {
        notifications->Show(icons->GetLoadedIcon(mission->IconId()));
    }
    RefreshClaimableCount();
}

// The reward is looked up by slot, so that a chapter slot pays the chapter's amount. A mission no
// longer in a slot pays nothing, yet still advances the reward track.
void MissionsV2Manager::OnMissionClaimed(const Handle<V2Mission>& mission, Vector3 position) {
    const int slot = SlotOf(*mission);
    const CurrencyAmount reward = slot < 0 ? CurrencyAmount{} : RewardForSlot(slot);
    if (reward.Currency == Currency::PNT_CHPT_1 && reward.Quantity >= 1) {
        MissionSeasonCurrency::Pay(reward, Placement::daily_mission_claimed);
    } else if (reward.Currency != Currency::None && reward.Quantity >= 1) {
        CurrenciesController::AddCurrency(reward, Placement::daily_mission_claimed,
                                          {.HudOptions = CurrencyHudOptions::BurstParticles(position)});
    }
    // The track advances before SavePending, so that the claim and the step it earned are saved
    // together if both are dirty. The claim report comes last and therefore carries the track's
    // index as it is after the step.
    _mainReward->GainProgress();
    RefreshClaimableCount();
    SavePending();
    TrackMission(MissionMoment::Claimed, *mission);
}

// Pays the track's reward, with the particles starting at the given element or, without one, at
// the zero position. _isChestPending is true from the grant of a chest until its closing callback;
// any other reward sets it to false.
void MissionsV2Manager::OnMainRewardEarned(CurrencyAmount reward, const Handle<RectTransform>& position) {
    _isChestPending = reward.IsChest();
    GrantOptions options;
    constexpr float ParticleDelaySeconds = 2.f;
    if (position) {
        options.HudOptions = CurrencyHudOptions::BurstParticles(position->Owner(), ParticleDelaySeconds);
        options.ChestOrigin = position;
    } else {
        options.HudOptions = CurrencyHudOptions::BurstParticles(Vector3{}, ParticleDelaySeconds);
    }
    options.OnChestClosed = WhileAlive(this, [this] { _isChestPending = false; });
    CurrenciesController::AddCurrency(reward, Placement::daily_main_reward, options);
}

void MissionsV2Manager::TrackMission(MissionMoment moment, const V2Mission& mission) const {
    // The track's place stands for the day in these reports, not the calendar.
    const int day = _mainReward ? _mainReward->Index() : 0;
    switch (moment) {
    case MissionMoment::Offered:
        TrackingHelper::TrackMissionOffered(day, mission.Id(), mission.Goal());
        break;
    case MissionMoment::Replaced:
        TrackingHelper::TrackMissionReplaced(day, mission.Id(), mission.Goal());
        break;
    case MissionMoment::Completed:
        TrackingHelper::TrackMissionCompleted(day, mission.Id(), mission.Goal());
        break;
    case MissionMoment::Claimed:
        TrackingHelper::TrackMissionClaimed(day, mission.Id(), mission.Goal());
        break;
    }
}

// The achievements.

int MissionsV2Manager::LifetimeValue(std::string_view id) const {
    // The player's total as other systems know it. An id without a case here, or a service that is
    // absent, gives 0, which is harmless as LoadAchievementProgress takes the highest of its
    // sources.
    const auto& statistics = _statistics.TryGet();
    if (id == KillsAchievementId) {
        return statistics ? statistics->Model.TotalKills() : 0;
    }
    if (id == PlayGamesAchievementId) {
        return AnalyticsHelper::GetGameCount();
    }
    if (id == CompleteCountriesAchievementId) {
        return WorldDataModel().TotalCountriesConqueredCount();
    }
    if (id == BonusGamesAchievementId) {
        return statistics ? statistics->Model.InstantWins() : 0;
    }
    if (id == CharactersAchievementId) {
        const auto& skins = _skins.TryGet();
        return skins ? skins->GetUnlockedSkinsCount() : 0;
    }
    return 0;
}

// Takes the highest of each source, so loading never falls below the floors. With a lifetime value
// of 40, a saved 55 and a floor of 50, progress is 55; with 1 tier claimed in the save and a floor
// of 2, it stays at 2.
void MissionsV2Manager::LoadAchievementProgress(V2Achievement& achievement, const RawAchievementsProgress* saved,
                                                int floor, int claimedFloor) const {
    const RawAchievementProgress* entry = SavedEntry(saved, achievement.Id());
    const int savedProgress = entry ? entry->Progress : 0;
    const int claimedTiers = entry ? entry->ClaimedTiers : 0;
    achievement.LoadProgress(std::max({LifetimeValue(achievement.Id()), savedProgress, floor}),
                             std::max(claimedTiers, claimedFloor));
}

void MissionsV2Manager::LoadAchievements() {
    const auto models = ParseList<RawAchievementModel>(Config().Achievements, "achievements");
    _achievements.clear();
    const auto saved =
        ReadSaved<RawAchievementsProgress>(AchievementsProgressKey, "Could not read the achievements progress : ");
    for (const auto& model : models) {
        // The inner mission aims at the last requirement, the top tier's, so that it keeps
        // counting through the lower ones. A model without requirements gets a goal of 0.
        const int goal = model.Req.empty() ? 0 : model.Req.back();
        auto achievement = MakeRef<V2Achievement>(model, CreateMission(model.Id, goal));
        achievement->AchievementProgressed.Subscribe(this, &MissionsV2Manager::OnAchievementProgressed);
        achievement->TierReached.Subscribe(this, &MissionsV2Manager::OnTierReached);
        achievement->TierClaimed.Subscribe(this, &MissionsV2Manager::OnTierClaimed);
        LoadAchievementProgress(*achievement, saved ? &*saved : nullptr, 0, 0);
        _achievements.push_back(std::move(achievement));
    }
}

// Writes the whole list afresh from the loaded achievements, so a saved entry whose id is no
// longer configured disappears.
void MissionsV2Manager::WriteAchievements() {
    RawAchievementsProgress progress;
    for (const auto& achievement : _achievements) {
        progress.Achievements.push_back({.Id = achievement->Id(),
                                         .Progress = achievement->Progress(),
                                         .ClaimedTiers = achievement->ClaimedTierCount()});
        achievement->MarkSaved();
    }
    WriteSaved(AchievementsProgressKey, progress);
}

void MissionsV2Manager::WriteMainReward() {
    WriteSaved(MainRewardProgressKey,
               RawMainRewardProgress{.Index = _mainReward->Index(), .Progress = _mainReward->Progress()});
    _mainReward->MarkSaved();
}

// Reports each tier at once but only notes the highest for the banner, which waits for
// OnAchievementProgressed. If one step reaches tiers 0 and 1, both are reported and a single
// banner is shown, for tier 1. A tier of another achievement takes over the note.
void MissionsV2Manager::OnTierReached(const Handle<V2Achievement>& achievement, int tier) {
    TrackingHelper::TrackAchievementCompleted(achievement->Id(), tier, achievement->GoalForTier(tier));
    if (achievement != _tierReachedAchievement || tier > _tierReachedHighest) {
        _tierReachedAchievement = achievement;
        _tierReachedHighest = tier;
    }
    RefreshClaimableCount();
}

// Relies on TierReached being raised before this event for the same step. Progress that reached no
// tier finds no note and shows nothing.
void MissionsV2Manager::OnAchievementProgressed(const Handle<V2Achievement>& achievement, int) {
    if (!_tierReachedAchievement || achievement != _tierReachedAchievement) {
        return;
    }
    const int tier = _tierReachedHighest;
    // Cleared before the banner is shown, so the next step of this achievement does not announce
    // the same tier again.
    _tierReachedAchievement = nullptr;
    _tierReachedHighest = -1;
    ShowTierBanner(*achievement, tier);
}

void MissionsV2Manager::ShowTierBanner(const V2Achievement& achievement, int tier) {
    const auto& banner = _liveNotifications.TryGet();
    if (!banner) {
        return;
    }
    const auto& icons = _icons.TryGet();
    // Tiers count from 0 here, while the number handed to the banner starts at 1. Without the icon
    // holder the banner goes out with an empty icon name.
    NotificationRequest request(achievement.DescriptionForTier(tier),
                                icons ? icons->GetMissionIcon(achievement.IconId()) : std::string(), tier + 1,
                                TierBannerSeconds);
    // Runs when the banner is tapped, possibly much later, so the UI service is looked up then and
    // not captured. The tab is set before the screen is opened, so that it is already in place for
    // it.
    request.TapAction = WhileAlive(this, [this] {
        _preferredTab = MissionsV2Tab::Lifetime;
        if (const auto& ui = _ui.TryGet()) {
            ui->OpenScreen<MissionsV2ScreenView>(LifetimeToken()).Forget();
        }
    });
    banner->Show(std::move(request));
}

// A tier without a payable reward is still reported, recounted and saved as claimed.
void MissionsV2Manager::OnTierClaimed(const Handle<V2Achievement>& achievement, int tier, Vector3 position) {
    const CurrencyAmount reward = achievement->RewardForTier(tier);
    if (reward.Currency != Currency::None && reward.Quantity >= 1) {
        CurrenciesController::AddCurrency(reward, Placement::achievement_claimed,
                                          {.HudOptions = CurrencyHudOptions::BurstParticles(position)});
    }
    TrackingHelper::TrackAchievementClaimed(achievement->Id(), tier, achievement->GoalForTier(tier));
    RefreshClaimableCount();
    SavePending();
}

// Merges the applied copy into the running achievements, passing their present values as floors so
// that neither side's progress is lost.
void MissionsV2Manager::OnCloudDataApplied() {
    if (!_initialized) {
        return;
    }
    const auto saved =
        ReadSaved<RawAchievementsProgress>(AchievementsProgressKey, "Could not read the achievements progress : ");
    bool changed = false;
    bool savedIsBehind = false;
    for (const auto& achievement : _achievements) {
        const int progress = achievement->Progress();
        const int claimed = achievement->ClaimedTierCount();
        // A tier claimed here stays claimed though the applied copy has not claimed it: it would pay twice.
        LoadAchievementProgress(*achievement, saved ? &*saved : nullptr, progress, claimed);
        changed |= achievement->Progress() != progress || achievement->ClaimedTierCount() != claimed;
        const RawAchievementProgress* entry = SavedEntry(saved ? &*saved : nullptr, achievement->Id());
        // Catches the case where nothing changes here but the stored copy is lower. With 50 here
        // and 30 stored, progress stays at 50, changed is false, and this flag alone causes 50 to
        // be written back.
        savedIsBehind |= entry && (entry->Progress < progress || entry->ClaimedTiers < claimed);
    }
    // What this copy holds also goes back over older entries, which the next start would read.
    if (changed || savedIsBehind) {
        WriteAchievements();
    }
    if (changed) {
        RefreshClaimableCount();
    }
}

// Claims, counts and saving.

void MissionsV2Manager::RefreshClaimableCount() {
    int achievements = 0;
    for (const auto& achievement : _achievements) {
        achievements += achievement->ClaimableTierCount();
    }
    const auto missions = static_cast<int>(
        std::ranges::count_if(_missions, [](const auto& mission) { return mission && mission->HasClaimableReward(); }));
    const bool claimable = achievements > 0 || missions > 0;
    // With no change there is nothing to tell, so callers may recount freely without disturbing
    // the navigation bar or raising the event. The stored values are updated before the event, so
    // its listeners read the new ones.
    if (claimable == _hasClaimableReward && achievements == _claimableAchievementsCount &&
        missions == _claimableMissionCount) {
        return;
    }
    _claimableAchievementsCount = achievements;
    _claimableMissionCount = missions;
    _hasClaimableReward = claimable;
    if (const auto& navBar = _navBar.TryGet()) {
        navBar->SetClaimableState<MissionsV2ScreenView>(claimable);
        // The tab's badge is what the player sees of it.
        navBar->SetNotificationActive<MissionsV2ScreenView>(claimable);
    }
    ClaimableCountChanged.Raise();
}

// The three parts are checked and written separately, so a change in one does not rewrite the
// others. Before initialization there is no track and the slots may be empty, hence the early
// return.
void MissionsV2Manager::SavePending() {
    if (!_initialized) {
        return;
    }
    if (std::ranges::any_of(_missions, [](const auto& mission) { return mission->Dirty(); })) {
        WriteDailyProgress();
    }
    if (std::ranges::any_of(_achievements, [](const auto& achievement) { return achievement->Dirty(); })) {
        WriteAchievements();
    }
    if (_mainReward->Dirty()) {
        WriteMainReward();
    }
}

void MissionsV2Manager::OnBeforeAppPausePrefsSave() {
    SavePending();
}

// Outside events are cut off first, so that none arrives while the missions are being taken down.
void MissionsV2Manager::OnDispose() {
    EventBus::GameStartedAllModes.UnsubscribeAll(this);
    EventBus::GameFinishedAllModes.UnsubscribeAll(this);
    if (const auto& dataSaving = _dataSaving.TryGet()) {
        dataSaving->CloudDataApplied.UnsubscribeAll(this);
    }
    PreferencesSaver::Unregister(Handle<IPreferencesPauseSaveListener>(this));
    if (!_initialized) {
        return;
    }
    // Saving has to come before the releases below, since it reads the state of the missions and
    // achievements.
    SavePending();
    _mainReward->RewardEarned.UnsubscribeAll(this);
    for (const auto& mission : _missions) {
        Release(mission);
    }
    for (const auto& achievement : _achievements) {
        achievement->Dispose();
    }
}

// The debug menu.

void MissionsV2Manager::DrawDebuggerMenu(FieldGroup& group) {
    group.ButtonField("Complete one mission", [this] { DebugCompleteMissions(/*all=*/false); });
    group.ButtonField("Complete all missions", [this] { DebugCompleteMissions(/*all=*/true); });
    group.ButtonField("Complete one achievement", [this] { DebugCompleteAchievements(false, /*tierOnly=*/false); });
    group.ButtonField("Complete all achievements", [this] { DebugCompleteAchievements(true, /*tierOnly=*/false); });
    group.ButtonField("Complete one achievement tier", [this] { DebugCompleteAchievements(false, /*tierOnly=*/true); });
    group.ButtonField("Complete all achievement tiers", [this] { DebugCompleteAchievements(true, /*tierOnly=*/true); });
    // The menu is added before the feature may be unlocked, so the track can still be null when
    // this is pressed; the other buttons lead to methods that check _initialized themselves.
    group.ButtonField("Next reward", [this] {
        if (_mainReward) {
            _mainReward->IncrementIndex();
        }
    });
    // Takes the automatic path, so the new missions are reported as offered and the day stays the
    // same.
    group.ButtonField("Reset missions", [this] { ReplaceAllMissions(false, false); });
    group.ButtonField("Reset achievements", [this] { DebugResetAchievements(); });
}

// Without all, just the first incomplete mission in slot order is completed, so repeated presses
// work through the slots one by one.
void MissionsV2Manager::DebugCompleteMissions(bool all) {
    if (!_initialized) {
        return;
    }
    for (const auto& mission : _missions) {
        if (!mission->Complete()) {
            mission->DebugForceComplete();
            if (!all) {
                break;
            }
        }
    }
    SavePending();
}

// Finished achievements are passed over, so that a single completion goes to the first one with
// something left to reach. With tierOnly it advances by one tier instead of going to the end.
void MissionsV2Manager::DebugCompleteAchievements(bool all, bool tierOnly) {
    if (!_initialized) {
        return;
    }
    for (const auto& achievement : _achievements) {
        if (achievement->Complete()) {
            continue;
        }
        if (tierOnly) {
            achievement->DebugForceCompleteTier();
        } else {
            achievement->DebugForceComplete();
        }
        if (!all) {
            break;
        }
    }
    SavePending();
}

// Clears progress and claimed tiers for all but the characters achievement. The zero progress
// lasts only for this run where LifetimeValue has a total, as the next load raises it to that
// again; the claimed tiers stay at 0.
void MissionsV2Manager::DebugResetAchievements() {
    if (!_initialized) {
        return;
    }
    for (const auto& achievement : _achievements) {
        if (achievement->Id() != CharactersAchievementId) {
            achievement->LoadProgress(0, 0);
        }
    }
    RefreshClaimableCount();
    WriteAchievements();
}

} // namespace Corvel
