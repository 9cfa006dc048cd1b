/*
 * Defines the groups of player data that cloud save syncs, and how two copies of each group become
 * one. Constructors register the values under their names, and groups with open-ended keys also
 * collect theirs by prefix from local storage, again after a load and whenever a new key is saved.
 * MergeWith then changes this copy from the other one, by age, by the higher value or by joining
 * the two, depending on what the value means. Where live controllers hold the same data,
 * AfterMerge brings them up to date once the merge is done.
 */
#include "cloudsave/data/ServerDatas.h"

#include "characters/CharactersManager.h"
#include "characters/model/CharacterModel.h"
#include "chests/ChestsController.h"
#include "chests/PowersChestController.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "core/time/TrustedTime.h"
#include "economy/CurrenciesController.h"
#include "engine/data/Numbers.h"
#include "gameplay/match/PlayerDataModel.h"
#include "meta/missions/WeeklyMissionsController.h"
#include "meta/world/WorldSimulationController.h"
#include "online/party/FriendPlayHistory.h"
#include "skins/SkinController.h"
#include "social/player/NakamaPlayerService.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdio>
#include <map>
#include <utility>

namespace Corvel {
namespace {

// These names fill the achievements map in AchievementsServerData's constructor. Its merge takes
// counters only for keys already in that map, so a counter missing from this list does not come
// over from another copy.
constexpr const char* AchievementNames[] = {"AllTimeScore",
                                            "GameScore",
                                            "ConsecutiveDays",
                                            "GamePlayed",
                                            "PlayedSkins",
                                            "UnlockedSkins",
                                            "Kill",
                                            "PacificScore",
                                            "Kingslayer",
                                            "Revive",
                                            "SecondsOutsideZone",
                                            "Multikill",
                                            "PlayerRank",
                                            "GameScoreBattleRoyal",
                                            "KillBattleRoyal",
                                            "Example"};

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix);
}

// The whole text must be a number. "12" gives 12, while "12a" stops at the letter and gives
// nothing, as do an empty text, a leading space or plus sign, and a value too large for 64 bits.
std::optional<std::int64_t> ParseInt64(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Gives null for a null pointer as well as for a group of another type. Each MergeWith here tests
// for that before it reads a field, so a mismatched pair is left unmerged.
template <class T>
const T* As(const BaseServerData* other) {
    return dynamic_cast<const T*>(other);
}

/// For the two read-only views of a text that must never throw.
void LogCountsError(std::string_view message) {
    // The length is passed along because a string_view need not end in a zero byte.
    std::fprintf(stderr, "Error while getting countries count JSON: %.*s\n", static_cast<int>(message.size()),
                 message.data());
}

/// Each key keeps the higher of the two values; one that only they have comes through `add`.
template <class Value, class Add>
void KeepHigher(SyncedMap<Value>& ours, const SyncedMap<Value>& theirs, const Add& add) {
    // Keys that only we have are not visited and stay as they are.
    for (const auto& [key, value] : theirs.Values()) {
        if (Value* mine = ours.Find(key)) {
            mine->Value = std::max(mine->Value, value->Value);
        } else {
            add(key, value->Value);
        }
    }
}

/// The cached cards belong to the chest on screen or to one of this device's stored list, which no other copy
/// carries: while that chest is still to be given, its cards stay, or it would be dealt afresh and its coin cards
/// paid again.
bool IsCachedChestStillToBeGiven() {
    const auto chests = ServiceController::TryGet<ChestsController>();
    const int cachedPrize = VandorStorage::GetInt(PowersChestController::CachedChestPrizeIdKey);
    // Without a chest service the answer is false, and the merge is free to take the other copy's
    // cards.
    return chests && (chests->IsOpen() || chests->IsStored(cachedPrize));
}

} // namespace

PlayerServerData::PlayerServerData() {
    Bind("PlayerName", PlayerName);
}

