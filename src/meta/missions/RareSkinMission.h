/*
 * Defines the missions that unlock rare skins: a shared base that holds id, goal, progress and
 * skin, and one final subclass for each thing that can be counted. A subclass supplies its text
 * key, sort number and tracking id and turns its own trigger into gains, while the base decides
 * when the goal is met. An owner builds a mission, subscribes to MissionCompleted and then calls
 * StartMonitoring, in that order, because monitoring itself can complete a mission. Dispose ends
 * the signal subscriptions.
 */
#pragma once

#include "core/services/IService.h"
#include "engine/data/Fields.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"

#include <string>
#include <vector>

namespace Corvel {

class CharacterModel;
class SkinModel;
// Both enums are only declared here, which is enough to pass them by value in signatures. The
// underlying types must match the full definitions: int for this one, as none is given, and
// std::uint8_t for GameMode.
enum class ChestType;
enum class GameMode : std::uint8_t;

/// One entry of the list of missions that unlock rare skins.
struct RawSkinMissionModel {
    // Progress is stored under this id, so an entry that gets a new id no longer finds its old
    // count.
    std::string Id;
    // Selects the subclass, in the same words as its TrackingId, such as skins_kills.
    std::string Mission;
    // With 0 the mission is complete from the start, since a progress of 0 already meets it.
    int Goal = 0;
    // The manager accepts the skin's current id or its obsolete one here.
    std::string SkinId;
    CORVEL_FIELDS(Id, Mission, Goal, SkinId)
};

/// A long-term mission that unlocks one rare skin: its progress is counted from game signals and kept in the local
/// store under the mission's id.
class RareSkinMission : public Object, public IDisposable {
public:
    // The placeholder takes the mission id: "a1" is stored under rsm_a1_progress.
    static constexpr const char* ProgressSaveKey = "rsm_{0}_progress";

    explicit RareSkinMission(const RawSkinMissionModel& model);

    /// When the progress reaches the goal, and again while a complete mission's skin is still locked.
    Event<Handle<RareSkinMission>> MissionCompleted;

    const std::string& Id() const { return _id; }
    int Goal() const { return _goal; }
    int Progress() const { return _progress; }
    // Null when no SkinController was available at construction, so test it before use.
    const Handle<SkinModel>& Skin() const { return _skin; }
    // At or above the goal, since one gain can carry the count past it.
    bool Complete() const { return _progress >= _goal; }
    // Sorts by kind first and by goal within the kind: 250 kills give 3 * 10000 + 250 = 30250.
    // This holds while goals stay below 10000; a play-games goal of 10000 would already land among
    // the kills.
    int SorterId() const { return MissionTypeSorterId() * 10000 + _goal; }
    std::string Description() const { return BuildDescription(DescriptionKey(), _goal); }
    int TargetActual() const { return _goal; }
    int CurrentActual() const { return _progress; }
    float ProgressActual() const;

    // Kept pure so that each kind has to say how it lets go of its signals, even when it has none.
    void Dispose() override = 0;
    virtual std::string DescriptionKey() const = 0;
    // Must differ between kinds, here 1 to 8, because SorterId groups by it.
    virtual int MissionTypeSorterId() const = 0;
    // The manager passes this on to UnlockSkin, and its table of kinds uses the same strings as
    // keys.
    virtual std::string TrackingId() const = 0;
    // The signal-driven kinds only subscribe here. The consecutive-days kind can gain progress,
    // and so raise MissionCompleted, inside this call.
    virtual void StartMonitoring() = 0;

    /// Gains below 1 count nothing; a complete mission only checks that its skin is unlocked.
    void GainProgress(int gain);
    // Raises MissionCompleted again when the goal is met but the skin is still locked; a null skin
    // is ignored.
    void SafetyUnlockCheck();
    void LoadProgress();
    // Sets and stores the given count, while the overload without arguments reads the stored one.
    void LoadProgress(int progress);
    void SaveProgress() const;

