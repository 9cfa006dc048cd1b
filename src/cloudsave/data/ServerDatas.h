#pragma once

#include "cloudsave/BaseServerData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace Corvel {

// The records of the cloud save, in the order they are registered. Their class names name their files and backend
// objects.

class PlayerServerData final : public ServerData<PlayerServerData> {
public:
    static constexpr std::string_view Name = "PlayerServerData";
    static constexpr std::string_view Namespace = "Corvel.DataSaving.Data";
    PlayerServerData();
    void MergeWith(const BaseServerData* other, bool isMergeAccounts) override;
    /// The record carries the name and not whether the player chose it: a name that it brings into the store counts as
    /// chosen unless it is some language's word for a player without one, or one made up for such a player.
    void SaveSyncedValuesToLocalStorage(bool onlyMissingKeys) override;

    StringSyncedValue PlayerName{"Quorvin_PlayerProfile_PLAYER_PREFS_PLAYER_NAME"};
};

/// Coins and gems follow the newer copy; XP only ever rises.
class CurrencyServerData final : public ServerData<CurrencyServerData> {
public:
    static constexpr std::string_view Name = "CurrencyServerData";
    static constexpr std::string_view Namespace = "Corvel.DataSaving.Data";
    CurrencyServerData();
    void MergeWith(const BaseServerData* other, bool isMergeAccounts) override;
    /// The balances are written behind the currencies' cache: it is brought to them, and a change of coins or gems
    /// is raised.
    void AfterMerge() override;

    StringSyncedValue CoinsAmount{"Currency.CO"};
    StringSyncedValue GemsAmount{"Currency.GE"};
    StringSyncedValue XpAmount{"Currency.XP"};
};

/// The copy with more games played wins whole.
class StatisticsServerData final : public ServerData<StatisticsServerData> {
public:
    static constexpr std::string_view Name = "StatisticsServerData";
    static constexpr std::string_view Namespace = "Corvel.DataSaving.Data";
    StatisticsServerData();
    void MergeWith(const BaseServerData* other, bool isMergeAccounts) override;

    IntSyncedValue GameCount{"QuorvinTallix_GameCount"};
    IntSyncedValue StatKills{"Quorvin_Statistics_TotalKills"};
    IntSyncedValue StatDeaths{"Quorvin_Statistics_TotalDeaths"};
    IntSyncedValue StatInstantWins{"Quorvin_Statistics_InstantWins"};
};

/// A skin unlocked on either side stays unlocked.
class SkinsServerData final : public ServerData<SkinsServerData> {
public:
    static constexpr std::string_view Name = "SkinsServerData";
    static constexpr std::string_view Namespace = "Corvel.DataSaving.Data";
    static constexpr std::string_view UnlockedPrefix = "UNLOCKED_SKIN_";
    SkinsServerData();
    void MergeWith(const BaseServerData* other, bool isMergeAccounts) override;
    /// The unlocks are written behind the skins, which keep whether each is locked: they read them again.
    void AfterMerge() override;
    void OnLoaded() override;
    bool HandleKeySaved(const std::string& key) override;

    void AddUnlockedSkin(const std::string& key);
    void RefreshUnlockedSkins();

    SyncedMap<BoolSyncedValue> UnlockedSkins;
    StringSyncedValue CurrentSkin{"CURRENT_SKIN"};
};

/// Each counter keeps the higher of the two; the weekly missions follow the newer copy.
class AchievementsServerData final : public ServerData<AchievementsServerData> {
public:
    static constexpr std::string_view Name = "AchievementsServerData";
    static constexpr std::string_view Namespace = "Corvel.DataSaving.Data";
    AchievementsServerData();
    void MergeWith(const BaseServerData* other, bool isMergeAccounts) override;
    /// A week taken from the other copy is written behind the weekly missions, which keep the week they read: they
    /// read it again.
    void AfterMerge() override;

    void AddAchievementProgress(const std::string& key);

    SyncedMap<IntSyncedValue> AchievementsProgress;
    StringSyncedValue WeeklyMissions{"WeeklyMissions"};

private:
    bool _tookTheirWeek = false;
};