void PlayerServerData::SaveSyncedValuesToLocalStorage(bool onlyMissingKeys) {
    // Nothing stored and an empty stored name are kept apart, so a first write counts as a change
    // even if the name is empty.
    const auto storedName = [this] {
        return VandorStorage::HasKey(PlayerName.Key()) ? std::optional(VandorStorage::GetString(PlayerName.Key()))
                                                       : std::nullopt;
    };
    // Has to be read before the base call, which may overwrite the stored name. If the name comes
    // out the same, the custom-name flag is left alone.
    const std::optional<std::string> before = storedName();
    BaseServerData::SaveSyncedValuesToLocalStorage(onlyMissingKeys);
    // A reinstall restored from the cloud, or another account's save taken, has no word of its own of the choice.
    if (const std::optional<std::string> after = storedName(); after && after != before) {
        // The flag is worked out from the name itself: it is custom if it is neither a default
        // user name nor a randomly made player name.
        PlayerDataModel::Instance().SetHasCustomName(!PlayerDataModel::IsDefaultUserName(*after) &&
                                                     !NakamaPlayerService::IsRandomPlayerName(*after));
    }
}

void PlayerServerData::MergeWith(const BaseServerData* other, bool) {
    const auto* theirs = As<PlayerServerData>(other);
    if (theirs && IsOlderThan(*theirs)) {
        PlayerName.CopyValueFrom(theirs->PlayerName);
        LastUpdateTime = TrustedTime::Timestamp();
    }
}

CurrencyServerData::CurrencyServerData() {
    Bind("CoinsAmount", CoinsAmount);
    Bind("GemsAmount", GemsAmount);
    Bind("XpAmount", XpAmount);
}

// Coins and gems follow the newer copy, since a balance can rightly go down. XP takes the higher
// number whatever the age. If ours is older with 100 coins and 500 XP, and theirs has 40 coins and
// 300 XP, the result is 40 coins and 500 XP.
void CurrencyServerData::MergeWith(const BaseServerData* other, bool) {
    const auto* theirs = As<CurrencyServerData>(other);
    if (!theirs) {
        return;
    }
    if (IsOlderThan(*theirs)) {
        // A balance text that reads as no number would be read back as nothing: ours is kept in its place.
        for (auto [ours, incoming] :
             {std::pair{&CoinsAmount, &theirs->CoinsAmount}, {&GemsAmount, &theirs->GemsAmount}}) {
            // Coins and gems are checked one by one, so an unreadable coin text does not stop the
            // gems from being taken. An empty text is copied like a number.
            if (incoming->Value.empty() || Numbers::TryParseInt64(incoming->Value)) {
                ours->CopyValueFrom(*incoming);
            }
        }
        LastUpdateTime = TrustedTime::Timestamp();
    }
    // If their XP cannot be read there is nothing to compare, and ours stays.
    const auto theirXp = ParseInt64(theirs->XpAmount.Value);
    if (!theirXp) {
        return;
    }
    const auto ourXp = ParseInt64(XpAmount.Value);
    // An unreadable XP of ours gives way to any readable one of theirs, even a lower one. Equal
    // amounts change nothing.
    if (!ourXp || *ourXp < *theirXp) {
        XpAmount.CopyValueFrom(theirs->XpAmount);
        LastUpdateTime = TrustedTime::Timestamp();
    }
}

void CurrencyServerData::AfterMerge() {
    BaseServerData::AfterMerge();
    // Only currencies whose merged amount differs from the live one are set, so an unchanged
    // balance sends no broadcast.
    for (const auto& [currency, amount] :
         {std::pair{Currency::CO, &CoinsAmount}, {Currency::GE, &GemsAmount}, {Currency::XP, &XpAmount}}) {
        // Read as the currencies read their stored text: what does not parse counts as nothing.
        const std::int64_t stored = Numbers::TryParseInt64(amount->Value).value_or(0);
        // XP is only cached: the XP road takes it up with the next change of XP, once its own record is merged too, so
        // that a step rewarded on the other copy is not rewarded again here.
        if (stored != CurrenciesController::GetCurrency(currency)) {
            CurrenciesController::SetCurrency(currency, stored, /*broadcast=*/currency != Currency::XP);
        }
    }
}

StatisticsServerData::StatisticsServerData() {
    Bind("GameCount", GameCount);
    Bind("StatKills", StatKills);
    Bind("StatDeaths", StatDeaths);
    Bind("StatInstantWins", StatInstantWins);
}

