/*
 * Keeps one mission for each rare skin and unlocks the skin when its mission completes. At service
 * start it builds the missions from configured JSON, carries over progress from an older save,
 * begins monitoring and then applies queued debug steps. A finished mission raises
 * MissionCompleted, which OnMissionCompleted turns into an UnlockSkin call. The missions sit in a
 * map keyed by the skin's current id, which the lookups share. Monitoring is held back while the
 * first week keeps the skin list locked.
 */
#include "meta/missions/RareSkinsUnlockManager.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "engine/data/Json.h"
#include "engine/data/JsonSerializer.h"
#include "features/FeatureManager.h"
#include "meta/missions/FirstWeekController.h"
#include "meta/missions/config/RareSkinsUnlockConfig.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"

#include <functional>
#include <map>

namespace Corvel {

namespace {

// A constructor's address can't be taken, so this wrapper gives the kinds one common signature
// that the table can hold as a plain function pointer.
template <class Kind>
Ref<RareSkinMission> Make(const RawSkinMissionModel& model) {
    return MakeRef<Kind>(model);
}

using Maker = Ref<RareSkinMission> (*)(const RawSkinMissionModel&);

// The keys must match the Mission text of the configuration; a kind that is not listed can't be
// created. The map is built on the first call and then kept.
const std::map<std::string, Maker, std::less<>>& Kinds() {
    static const std::map<std::string, Maker, std::less<>> kinds{
        {"skins_play_day_consecutively", &Make<SkinMissionConsecutiveDays>},
        {"skins_play_games", &Make<SkinMissionPlayGames>},
        {"skins_kills", &Make<SkinMissionKills>},
        {"skins_chest_opens", &Make<SkinMissionChest>},
        {"skins_towers", &Make<SkinMissionTower>},
        {"skins_countries", &Make<SkinMissionCountries>},
        {"skins_powerups", &Make<SkinMissionPowers>},
        {"skins_revives", &Make<SkinMissionRevives>},
    };
    return kinds;
}

const RareSkinsUnlockConfig& Config() {
    return FeatureManager::Configuration().RareSkinsUnlock.Config();
}

// A missing member or one that is not an integer gives 0, so a partly filled old record can still
// be added up.
int IntMember(const Json& object, std::string_view key) {
    const Json* value = object.Find(key);
    return value && value->IsInteger() ? value->AsInt() : 0;
}

} // namespace

RareSkinsUnlockManager::RareSkinsUnlockManager() {
    // Read before anything can replace the older missions' save.
    if (!VandorStorage::HasKey(RareSkinsSaveKey) && VandorStorage::HasKey(LegacyWeeklyMissionsKey)) {
        // Copied only while the new key is absent. CheckForLegacySave sets that key, so a finished
        // carry-over is not repeated.
        _cachedLegacyJson = VandorStorage::GetString(LegacyWeeklyMissionsKey);
    }
}

RareSkinsUnlockManager::~RareSkinsUnlockManager() = default;

Ref<RareSkinMission> RareSkinsUnlockManager::CreateMission(const RawSkinMissionModel& model) {
    const auto& kinds = Kinds();
    const auto kind = kinds.find(model.Mission);
    // An unknown kind gives null, which LoadConfig logs and skips.
    return kind == kinds.end() ? nullptr : kind->second(model);
}

void RareSkinsUnlockManager::OnServiceInitialize() {
    // The old progress needs the missions in place, and must arrive before monitoring so that a
    // count that already meets its goal unlocks the skin there. The debug steps come last, so that
    // a mission they complete finds its listener subscribed, unless monitoring is still held back.
    LoadConfig();
    CheckForLegacySave();
    StartMonitoring();
    ApplyPendingDebugIncrements();
}

void RareSkinsUnlockManager::LoadConfig() {
    const auto& config = Config();
    const auto records = JsonSerializer::Deserialize<std::vector<RawSkinMissionModel>>(config.LegacyCharactersJson);
    // A record that fails a check is logged and skipped, and the others still load. Its mission is
    // dropped before monitoring began, so it has no signals to release.
    for (const auto& record : records) {
        const auto mission = CreateMission(record);
        if (!mission) {
            VandorLogger::LogError("Cannot generate mission. Invalid mission type: " + record.Mission,
                                   LogCategory::Missions);
            continue;
        }
        const auto& skin = mission->Skin();
        if (!skin) {
            VandorLogger::LogError("Invalid mission " + record.Mission + " with null Skin.", LogCategory::Missions);
            continue;
        }
        // Guards against a lookup that returns another skin than the one asked for. A skin now
        // called "b" and formerly "a" passes for a record naming either; an empty obsolete id
        // never matches.
        if (skin->Id() != record.SkinId && (skin->ObsoleteId().empty() || skin->ObsoleteId() != record.SkinId)) {
            VandorLogger::LogError("Invalid mission " + record.Mission + " with SkinId: " + record.SkinId,
                                   LogCategory::Missions);
            continue;
        }
        const std::string& fallback = config.DefaultSkinOverride;
        // The skin set as the default override can't be a mission's reward. It is matched by both
        // of its ids, and an empty setting turns the test off.
        if (!fallback.empty() &&
            (skin->Id() == fallback || (!skin->ObsoleteId().empty() && skin->ObsoleteId() == fallback))) {
            VandorLogger::LogError("Invalid mission " + record.Mission + " with fallback Skin: " + skin->Id(),
                                   LogCategory::Missions);
            continue;
        }
        if (_missions.contains(skin->Id())) {
            // One mission per skin: the first one listed keeps it.
            VandorLogger::LogError("Invalid mission " + record.Mission + " with SkinId: " + record.SkinId,
                                   LogCategory::Missions);
            continue;
        }
        // Keyed by the skin's own id and not by the record's SkinId, which may be the obsolete
        // one.
        _missions.insert_or_assign(skin->Id(), mission);
    }
}

void RareSkinsUnlockManager::CheckForLegacySave() {
    if (_cachedLegacyJson.empty()) {
        return;
    }
    std::optional<Json> legacy;
    try {
        legacy = Json::Parse(_cachedLegacyJson);
    } catch (const std::exception& error) {
        // Kept, to be tried again at the next start.
        VandorLogger::LogException(error, LogCategory::General);
        return;
    }
    // Once the text has parsed, the old save counts as used up. Even without the expected array
    // the key below is set, so it is not read again.
    _cachedLegacyJson.clear();
    const Json* missions = legacy->IsObject() ? legacy->Find("_sMV") : nullptr;
    if (missions && missions->IsArray()) {
        for (const Json& element : missions->Items()) {
            LoadLegacyMission(element);
        }
    }
    // Written last: if the game stops before this, the next start carries the progress over again
    // and reaches the same counts, because LoadProgress sets and does not add.
    VandorStorage::SetInt(RareSkinsSaveKey, 1);
}

void RareSkinsUnlockManager::LoadLegacyMission(const Json& element) {
    if (!element.IsObject()) {
        return;
    }
    const Json* model = element.Find("_mCM");
    const Json* skinId = model && model->IsObject() ? model->Find("RewSkinId") : nullptr;
    if (!skinId || !skinId->IsString() || skinId->AsString().empty()) {
        return;
    }
    // The two counters are added, so 5 and 2 give 7. A sum below 1 leaves the mission's present
    // count alone.
    const int progress = IntMember(element, "_c") + IntMember(element, "_bP");
    if (progress < 1) {
        return;
    }
    if (const Handle<RareSkinMission> mission = FindLegacyMission(skinId->AsString())) {
        // Replaces the count, so of two old records for the same skin the later one wins.
        mission->LoadProgress(progress);
    }
}

Handle<RareSkinMission> RareSkinsUnlockManager::FindLegacyMission(const std::string& skinId) const {
    // The current id is tried first, so a skin that bears the id now is preferred to one that used
    // to.
    if (Handle<RareSkinMission> mission = GetMissionForSkin(skinId)) {
        return mission;
    }
    // An old save may name a skin by the id it had then.
    for (const auto& [key, mission] : _missions) {
        if (mission->Skin() && mission->Skin()->ObsoleteId() == skinId) {
            return mission;
        }
    }
    return {};
}

void RareSkinsUnlockManager::StartMonitoring() {
    // While the list is held, finished missions are not checked either. OnFtueStepChange calls
    // this method again when the change clears.
    if (FirstWeekController::Ongoing() && FirstWeekController::IsChangeActive(FtueChange::LockedSkinList)) {
        // The flag keeps a repeated call from subscribing twice.
        if (const auto firstWeek = ServiceController::TryGet<FirstWeekController>(); firstWeek && !_waitingForFtue) {
            firstWeek->ChangeCleared.Subscribe(this, &RareSkinsUnlockManager::OnFtueStepChange);
            _waitingForFtue = true;
        }
        return;
    }
    for (const auto& [key, mission] : _missions) {
        // Must come before the two calls below, since either can raise the event at once and a
        // later subscription would miss it.
        mission->MissionCompleted.Subscribe(this, &RareSkinsUnlockManager::OnMissionCompleted);
        if (mission->Progress() < mission->Goal()) {
            mission->StartMonitoring();
            continue;
        }
        // A finished mission whose skin is still locked unlocks it now, and is watched no longer.
        mission->SafetyUnlockCheck();
        mission->MissionCompleted.UnsubscribeAll(this);
    }
}

void RareSkinsUnlockManager::OnFtueStepChange(FtueChange change) {
    if (change != FtueChange::LockedSkinList) {
        return;
    }
    if (const auto firstWeek = ServiceController::TryGet<FirstWeekController>()) {
        firstWeek->ChangeCleared.UnsubscribeAll(this);
    }
    // Reset before the new attempt, so that StartMonitoring can subscribe again if the list is
    // still held.
    _waitingForFtue = false;
    StartMonitoring();
}

void RareSkinsUnlockManager::ApplyPendingDebugIncrements() {
    const int pending = VandorStorage::GetInt(PendingGameIncrementsKey);
    if (pending <= 0) {
        return;
    }
    // Cleared before use, so the same steps are not applied again at the next start.
    VandorStorage::SetInt(PendingGameIncrementsKey, 0);
    DebugIncrementPlayGamesMissions(pending);
}

void RareSkinsUnlockManager::OnMissionCompleted(const Handle<RareSkinMission>& mission) {
    // Without a skin controller the unlock is skipped. The mission stays complete, and a later
    // SafetyUnlockCheck raises the event again while the skin is locked.
    if (const auto skins = ServiceController::TryGet<SkinController>(); skins && mission->Skin()) {
        skins->UnlockSkin(mission->Skin(), mission->TrackingId());
    }
}

std::vector<Handle<SkinModel>> RareSkinsUnlockManager::GetSkins() const {
    std::vector<Handle<SkinModel>> skins;
    const auto controller = ServiceController::TryGet<SkinController>();
    if (!controller) {
        return skins;
    }
    for (const auto& [key, mission] : _missions) {
        // Looked up afresh by id instead of taken from the mission's own handle.
        skins.push_back(controller->GetSkinById(key));
    }
    return skins;
}

Handle<RareSkinMission> RareSkinsUnlockManager::GetMissionForSkin(std::string_view skinId) const {
    const auto found = _missions.find(std::string(skinId));
    return found == _missions.end() ? nullptr : Handle<RareSkinMission>(found->second);
}

int RareSkinsUnlockManager::MissionSorterIdxForSkin(std::string_view skinId) const {
    const auto mission = GetMissionForSkin(skinId);
    // A skin without a mission gets the fixed index, so callers can sort without testing for null.
    return mission ? mission->SorterId() : NoMissionSorterIdx;
}

Handle<RareSkinMission> RareSkinsUnlockManager::GetMissionById(std::string_view missionId) const {
    // The map is keyed by skin, so finding a mission by its own id takes a walk through it.
    for (const auto& [key, mission] : _missions) {
        if (mission->Id() == missionId) {
            return mission;
        }
    }
    return nullptr;
}

std::string RareSkinsUnlockManager::GetRewardForMission(std::string_view missionId) const {
    for (const auto& [key, mission] : _missions) {
        if (mission->Id() == missionId) {
            // The map key is itself the reward, the id of the skin. An unknown mission gives an
            // empty string.
            return key;
        }
    }
    return {};
}

void RareSkinsUnlockManager::DebugIncrementPlayGamesMissions(int delta) {
    if (delta < 1) {
        return;
    }
    for (const auto& [key, mission] : _missions) {
        // The cast picks out the play-games kind. The gain takes the normal path, so it is stored
        // and can complete the mission.
        if (dynamic_cast<SkinMissionPlayGames*>(mission.Get())) {
            mission->GainProgress(delta);
        }
    }
}

void RareSkinsUnlockManager::Dispose() {
    for (const auto& [key, mission] : _missions) {
        // Both ends are cut: this object stops hearing the mission, and the mission then stops
        // hearing the bus.
        mission->MissionCompleted.UnsubscribeAll(this);
        mission->Dispose();
    }
    // The subscription is still there if the awaited first-week change has not cleared yet.
    if (const auto firstWeek = ServiceController::TryGet<FirstWeekController>()) {
        firstWeek->ChangeCleared.UnsubscribeAll(this);
    }
}

} // namespace Corvel