/// The XP road.
class EventsServerData final : public ServerData<EventsServerData> {
public:
    static constexpr std::string_view Name = "EventsServerData";
    static constexpr std::string_view Namespace = "Corvel.DataSaving.Data";
    static constexpr std::string_view StepPrefix = "XPRoadStepData_";
    EventsServerData();
    void MergeWith(const BaseServerData* other, bool isMergeAccounts) override;
    /// Also takes the steps completed since the record was made, as before a sign-in, when nothing listened.
    void OnLoaded() override;
    bool HandleKeySaved(const std::string& key) override;

    void AddCompletedStep(const std::string& key, int value);

    StringSyncedValue XPRoadCurrentRank{"Corvel.XPRoad.CurrentRank"};
    IntSyncedValue XPRoadCurrentStep{"Corvel.XPRoad.CurrentStep"};
    IntSyncedValue XPRoadFTUEComplete{"Corvel.XPRoad.FTUEComplete"};
    StringSyncedValue XPRoadLastRankUpDateTime{"Corvel.XPRoad.LastRankUpDateTime"};
    IntSyncedValue XPRoadCachedStepOnHomeVisited{"Corvel.XPRoad.CachecdStep_OnHomeVisited"};
    IntSyncedValue XPRoadCachedXpOnHomeVisited{"Corvel.XPRoad.CachedXp_OnHomeVisited"};
    FloatSyncedValue XPRoadCachedStepProgressOnHomeVisited{"Corvel.XPRoad.CachedStepProgress_OnHomeVisited"};
    StringSyncedValue XPRoadCachedRankOnXPRoadVisited{"Corvel.XPRoad.CachedRank_OnXPRoadVisited"};
    IntSyncedValue XPRoadCachedXpOnXPRoadVisited{"Corvel.XPRoad.CachedXp_OnXPRoadVisited"};
    FloatSyncedValue XPRoadCachedTotalProgressOnXPRoadVisited{"Corvel.XPRoad.CachedTotalProgress_OnXPRoadVisited"};
    SyncedMap<IntSyncedValue> XPRoadCompletedSteps;
};

/// The world map, which follows the newer copy.
class WorldServerData final : public ServerData<WorldServerData> {
public:
    static constexpr std::string_view Name = "WorldServerData";
    static constexpr std::string_view Namespace = "Corvel.DataSaving.Data";
    WorldServerData();
    void MergeWith(const BaseServerData* other, bool isMergeAccounts) override;
    /// The world state is written behind the simulation, which keeps the player's countries: it reads them again.
    void AfterMerge() override;

    /// The local player's countries in the world state; nothing when it does not say.
    std::optional<int> GetCountriesCount() const;

    StringSyncedValue WorldState{"WorldStateModel"};
    IntSyncedValue CurrentCountryProgressInt{"Quorvin_WorldV3_CurrentCountryProgressInt"};
    IntSyncedValue QuestIndex{"Quorvin_WorldV3_QuestIndex"};
    IntSyncedValue TotalCountriesConqueredCount{"Quorvin_WorldV3_TotalCountriesConqueredCount"};
    IntSyncedValue CurrentCountryGamesStarted{"Quorvin_WorldV3_CurrentCountryGamesStarted"};
    IntSyncedValue WorldCompletedCount{"Quorvin_WorldV3_WorldCompletedCount"};
    BoolSyncedValue IsInWorldCompletedMode{"Quorvin_WorldV3_HasUserCompletedWorld"};
    BoolSyncedValue IsOverrideFillingCountryActive{"Quorvin_WorldV3_OverrideFillingCountryActive"};
    FloatSyncedValue WorldDominationProgress{"Quorvin_WorldV3_WorldDominationProgress"};
    StringSyncedValue CurrentCountryCode{"Quorvin_WorldV3_CurrentCountryCode"};
    StringSyncedValue LastFillingCountryCode{"Quorvin_WorldV3_LastFillingCountryCode"};
    StringSyncedValue OverrideFillingCountryTarget{"Quorvin_WorldV3_OverrideFillingCountryTarget"};
    LongSyncedValue LastClaimDate{"Quorvin_WorldV3_LastClaimDate"};
};

class JourneyServerData final : public ServerData<JourneyServerData> {
public:
    static constexpr std::string_view Name = "JourneyServerData";
    static constexpr std::string_view Namespace = "Corvel.DataSaving.Data";
    JourneyServerData();
    void MergeWith(const BaseServerData* other, bool isMergeAccounts) override;