// The copy with more games wins, whatever its age, and all four numbers come from it so that kills
// and deaths belong to the same games. Ours with 10 games and 50 kills against theirs with 12
// games and 30 kills gives 12 and 30. On a tie ours stays.
void StatisticsServerData::MergeWith(const BaseServerData* other, bool) {
    const auto* theirs = As<StatisticsServerData>(other);
    if (!theirs || theirs->GameCount.Value <= GameCount.Value) {
        return;
    }
    GameCount.CopyValueFrom(theirs->GameCount);
    StatKills.CopyValueFrom(theirs->StatKills);
    StatDeaths.CopyValueFrom(theirs->StatDeaths);
    StatInstantWins.CopyValueFrom(theirs->StatInstantWins);
    LastUpdateTime = TrustedTime::Timestamp();
}

SkinsServerData::SkinsServerData() {
    DeclareMapMember("UnlockedSkins", UnlockedSkins);
    DeclareMember("CurrentSkin", CurrentSkin);
    RefreshUnlockedSkins();
    AddSyncedValue(CurrentSkin);
}

// Safe to repeat for a known key: the value is set again but registered only once.
void SkinsServerData::AddUnlockedSkin(const std::string& key) {
    // Asked before Add, because afterwards the key would be found every time and a new skin would
    // never be registered.
    const bool isNew = !UnlockedSkins.Find(key);
    BoolSyncedValue& value = UnlockedSkins.Add(key);
    value.Value = true;
    if (isNew) {
        AddSyncedValue(value);
    }
}

// Unlocked skins have no fixed list; they are found by their key prefix among the saved keys.
// Known keys are skipped.
void SkinsServerData::RefreshUnlockedSkins() {
    for (const std::string& key : VandorStorage::SavedKeys()) {
        if (StartsWith(key, UnlockedPrefix) && !UnlockedSkins.Find(key)) {
            AddUnlockedSkin(key);
        }
    }
}

void SkinsServerData::OnLoaded() {
    BaseServerData::OnLoaded();
    // Picks up skins unlocked in local storage that the loaded data does not list.
    RefreshUnlockedSkins();
}

// Answers whether the key belongs to this group. The base class gets the first say; a key it does
// not take but that has the unlock prefix is a newly unlocked skin, which is added and saved here.
bool SkinsServerData::HandleKeySaved(const std::string& key) {
    if (BaseServerData::HandleKeySaved(key)) {
        return true;
    }
    if (!StartsWith(key, UnlockedPrefix)) {
        return false;
    }
    AddUnlockedSkin(key);
    Save();
    return true;
}

void SkinsServerData::AfterMerge() {
    BaseServerData::AfterMerge();
    // Quietly, as the skins read them at start: an unlock made on the other copy was counted there.
    if (const auto skins = ServiceController::TryGet<SkinController>()) {
        skins->RefreshLockStates();
    }
}

// Unlocks are joined, so a skin unlocked on either copy is unlocked after the merge. Only the skin
// being worn depends on which copy is newer.
void SkinsServerData::MergeWith(const BaseServerData* other, bool) {
    const auto* theirs = As<SkinsServerData>(other);
    if (!theirs) {
        return;
    }
    // Their stored value is not looked at: having the key is what counts as unlocked.
    for (const auto& [key, value] : theirs->UnlockedSkins.Values()) {
        AddUnlockedSkin(key);
    }
    if (IsOlderThan(*theirs)) {
        CurrentSkin.CopyValueFrom(theirs->CurrentSkin);
    }
    LastUpdateTime = TrustedTime::Timestamp();
}

AchievementsServerData::AchievementsServerData() {
    DeclareMapMember("AchievementsProgress", AchievementsProgress);
    DeclareMember("WeeklyMissions", WeeklyMissions);
    for (const char* name : AchievementNames) {
        AddAchievementProgress(name);
    }
    AddSyncedValue(WeeklyMissions);
}

void AchievementsServerData::AddAchievementProgress(const std::string& key) {
    AddSyncedValue(AchievementsProgress.Add(key));
}