    static std::string BuildDescription(std::string_view descriptionKey, int parameter);

protected:
    void CountOne() { GainProgress(1); }

private:
    std::string _id;
    int _goal;
    int _progress = 0;
    Handle<SkinModel> _skin;
};

/// Counts the days in an unbroken run on which the game was started; checked once a start.
class SkinMissionConsecutiveDays final : public RareSkinMission {
public:
    using RareSkinMission::RareSkinMission;
    // Nothing to release, as this kind subscribes to no signal.
    void Dispose() override {}
    std::string DescriptionKey() const override { return "play_day_consecutively"; }
    int MissionTypeSorterId() const override { return 1; }
    std::string TrackingId() const override { return "skins_play_day_consecutively"; }
    void StartMonitoring() override;

private:
    std::string DayKey() const;
    // Const because it writes to the store and leaves the object as it is.
    void MarkDayPassed() const;
};

class SkinMissionPlayGames final : public RareSkinMission {
public:
    using RareSkinMission::RareSkinMission;
    void Dispose() override;
    std::string DescriptionKey() const override { return "play_games"; }
    int MissionTypeSorterId() const override { return 2; }
    std::string TrackingId() const override { return "skins_play_games"; }
    void StartMonitoring() override;
    /// For goals that have no mission object.
    static std::string GetDescription(int goal) { return BuildDescription("play_games", goal); }

private:
    void OnGameStarted(const Handle<CharacterModel>& character);
};

class SkinMissionKills final : public RareSkinMission {
public:
    using RareSkinMission::RareSkinMission;
    void Dispose() override;
    std::string DescriptionKey() const override { return "kills"; }
    int MissionTypeSorterId() const override { return 3; }
    std::string TrackingId() const override { return "skins_kills"; }
    void StartMonitoring() override;

private:
    void OnOpponentKilled(const Handle<CharacterModel>& character, bool opponentWasKing);
};

class SkinMissionChest final : public RareSkinMission {
public:
    using RareSkinMission::RareSkinMission;
    void Dispose() override;
    std::string DescriptionKey() const override { return "open_chests"; }
    int MissionTypeSorterId() const override { return 4; }
    std::string TrackingId() const override { return "skins_chest_opens"; }
    void StartMonitoring() override;
    /// The first-time chest never counts, nor a classic chest that gave a chapter's family skin.
    static bool Counts(ChestType chestType, const std::string& payload);

private:
    void OnLegacyChestOpened();
    // isPaid is not read, so free and paid chests count alike.
    void OnCharacterChestOpened(ChestType chestType, const std::string& payload, bool isPaid);
};

class SkinMissionTower final : public RareSkinMission {
public:
    using RareSkinMission::RareSkinMission;
    void Dispose() override;
    std::string DescriptionKey() const override { return "towers"; }
    int MissionTypeSorterId() const override { return 5; }
    std::string TrackingId() const override { return "skins_towers"; }
    void StartMonitoring() override;

private:
    void OnTowerUsed(const Handle<CharacterModel>& character);
};

class SkinMissionCountries final : public RareSkinMission {
public:
    using RareSkinMission::RareSkinMission;
    void Dispose() override;
    std::string DescriptionKey() const override { return "complete_countries"; }
    int MissionTypeSorterId() const override { return 6; }
    std::string TrackingId() const override { return "skins_countries"; }
    void StartMonitoring() override;

private:
    void OnCountryComplete(const Handle<CharacterModel>& character);
};

class SkinMissionPowers final : public RareSkinMission {
public:
    using RareSkinMission::RareSkinMission;
    void Dispose() override;
    std::string DescriptionKey() const override { return "use_powerups"; }
    int MissionTypeSorterId() const override { return 7; }
    std::string TrackingId() const override { return "skins_powerups"; }
    void StartMonitoring() override;

private:
    void OnPowersActivated(const Handle<CharacterModel>& character, int powerCount);
};

class SkinMissionRevives final : public RareSkinMission {
public:
    using RareSkinMission::RareSkinMission;
    void Dispose() override;
    std::string DescriptionKey() const override { return "revive"; }
    int MissionTypeSorterId() const override { return 8; }
    std::string TrackingId() const override { return "skins_revives"; }
    void StartMonitoring() override;

private:
    void OnReviveSuccess(GameMode mode);
};

} // namespace Corvel