    /// Whether the player is on a journey, and with how many countries; (false, 0) when the text does not say.
    std::pair<bool, int> GetJourneyEnabledAndCountriesCount() const;

    StringSyncedValue JourneyState{"JourneyDataModel"};
};

/// Levels only ever rise; cards follow the newer copy.
class CharactersServerData final : public ServerData<CharactersServerData> {
public:
    static constexpr std::string_view Name = "CharactersServerData";
    static constexpr std::string_view Namespace = "Corvel.DataSaving.Data";
    static constexpr std::string_view LevelPrefix = "CharactersDataModel.CharacterLevel_";
    static constexpr std::string_view FloatLevelPrefix = "CharactersDataModel.CharacterFloatLevel_";
    static constexpr std::string_view CardCountPrefix = "CharactersDataModel.CharacterCardCount_";
    CharactersServerData();
    void MergeWith(const BaseServerData* other, bool isMergeAccounts) override;
    /// The levels are written behind the heroes, whose powers keep the rank of the level they had: they are ranked
    /// again.
    void AfterMerge() override;
    /// Also takes the levels and cards first stored since the record was made, as before a sign-in, when nothing
    /// listened.
    void OnLoaded() override;
    bool HandleKeySaved(const std::string& key) override;

    void AddLegacyLevel(const std::string& key, int value);
    void AddFloatLevel(const std::string& key, float value);
    void AddCardCount(const std::string& key, int value);
    void AddLegacyLevelFromStorage(const std::string& key);
    void AddFloatLevelFromStorage(const std::string& key);
    void AddCardCountFromStorage(const std::string& key);

    SyncedMap<IntSyncedValue> Levels;
    SyncedMap<IntSyncedValue> CardCounts;
    StringSyncedValue SelectedCharacter{"CharactersDataModel.SelectedCharacterId"};
    IntSyncedValue DiscoveredPowers{"CharactersDataModel.DiscoveredPowersId"};
    IntSyncedValue NewCharChestsOpened{"PowersChestController.NewCharChestsOpened"};
    StringSyncedValue CachedChestJson{"PowersChestController.CachedChestJson"};
    IntSyncedValue TutorialAlreadySeenFlag{"cp_tuto_screen"};
    SyncedMap<FloatSyncedValue> FloatLevels;

private:
    /// False for a key with none of the three prefixes.
    bool TryAddFromStorage(const std::string& key);
};

class RedeemableCodesServerData final : public ServerData<RedeemableCodesServerData> {
public:
    static constexpr std::string_view Name = "RedeemableCodesServerData";
    static constexpr std::string_view Namespace = "Corvel.DataSaving.Data";
    RedeemableCodesServerData();
    void MergeWith(const BaseServerData* other, bool isMergeAccounts) override;

    StringSyncedValue UsedCodes{"rdm_ued"};
};

/// Games played with each friend: the higher count of the two.
class MultiplayerServerData final : public ServerData<MultiplayerServerData> {
public:
    static constexpr std::string_view Name = "MultiplayerServerData";
    static constexpr std::string_view Namespace = "Corvel.DataSaving.Data";
    MultiplayerServerData();
    void MergeWith(const BaseServerData* other, bool isMergeAccounts) override;

    StringSyncedValue GamesPlayedWithFriends{"GamesPlayedWithFriends"};
};

class WorldLeagueServerData final : public ServerData<WorldLeagueServerData> {
public:
    static constexpr std::string_view Name = "WorldLeagueServerData";
    static constexpr std::string_view Namespace = "Corvel.DataSaving.Data";
    WorldLeagueServerData();
    void MergeWith(const BaseServerData* other, bool isMergeAccounts) override;

    IntSyncedValue Crowns{"Quorvin_WorldLeague_wl_crowns"};
    BoolSyncedValue IntroSeen{"wl_revealed"};
};

class MissionsV2ServerData final : public ServerData<MissionsV2ServerData> {
public:
    static constexpr std::string_view Name = "MissionsV2ServerData";
    static constexpr std::string_view Namespace = "Corvel.DataSaving.Data";
    MissionsV2ServerData();
    void MergeWith(const BaseServerData* other, bool isMergeAccounts) override;

    StringSyncedValue AchievementsProgress{"mv2_ach_prg"};
};

} // namespace Corvel