// Counters keep the higher value one by one, whichever copy is newer. The weekly missions are a
// single value that is taken whole.
void AchievementsServerData::MergeWith(const BaseServerData* other, bool) {
    const auto* theirs = As<AchievementsServerData>(other);
    if (!theirs) {
        return;
    }
    for (const auto& [key, value] : theirs->AchievementsProgress.Values()) {
        // A counter that this build does not know is not taken: it would have no key of its own.
        IntSyncedValue* ours = AchievementsProgress.Find(key);
        if (ours && ours->Value < value->Value) {
            ours->CopyValueFrom(*value);
            LastUpdateTime = TrustedTime::Timestamp();
        }
    }
    if (IsOlderThan(*theirs)) {
        // Compared before the copy, since afterwards the two would be equal. AfterMerge uses the
        // answer to decide whether the weekly controller must read its week again.
        _tookTheirWeek = WeeklyMissions.Value != theirs->WeeklyMissions.Value;
        WeeklyMissions.CopyValueFrom(theirs->WeeklyMissions);
        LastUpdateTime = TrustedTime::Timestamp();
    }
}

void AchievementsServerData::AfterMerge() {
    BaseServerData::AfterMerge();
    // Reading the flag also resets it, so a later merge that leaves the week alone does not
    // trigger another read.
    if (!std::exchange(_tookTheirWeek, false)) {
        return;
    }
    if (const auto weekly = ServiceController::TryGet<WeeklyMissionsController>()) {
        weekly->ReadMergedWeek();
    }
}

EventsServerData::EventsServerData() {
    Bind("XPRoadCurrentRank", XPRoadCurrentRank);
    Bind("XPRoadCurrentStep", XPRoadCurrentStep);
    Bind("XPRoadFTUEComplete", XPRoadFTUEComplete);
    Bind("XPRoadLastRankUpDateTime", XPRoadLastRankUpDateTime);
    Bind("XPRoadCachedStepOnHomeVisited", XPRoadCachedStepOnHomeVisited);
    Bind("XPRoadCachedXpOnHomeVisited", XPRoadCachedXpOnHomeVisited);
    Bind("XPRoadCachedStepProgressOnHomeVisited", XPRoadCachedStepProgressOnHomeVisited);
    Bind("XPRoadCachedRankOnXPRoadVisited", XPRoadCachedRankOnXPRoadVisited);
    Bind("XPRoadCachedXpOnXPRoadVisited", XPRoadCachedXpOnXPRoadVisited);
    Bind("XPRoadCachedTotalProgressOnXPRoadVisited", XPRoadCachedTotalProgressOnXPRoadVisited);
    DeclareMapMember("XPRoadCompletedSteps", XPRoadCompletedSteps);
    // Completed steps have a key each, so they are gathered by prefix; the rank, step and cached
    // values above have fixed names.
    for (const std::string& key : VandorStorage::SavedKeys()) {
        if (StartsWith(key, StepPrefix)) {
            AddCompletedStep(key, VandorStorage::GetInt(key, 0));
        }
    }
}

// An existing step gets the new value, but only a new one is registered, so calling this again for
// the same key is harmless.
void EventsServerData::AddCompletedStep(const std::string& key, int value) {
    const bool isNew = !XPRoadCompletedSteps.Find(key);
    IntSyncedValue& step = XPRoadCompletedSteps.Add(key);
    step.Value = value;
    if (isNew) {
        AddSyncedValue(step);
    }
}

void EventsServerData::OnLoaded() {
    BaseServerData::OnLoaded();
    for (const std::string& key : VandorStorage::SavedKeys()) {
        // Steps that came with the load are skipped, so storage does not overwrite them; only
        // steps the load did not bring are added.
        if (StartsWith(key, StepPrefix) && !XPRoadCompletedSteps.Find(key)) {
            AddCompletedStep(key, VandorStorage::GetInt(key, 0));
        }
    }
}

bool EventsServerData::HandleKeySaved(const std::string& key) {
    if (BaseServerData::HandleKeySaved(key)) {
        return true;
    }
    if (!StartsWith(key, StepPrefix)) {
        return false;
    }
    // The event carries only the key, so the value is read back from storage.
    AddCompletedStep(key, VandorStorage::GetInt(key, 0));
    Save();
    return true;
}

