/*
 * Swaps the player's save between test progressions and back, and checks the storage keys that
 * result. A tool is built from delegates, one per domain of the save, each with schemas that list
 * property texts for a state. Applying a test state first backs up the real values, then writes
 * the schema; applying DefaultProgress writes the backup back and empties it. The current state
 * and the backup are themselves kept in static or stored form, outside the tool instance. The last
 * two tests check the shipped configuration rather than the tool.
 */
#include "core/storage/VandorStorage.h"
#include "engine/data/Enum.h"
#include "engine/data/Json.h"
#include "engine/data/JsonSerializer.h"
#include "engine/data/Preferences.h"
#include "qa/savestate/SaveStateController.h"
#include "qa/savestate/SaveStateDelegates.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

namespace Corvel {
namespace {

using SaveStateTest = EngineTest;
using Ids = SaveStateIds;

// Properties stay a list in the given order, so a test can also name the same property twice.
SaveStateSchema Schema(Ids id, std::vector<SaveStatePropertyEntry> properties) {
    return {.stateId = id, .properties = std::move(properties)};
}

/// A tool over the given domains, enabled and initialised.
Ref<SaveStateController> MakeTool(std::vector<SaveStateDelegateAssetData> delegates) {
    SaveStateController::SetSaveStateEnabled(true);
    auto tool = MakeRef<SaveStateController>(SaveStateDelegateProvider({.Delegates = std::move(delegates)}));
    // Values already in the save are picked up from here on, so tests that depend on existing keys
    // store them before calling MakeTool.
    tool->Initialize();
    return tool;
}

TEST_F(SaveStateTest, EachValueReadsAndWritesItsOwnTextForm) {
    // Written is the text handed to the value and Read is the text expected back, which differs
    // where the input is normalised or rejected.
    struct Case {
        std::unique_ptr<ISaveStateValue> Value;
        std::string Written;
        std::string Read;
    };
    // Numbers are parsed whole or not at all: "4.5" as an int gives 0 rather than 4, and "1e3" as
    // a long gives 0 rather than 1000. A bool ignores case and outer spaces, but anything else
    // such as "yes" reads as false.
    Case cases[] = {
        {std::make_unique<IntSaveStateValue>("i"), "42", "42"},
        {std::make_unique<IntSaveStateValue>("i2"), "4.5", "0"},
        {std::make_unique<FloatSaveStateValue>("f"), "0.5", "0.5"},
        {std::make_unique<BoolSaveStateValue>("b"), " True ", "true"},
        {std::make_unique<BoolSaveStateValue>("b2"), "yes", "false"},
        {std::make_unique<LongSaveStateValue>("l"), " 42", "42"},
        {std::make_unique<LongSaveStateValue>("l2"), "1e3", "0"},
        {std::make_unique<StringSaveStateValue>("s"), "", ""},
        {std::make_unique<IntPreferencesSaveStateValue>("p"), "7", "7"},
    };
    for (Case& test : cases) {
        test.Value->Reset();
        test.Value->SaveToLocalStorage(test.Written);
        EXPECT_EQ(test.Value->LoadFromLocalStorage(), test.Read) << test.Value->Key() << " <- " << test.Written;
    }
    EXPECT_TRUE(VandorStorage::HasKey("s")) << "an empty text is still stored";
    // The stored form differs from the text form: a bool is kept as the integer 1, and a long as a
    // string with the leading space gone.
    EXPECT_EQ(VandorStorage::GetInt("b"), 1);
    EXPECT_EQ(VandorStorage::GetString("l"), "42");
    EXPECT_FALSE(VandorStorage::SavedKeys().contains("p")) << "the session count stays out of the save's index";
    // This value lives in Preferences under the same key instead of in VandorStorage.
    EXPECT_EQ(Preferences::GetInt("p"), 7);
}

TEST_F(SaveStateTest, PrefixDictionariesTrackWhatTheSaveHoldsAndWhatItGains) {
    VandorStorage::SetInt("rsm_hat", 3);
    // This key also starts with "rsm_", yet it belongs to a longer prefix and must not show up
    // among the rare skin progress.
    VandorStorage::SetInt("rsm_latest_day_hat", 9);
    VandorStorage::SetInt("UNLOCKED_SKIN_CUBE", 1);
    VandorStorage::SetInt("UNLOCKED_SKIN_FROG", 1);
    VandorStorage::SetInt("UNLOCKED_SKIN_BEE", 1);
    const Ref<SaveStateController> tool = MakeTool({
        {.DelegateId = "AchievementsSaveStateDelegate"},
        {.DelegateId = "SkinsSaveStateDelegate",
         .Schemas = {Schema(Ids::EarlyProgression, {{"UnlockedSkins", R"({"UNLOCKED_SKIN_CUBE":"true",
                                                                           "UNLOCKED_SKIN_PQ":"false"})"}})}},
    });
    // Stored after the tool was initialised, so it appears below only if keys gained later are
    // tracked as well.
    VandorStorage::SetInt("rsm_boots", 1);

    const auto achievements = tool->Provider().Delegates[0]->BuildCurrentSaveState();
    ASSERT_TRUE(achievements);
    EXPECT_EQ((*achievements)[0].first, "RareSkinProgress");
    // Keys come out sorted and the integers as text, which makes the result independent of the
    // order of writing.
    EXPECT_EQ((*achievements)[0].second, R"({"rsm_boots":"1","rsm_hat":"3"})");
    EXPECT_EQ((*achievements)[1].second, "{}") << "never filled from the save";

    // The dictionary in the schema replaces the whole set: CUBE stays at 1, PQ is added as 0, and
    // FROG and BEE are deleted because it does not name them.
    tool->ApplySaveState(Ids::EarlyProgression);
    EXPECT_EQ(VandorStorage::GetInt("UNLOCKED_SKIN_CUBE"), 1);
    EXPECT_TRUE(VandorStorage::HasKey("UNLOCKED_SKIN_PQ"));
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(VandorStorage::GetInt("UNLOCKED_SKIN_PQ", -1), 0);
    EXPECT_FALSE(VandorStorage::HasKey("UNLOCKED_SKIN_FROG"));
    EXPECT_FALSE(VandorStorage::HasKey("UNLOCKED_SKIN_BEE"));
}

TEST_F(SaveStateTest, TheFirstBackupSurvivesALaterTestStateAndComesBackWhole) {
    VandorStorage::SetString("Currency.CO", "777");
    VandorStorage::SetString("Currency.GE", "5");
    // "NoSuchDelegate" matches no known domain; the tool has to work with such an entry in its
    // list.
    const Ref<SaveStateController> tool = MakeTool({
        {.DelegateId = "CurrencySaveStateDelegate",
         .Schemas = {Schema(Ids::EarlyProgression, {{"CoinsAmount", "12000"}}),
                     Schema(Ids::MediumProgression, {{"CoinsAmount", "35000"}, {"GemsAmount", "150"}})}},
        {.DelegateId = "NoSuchDelegate"},
    });

    // Leaving the default progress takes the backup, here 777 coins and 5 gems.
    tool->ApplySaveState(Ids::EarlyProgression);
    EXPECT_EQ(VandorStorage::GetString("Currency.CO"), "12000");
    EXPECT_EQ(VandorStorage::GetString("Currency.GE"), "5") << "what a schema does not name stays";
    // Going from one test state to another must not take a new backup, or 12000 coins would
    // replace the player's own 777.
    tool->ApplySaveState(Ids::MediumProgression);
    EXPECT_EQ(VandorStorage::GetString("Currency.GE"), "150");
    EXPECT_EQ(SaveStateController::CurrentSaveState(), Ids::MediumProgression);

    // Gems return to 5 as well, although only the second state changed them, because the backup
    // covers the domain's values and not just those of one schema.
    tool->ApplySaveState(Ids::DefaultProgress);
    EXPECT_EQ(VandorStorage::GetString("Currency.CO"), "777");
    EXPECT_EQ(VandorStorage::GetString("Currency.GE"), "5");
    // "{}" is the form of an empty backup, which stands for nothing left to restore.
    EXPECT_EQ(VandorStorage::GetString(SaveStateController::DefaultProgressionKey), "{}");
    EXPECT_EQ(SaveStateController::CurrentSaveState(), Ids::DefaultProgress);
}

TEST_F(SaveStateTest, AFailingDomainIsLoggedAndTheOthersStillSwap) {
    // Two domains are set up to fail: "[1, 2]" is valid JSON but no dictionary, and the second
    // schema names CoinsAmount twice. The third is sound and comes last, so it is reached only if
    // the failures are contained.
    const Ref<SaveStateController> tool = MakeTool({
        {.DelegateId = "SkinsSaveStateDelegate",
         .Schemas = {Schema(Ids::EarlyProgression, {{"UnlockedSkins", "[1, 2]"}, {"CurrentSkin", "FROG"}})}},
        {.DelegateId = "CurrencySaveStateDelegate",
         .Schemas = {Schema(Ids::EarlyProgression, {{"CoinsAmount", "9"}, {"CoinsAmount", "10"}})}},
        {.DelegateId = "PlayerSaveStateDelegate", .Schemas = {Schema(Ids::EarlyProgression, {{"PlayerName", "Ada"}})}},
    });
    tool->ApplySaveState(Ids::EarlyProgression);
    EXPECT_TRUE(TakeError("[SaveState] SkinsSaveStateDelegate apply failed"));
    EXPECT_TRUE(TakeError("[SaveState] CurrencySaveStateDelegate apply failed"));
    EXPECT_EQ(VandorStorage::GetString("Quorvin_PlayerProfile_PLAYER_PREFS_PLAYER_NAME"), "Ada");
    EXPECT_FALSE(VandorStorage::HasKey("CURRENT_SKIN")) << "the domain stopped at its damaged dictionary";
    // The state still moves on after partial failures, so the tool counts as being in the test
    // state and can return to the default.
    EXPECT_EQ(SaveStateController::CurrentSaveState(), Ids::EarlyProgression);
}

TEST_F(SaveStateTest, ADamagedBackupRestoresNothingAndIsCleared) {
    VandorStorage::SetString("Currency.CO", "50");
    const Ref<SaveStateController> tool = MakeTool({{.DelegateId = "CurrencySaveStateDelegate"}});
    // Marks a test state directly instead of applying one, so the only backup present is the
    // broken text stored next.
    SaveStateController::SetCurrentSaveState(Ids::WorldLeague);
    VandorStorage::SetString(SaveStateController::DefaultProgressionKey, "{not json");

    tool->ApplySaveState(Ids::DefaultProgress);
    EXPECT_TRUE(WasLogged("Failed to parse default progression save state"));
    // With nothing readable to restore, the values in the save are left alone, and the state still
    // goes back to the default.
    EXPECT_EQ(VandorStorage::GetString("Currency.CO"), "50");
    EXPECT_EQ(VandorStorage::GetString(SaveStateController::DefaultProgressionKey), "{}");
    EXPECT_EQ(SaveStateController::CurrentSaveState(), Ids::DefaultProgress);
}

TEST_F(SaveStateTest, AdoptingTheCurrentStateForgetsTheBackupAndKeepsTheValues) {
    const Ref<SaveStateController> tool = MakeTool(
        {{.DelegateId = "CurrencySaveStateDelegate", .Schemas = {Schema(Ids::Onboarded, {{"CoinsAmount", "7500"}})}}});
    tool->ApplySaveState(Ids::Onboarded);
    // Confirms that a backup exists, so that its absence after the next call means something.
    EXPECT_NE(VandorStorage::GetString(SaveStateController::DefaultProgressionKey), "{}");

    // Keeps 7500 coins as the player's real progress; the earlier values are given up and can't be
    // restored afterwards.
    tool->SetCurrentStateAsDefault();
    EXPECT_EQ(SaveStateController::CurrentSaveState(), Ids::DefaultProgress);
    EXPECT_EQ(VandorStorage::GetString(SaveStateController::DefaultProgressionKey), "{}");
    EXPECT_EQ(VandorStorage::GetString("Currency.CO"), "7500");
}

TEST_F(SaveStateTest, TheShippedDomainsAreAllKnownAndTheirSchemasNameRealProperties) {
    const SaveStateDelegateProvider shipped = SaveStateDelegateProvider::Shipped();
    // A domain added to the type map needs an entry in the shipped configuration too, and the
    // other way round.
    ASSERT_EQ(shipped.Delegates.size(), SaveStateDelegateTypeMap::Map().size());
    for (const auto& asset : shipped.Delegates) {
        // Initialising creates the delegate that the property lookups below depend on.
        asset->Initialize({});
        ASSERT_TRUE(asset->Delegate()) << asset->DelegateId();
    }
    const auto data = JsonSerializer::LoadAsset<SaveStateDelegateProviderData>("config/save-states.json");
    // Pairs both lists by index, which holds only while the shipped delegates keep the order of
    // the file.
    for (std::size_t index = 0; index < data.Delegates.size(); ++index) {
        for (const SaveStateSchema& schema : data.Delegates[index].Schemas) {
            for (const SaveStatePropertyEntry& entry : schema.properties) {
                EXPECT_TRUE(shipped.Delegates[index]->Delegate()->FindProperty(entry.name))
                    << data.Delegates[index].DelegateId << "." << entry.name;
            }
        }
    }
    // Disposal waits until every lookup is done, since the loop above still uses the delegates.
    for (const auto& asset : shipped.Delegates) {
        asset->Dispose();
    }
}

TEST_F(SaveStateTest, TheWorldOfEachTestProgressionOwnsAsManyCountriesAsItCounts) {
    const auto data = JsonSerializer::LoadAsset<SaveStateDelegateProviderData>("config/save-states.json");
    const auto world =
        std::ranges::find(data.Delegates, "WorldSaveStateDelegate", &SaveStateDelegateAssetData::DelegateId);
    ASSERT_NE(world, data.Delegates.end());
    for (const SaveStateSchema& schema : world->Schemas) {
        // Turns the list into a lookup by name; the last entry would win if a name came twice.
        std::map<std::string, std::string> values;
        for (const SaveStatePropertyEntry& entry : schema.properties) {
            values[entry.name] = entry.value;
        }
        // The check with contains comes first because operator[] would insert an empty value.
        // States without a conquest count, with a count of "0", or meant for automated runs carry
        // no world to compare.
        if (!values.contains("TotalCountriesConqueredCount") || values["TotalCountriesConqueredCount"] == "0" ||
            schema.stateId == Ids::AutoRunSession) {
            continue;
        }
        const std::string name(Enum::Name(schema.stateId));
        ASSERT_TRUE(values.contains("WorldState")) << name;
        std::vector<std::string> owned;
        // Held in a named variable so that the parsed tree outlives the loop over its items.
        const Json worldState = Json::Parse(values["WorldState"]);
        for (const Json& code : worldState["localPlayer"]["countries"].Items()) {
            owned.push_back(code.AsString());
        }
        // Compared as text: a list of three codes needs the count to be exactly "3".
        EXPECT_EQ(std::to_string(owned.size()), values["TotalCountriesConqueredCount"]) << name;
        EXPECT_EQ(std::ranges::count(owned, values["CurrentCountryCode"]), 0) << name << " plays an owned country";
    }
}

} // namespace
} // namespace Corvel
