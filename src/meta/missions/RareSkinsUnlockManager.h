#pragma once

#include "core/services/IService.h"
#include "engine/data/OrderedMap.h"
#include "engine/object/Object.h"
#include "meta/missions/RareSkinMission.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvel {

class Json;
class SkinModel;
enum class FtueChange : std::uint8_t;

/// The missions that unlock the rare skins, one per skin: it builds them from the configuration, carries over the
/// progress of the older weekly missions once, and unlocks a skin as soon as its mission is complete.
class RareSkinsUnlockManager final : public Object, public IService, public IDisposable {
public:
    static constexpr const char* RareSkinsSaveKey = "rsk_ftue";
    static constexpr const char* PendingGameIncrementsKey = "debug_pending_skin_game_increments";
    static constexpr const char* LegacyWeeklyMissionsKey = "WeeklyMissions";
    static constexpr int NoMissionSorterIdx = 2147483647;

    RareSkinsUnlockManager();
    ~RareSkinsUnlockManager();

    void OnServiceInitialize() override;
    void Dispose() override;

    /// By the current id of the skin that each unlocks, in configuration order.
    std::vector<Handle<SkinModel>> GetSkins() const;
    Handle<RareSkinMission> GetMissionForSkin(std::string_view skinId) const;
    bool ExistsMissionForSkin(std::string_view skinId) const { return static_cast<bool>(GetMissionForSkin(skinId)); }
    /// The mission's type, then its goal; skins without one come last.
    int MissionSorterIdxForSkin(std::string_view skinId) const;
    Handle<RareSkinMission> GetMissionById(std::string_view missionId) const;
    /// The id of the skin that the mission unlocks; empty when there is no such mission.
    std::string GetRewardForMission(std::string_view missionId) const;
    void DebugIncrementPlayGamesMissions(int delta);

    /// For a test: the kind named by the record, or none for an unknown kind.
    static Ref<RareSkinMission> CreateMission(const RawSkinMissionModel& model);

private:
    void LoadConfig();
    void CheckForLegacySave();
    /// Carries one mission's progress over from an old save.
    void LoadLegacyMission(const Json& element);
    Handle<RareSkinMission> FindLegacyMission(const std::string& skinId) const;
    void StartMonitoring();
    void ApplyPendingDebugIncrements();
    void OnFtueStepChange(FtueChange change);
    void OnMissionCompleted(const Handle<RareSkinMission>& mission);

    OrderedMap<std::string, Ref<RareSkinMission>> _missions;
    std::string _cachedLegacyJson;
    bool _waitingForFtue = false;
};

} // namespace Corvel