// Two copies of one account go purely by age. When accounts are joined, the other account's
// completed steps are taken even if it is the older one, and a step both have gets their value.
// Steps that only we have stay in either case.
void EventsServerData::MergeWith(const BaseServerData* other, bool isMergeAccounts) {
    const auto* theirs = As<EventsServerData>(other);
    if (!theirs) {
        return;
    }
    if (isMergeAccounts) {
        for (const auto& [key, value] : theirs->XPRoadCompletedSteps.Values()) {
            AddCompletedStep(key, value->Value);
        }
    }
    if (!IsOlderThan(*theirs)) {
        return;
    }
    // Rank, step and the cached figures move together, so the road never shows a rank from one
    // copy with the progress of the other.
    XPRoadCurrentRank.CopyValueFrom(theirs->XPRoadCurrentRank);
    XPRoadCurrentStep.CopyValueFrom(theirs->XPRoadCurrentStep);
    XPRoadFTUEComplete.CopyValueFrom(theirs->XPRoadFTUEComplete);
    XPRoadLastRankUpDateTime.CopyValueFrom(theirs->XPRoadLastRankUpDateTime);
    XPRoadCachedStepOnHomeVisited.CopyValueFrom(theirs->XPRoadCachedStepOnHomeVisited);
    XPRoadCachedXpOnHomeVisited.CopyValueFrom(theirs->XPRoadCachedXpOnHomeVisited);
    XPRoadCachedStepProgressOnHomeVisited.CopyValueFrom(theirs->XPRoadCachedStepProgressOnHomeVisited);
    XPRoadCachedRankOnXPRoadVisited.CopyValueFrom(theirs->XPRoadCachedRankOnXPRoadVisited);
    XPRoadCachedXpOnXPRoadVisited.CopyValueFrom(theirs->XPRoadCachedXpOnXPRoadVisited);
    XPRoadCachedTotalProgressOnXPRoadVisited.CopyValueFrom(theirs->XPRoadCachedTotalProgressOnXPRoadVisited);
    for (const auto& [key, value] : theirs->XPRoadCompletedSteps.Values()) {
        AddCompletedStep(key, value->Value);
    }
    LastUpdateTime = TrustedTime::Timestamp();
}

WorldServerData::WorldServerData() {
    Bind("WorldState", WorldState);
    Bind("CurrentCountryProgressInt", CurrentCountryProgressInt);
    Bind("QuestIndex", QuestIndex);
    Bind("TotalCountriesConqueredCount", TotalCountriesConqueredCount);
    Bind("CurrentCountryGamesStarted", CurrentCountryGamesStarted);
    Bind("WorldCompletedCount", WorldCompletedCount);
    Bind("IsInWorldCompletedMode", IsInWorldCompletedMode);
    Bind("IsOverrideFillingCountryActive", IsOverrideFillingCountryActive);
    Bind("WorldDominationProgress", WorldDominationProgress);
    Bind("CurrentCountryCode", CurrentCountryCode);
    Bind("LastFillingCountryCode", LastFillingCountryCode);
    Bind("OverrideFillingCountryTarget", OverrideFillingCountryTarget);
    Bind("LastClaimDate", LastClaimDate);
}

// The world is taken whole or not at all. Its state text, counters and country codes describe one
// situation, and mixing two copies could point at a country that the state does not match.
void WorldServerData::MergeWith(const BaseServerData* other, bool) {
    const auto* theirs = As<WorldServerData>(other);
    if (!theirs || !IsOlderThan(*theirs)) {
        return;
    }
    WorldState.CopyValueFrom(theirs->WorldState);
    CurrentCountryProgressInt.CopyValueFrom(theirs->CurrentCountryProgressInt);
    QuestIndex.CopyValueFrom(theirs->QuestIndex);
    TotalCountriesConqueredCount.CopyValueFrom(theirs->TotalCountriesConqueredCount);
    CurrentCountryGamesStarted.CopyValueFrom(theirs->CurrentCountryGamesStarted);
    WorldCompletedCount.CopyValueFrom(theirs->WorldCompletedCount);
    IsInWorldCompletedMode.CopyValueFrom(theirs->IsInWorldCompletedMode);
    IsOverrideFillingCountryActive.CopyValueFrom(theirs->IsOverrideFillingCountryActive);
    WorldDominationProgress.CopyValueFrom(theirs->WorldDominationProgress);
    CurrentCountryCode.CopyValueFrom(theirs->CurrentCountryCode);
    LastFillingCountryCode.CopyValueFrom(theirs->LastFillingCountryCode);
    OverrideFillingCountryTarget.CopyValueFrom(theirs->OverrideFillingCountryTarget);
    LastClaimDate.CopyValueFrom(theirs->LastClaimDate);
    LastUpdateTime = TrustedTime::Timestamp();
}

void WorldServerData::AfterMerge() {
    BaseServerData::AfterMerge();
    if (const auto world = ServiceController::TryGet<WorldSimulationController>()) {
        // The controller has its own view of the world, so it loads again to show what the merge
        // brought.
        world->Load();
    }
}

// Nothing means the count is unknown: no state, no such array, or text that is not valid JSON.
// Zero means the array is there but empty. For example, {"localPlayer":{"countries":["FR","ES"]}}
// gives 2.
std::optional<int> WorldServerData::GetCountriesCount() const {
    if (WorldState.Value.empty()) {
        return std::nullopt;
    }
    try {
        const Json state = Json::Parse(WorldState.Value);
        const Json* player = state.Find("localPlayer");
        const Json* countries = player ? player->Find("countries") : nullptr;
        if (!countries || !countries->IsArray()) {
            return std::nullopt;
        }
        return static_cast<int>(countries->Size());
    } catch (const JsonError& error) {
        LogCountsError(error.what());
        return std::nullopt;
    }
}

JourneyServerData::JourneyServerData() {
    Bind("JourneyState", JourneyState);
}

void JourneyServerData::MergeWith(const BaseServerData* other, bool) {
    const auto* theirs = As<JourneyServerData>(other);
    if (theirs && IsOlderThan(*theirs)) {
        JourneyState.CopyValueFrom(theirs->JourneyState);
        LastUpdateTime = TrustedTime::Timestamp();
    }
}

// Unlike GetCountriesCount, this has no separate answer for unknown: empty, broken or non-object
// text gives false and 0. For example, {"inJourney":true,"playerCountries":["FR","ES","IT"]} gives
// true and 3.
std::pair<bool, int> JourneyServerData::GetJourneyEnabledAndCountriesCount() const {
    if (JourneyState.Value.empty()) {
        return {false, 0};
    }
    try {
        const Json journey = Json::Parse(JourneyState.Value);
        // Valid JSON may still be a list or a plain number, so this is checked before fields are
        // looked up by name.
        if (!journey.IsObject()) {
            return {false, 0};
        }
        const Json& inJourney = journey["inJourney"];
        const Json& countries = journey["playerCountries"];
        // Each field is judged on its own: an "inJourney" of 1 is no boolean and counts as false,
        // while the countries are still counted.
        return {inJourney.IsBool() && inJourney.AsBool(), countries.IsArray() ? static_cast<int>(countries.Size()) : 0};
    } catch (const JsonError& error) {
        LogCountsError(error.what());
        return {false, 0};
    }
}

CharactersServerData::CharactersServerData() {
    DeclareMapMember("Levels", Levels);
    DeclareMapMember("CardCounts", CardCounts);
    DeclareMember("SelectedCharacter", SelectedCharacter);
    DeclareMember("DiscoveredPowers", DiscoveredPowers);
    DeclareMember("NewCharChestsOpened", NewCharChestsOpened);
    DeclareMember("CachedChestJson", CachedChestJson);
    DeclareMember("TutorialAlreadySeenFlag", TutorialAlreadySeenFlag);
    DeclareMapMember("FloatLevels", FloatLevels);
    // Levels, float levels and card counts have a key per entry, so these three maps are filled
    // from whatever storage holds. The other values have fixed names and are registered below.
    for (const std::string& key : VandorStorage::SavedKeys()) {
        TryAddFromStorage(key);
    }
    AddSyncedValue(SelectedCharacter);
    AddSyncedValue(DiscoveredPowers);
    AddSyncedValue(NewCharChestsOpened);
    AddSyncedValue(CachedChestJson);
    AddSyncedValue(TutorialAlreadySeenFlag);
}

// Sorts a key into one of three maps by its prefix, the first match winning, and reads its value
// from storage. False means the key belongs to none of them.
bool CharactersServerData::TryAddFromStorage(const std::string& key) {
    if (StartsWith(key, LevelPrefix)) {
        AddLegacyLevelFromStorage(key);
    } else if (StartsWith(key, FloatLevelPrefix)) {
        AddFloatLevelFromStorage(key);
    } else if (StartsWith(key, CardCountPrefix)) {
        AddCardCountFromStorage(key);
    } else {
        return false;
    }
    return true;
}

// Registers the value on each call, without the check for a known key that AddCompletedStep has.
// Callers must therefore bring only keys that are not held yet; the same goes for AddFloatLevel
// and AddCardCount.
void CharactersServerData::AddLegacyLevel(const std::string& key, int value) {
    IntSyncedValue& level = Levels.Add(key);
    level.Value = value;
    AddSyncedValue(level);
}

void CharactersServerData::AddFloatLevel(const std::string& key, float value) {
    FloatSyncedValue& level = FloatLevels.Add(key);
    level.Value = value;
    AddSyncedValue(level);
}

void CharactersServerData::AddCardCount(const std::string& key, int value) {
    IntSyncedValue& count = CardCounts.Add(key);
    count.Value = value;
    AddSyncedValue(count);
}

void CharactersServerData::AddLegacyLevelFromStorage(const std::string& key) {
    AddLegacyLevel(key, VandorStorage::GetInt(key, 0));
}

void CharactersServerData::AddFloatLevelFromStorage(const std::string& key) {
    AddFloatLevel(key, VandorStorage::GetFloat(key, 0.f));
}

void CharactersServerData::AddCardCountFromStorage(const std::string& key) {
    AddCardCount(key, VandorStorage::GetInt(key, 0));
}

void CharactersServerData::OnLoaded() {
    BaseServerData::OnLoaded();
    for (const std::string& key : VandorStorage::SavedKeys()) {
        // Keeps loaded values from being overwritten by storage, and keeps the same key from being
        // registered twice.
        if (!HasSyncedValue(key)) {
            TryAddFromStorage(key);
        }
    }
}

bool CharactersServerData::HandleKeySaved(const std::string& key) {
    if (BaseServerData::HandleKeySaved(key)) {
        return true;
    }
    // The base class has already turned the key down, so a matching prefix here means a new entry,
    // which is added and then saved.
    if (!TryAddFromStorage(key)) {
        return false;
    }
    Save();
    return true;
}

// Each kind of value has its own rule: levels and one-way marks keep the higher value, while card
// counts, the selected character and the cached chest follow the newer copy.
void CharactersServerData::MergeWith(const BaseServerData* other, bool) {
    const auto* theirs = As<CharactersServerData>(other);
    if (!theirs) {
        return;
    }
    // Decided once at the start, so that all the choices by age below agree with each other.
    const bool isTheirsNewer = IsOlderThan(*theirs);
    KeepHigher(Levels, theirs->Levels, [this](const std::string& key, int level) { AddLegacyLevel(key, level); });
    KeepHigher(FloatLevels, theirs->FloatLevels,
               [this](const std::string& key, float level) { AddFloatLevel(key, level); });
    // Unlike levels, a card count may go down: with 5 of ours and 2 in a newer copy, the result is
    // 2. If theirs is older, ours stays at 5. A count that only they have is added whatever the
    // age.
    for (const auto& [key, value] : theirs->CardCounts.Values()) {
        if (IntSyncedValue* ours = CardCounts.Find(key)) {
            if (isTheirsNewer) {
                ours->CopyValueFrom(*value);
            }
        } else {
            AddCardCount(key, value->Value);
        }
    }
    // These three only move up: what was discovered, opened or seen on either copy stays so.
    DiscoveredPowers.Value = std::max(DiscoveredPowers.Value, theirs->DiscoveredPowers.Value);
    NewCharChestsOpened.Value = std::max(NewCharChestsOpened.Value, theirs->NewCharChestsOpened.Value);
    TutorialAlreadySeenFlag.Value = std::max(TutorialAlreadySeenFlag.Value, theirs->TutorialAlreadySeenFlag.Value);
    if (isTheirsNewer) {
        SelectedCharacter.CopyValueFrom(theirs->SelectedCharacter);
        if (!IsCachedChestStillToBeGiven()) {
            CachedChestJson.CopyValueFrom(theirs->CachedChestJson);
        }
    }
    LastUpdateTime = TrustedTime::Timestamp();
}

void CharactersServerData::AfterMerge() {
    BaseServerData::AfterMerge();
    const auto characters = ServiceController::TryGet<CharactersManager>();
    // Before the characters are set up there are no models to refresh.
    if (!characters || !characters->IsInitialized()) {
        return;
    }
    // The powers configuration is made ready before the ranks below are updated. A stored 0, or no
    // stored value, skips it.
    if (VandorStorage::GetInt(DiscoveredPowers.Key()) != 0) {
        characters->EnsurePowersConfigurationLoaded();
    }
    for (const Handle<CharacterModel>& character : characters->GetAllCharacters()) {
        character->UpdateRanks();
    }
}

RedeemableCodesServerData::RedeemableCodesServerData() {
    Bind("UsedCodes", UsedCodes);
}

// The used codes are one value taken whole from the newer copy; the two lists are not joined.
void RedeemableCodesServerData::MergeWith(const BaseServerData* other, bool) {
    const auto* theirs = As<RedeemableCodesServerData>(other);
    if (!theirs) {
        return;
    }
    if (IsOlderThan(*theirs)) {
        UsedCodes.CopyValueFrom(theirs->UsedCodes);
    }
    LastUpdateTime = TrustedTime::Timestamp();
}

MultiplayerServerData::MultiplayerServerData() {
    Bind("GamesPlayedWithFriends", GamesPlayedWithFriends);
}

// Counts are joined friend by friend, keeping the higher one. They are not added up, because both
// copies may have counted the same games. Ours {"A":3,"B":1} with theirs {"A":2,"C":4} gives A 3,
// B 1 and C 4.
void MultiplayerServerData::MergeWith(const BaseServerData* other, bool) {
    const auto* theirs = As<MultiplayerServerData>(other);
    if (!theirs) {
        return;
    }
    std::map<std::string, int> merged = FriendPlayHistory::Deserialize(GamesPlayedWithFriends.Value);
    for (const auto& [friendId, games] : FriendPlayHistory::Deserialize(theirs->GamesPlayedWithFriends.Value)) {
        // A friend we do not have yet starts at 0 here, so their count is the one that stays.
        int& ours = merged[friendId];
        ours = std::max(ours, games);
    }
    Json json = Json::MakeObject();
    for (const auto& [friendId, games] : merged) {
        json.Set(friendId, games);
    }
    // The text is written anew from the joined map, in a form that FriendPlayHistory::Deserialize
    // must be able to read at the next merge.
    GamesPlayedWithFriends.Value = json.Dump();
    LastUpdateTime = TrustedTime::Timestamp();
}

WorldLeagueServerData::WorldLeagueServerData() {
    Bind("Crowns", Crowns);
    Bind("IntroSeen", IntroSeen);
}

// Age plays no part: an intro seen on either copy counts as seen, and the higher number of crowns
// stays.
void WorldLeagueServerData::MergeWith(const BaseServerData* other, bool) {
    const auto* theirs = As<WorldLeagueServerData>(other);
    if (!theirs) {
        return;
    }
    IntroSeen.Value = IntroSeen.Value || theirs->IntroSeen.Value;
    Crowns.Value = std::max(Crowns.Value, theirs->Crowns.Value);
}

MissionsV2ServerData::MissionsV2ServerData() {
    Bind("AchievementsProgress", AchievementsProgress);
}

// Here the progress is one value, taken whole from the newer copy, unlike the map of the same name
// in AchievementsServerData, which is merged counter by counter.
void MissionsV2ServerData::MergeWith(const BaseServerData* other, bool) {
    const auto* theirs = As<MissionsV2ServerData>(other);
    if (theirs && IsOlderThan(*theirs)) {
        AchievementsProgress.CopyValueFrom(theirs->AchievementsProgress);
        LastUpdateTime = TrustedTime::Timestamp();
    }
}

} // namespace Corvel
