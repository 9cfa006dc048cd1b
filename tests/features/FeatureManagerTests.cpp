/*
 * Checks how feature configurations are filled from records, when a feature counts as enabled, and
 * which variant is selected. The tests change the live configuration through Features() or load a
 * document over it, then ask the slots or the manager. Two more walk the shipped files and the
 * variant rules, where a mistake in the data would otherwise go unnoticed in the game.
 */
#include "engine/data/JsonMapping.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "features/FeatureTest.h"
#include "features/VariantCohortSelector.h"
#include "gameplay/arena/pump/EscapePumpTowerConfig.h"
#include "gameplay/match/config/CrownProgressionConfig.h"
#include "meta/home/config/GemReviveConfig.h"

namespace Corvel {
namespace {

// Goes from the slots to the document, so a misspelt field is found but a top-level key that
// belongs to no slot is not. A slot's value may be one record or a list, and in a list every
// record is tried, including those the game would never reach. The records are read into the live
// configuration, so a manager must exist.
void ExpectOnlyKnownFields(const Json& document) {
    for (const FeatureOverrideBinding& slot : FeatureConfiguration::Slots()) {
        const Json& value = document[slot.RemoteKey];
        for (const Json& record : value.IsArray() ? value.Items() : std::vector{value}) {
            EXPECT_NO_THROW(slot.BindFields(slot.GetConfig(FeatureManager::Configuration()))
                                .Read(record, {.RejectUnknownKeys = true}))
                << slot.RemoteKey;
        }
    }
}

TEST_F(FeatureTest, AFeatureAppearsOnceEnoughGamesArePlayed) {
    auto& crowns = Features().CrownProgression;
    crowns.Config().FirstTimeAppearance = 3;
    _gamesPlayed = 3;
    // Enough games are played, yet the feature is still off: the flag and the number of games must
    // both agree. At 3 of 3 games it appears, at 2 it is gone again.
    EXPECT_FALSE(crowns.IsEnabled());
    crowns.Config().IsEnabled = true;
    EXPECT_TRUE(FeatureManager::IsFeatureEnabled<CrownProgressionConfig>());
    EXPECT_FALSE(FeatureManager::IsFeatureEnabled<GatedFeatureConfig>());
    _gamesPlayed = 2;
    EXPECT_FALSE(crowns.IsEnabled());
}

TEST_F(FeatureTest, OnlyTheFirstManagerLives) {
    const Handle<FeatureManager> second = FeatureManager::Build(Scenes::Active().Root());
    // The second manager is gone once frames have run, and the handle to it then tests false.
    RunFrames();
    EXPECT_FALSE(second);
    EXPECT_TRUE(FeatureManager::IsInitialized());

    // Without a manager, asking for a feature answers no and leaves a message; it does not throw.
    DestroyImmediate(Scenes::FindFirst<FeatureManager>()->Owner());
    EXPECT_FALSE(FeatureManager::IsInitialized());
    EXPECT_FALSE(FeatureManager::IsFeatureEnabled<GemReviveConfig>());
    EXPECT_TRUE(WasLogged("FeatureManager is not initialized"));
}

TEST_F(FeatureTest, EachSlotTakesItsFirstReadableRecordOntoDefaults) {
    GemReviveConfig& revive = Features().GemRevive.Config();
    // Values off their defaults are set first, so the checks below can tell a slot that is reset
    // before filling from one that merely keeps what it had.
    revive.GemCostPerPaint = 9.f;
    Features().EscapePumpTower.Config().IsEnabled = true;
    LoadShipped(R"({
        "GemReviveConfig": [{"ContextualCost": true, "FirstReviveCost": "many"}, {"firstReviveCost": 7}, {"FirstReviveCost": 8}],
        "Corvel.EscapePumpTower.EscapePumpTowerConfig": null})");
    EXPECT_TRUE(TakeError("/FirstReviveCost"));
    // The first record fails on its cost and is dropped whole, so its ContextualCost does not
    // stick. The second is readable, its key matched regardless of case, and gives 7; the third is
    // not used. The reference still sees this because the slot's object is filled in place.
    EXPECT_EQ(revive.FirstReviveCost, 7);
    EXPECT_FALSE(revive.ContextualCost);
    EXPECT_EQ(revive.GemCostPerPaint, 1.f);
    // A null record leaves the slot at its defaults, which turns off the feature enabled above.
    EXPECT_FALSE(Features().EscapePumpTower.IsEnabled());
}

TEST_F(FeatureTest, AListOfRecordsFillsTheSlotsOfExactlyTheirClasses) {
    struct Derived : EscapePumpTowerConfig {
        Derived() { IsEnabled = true; }
    };
    const auto crowns = std::make_shared<CrownProgressionConfig>();
    crowns->IsEnabled = true;
    // Derived would pass as its base class in a cast, but slots compare the exact type. Its record
    // therefore fills nothing, and the slot of the base class is reported as having none.
    FeatureManager::Initialize({}, std::vector<std::shared_ptr<FeatureConfig>>{std::make_shared<Derived>(), crowns});
    EXPECT_TRUE(Features().CrownProgression.IsEnabled());
    EXPECT_FALSE(Features().EscapePumpTower.IsEnabled());
    EXPECT_TRUE(TakeError("No configuration loaded for feature type EscapePumpTowerConfig"));
    // Other slots were given no record either, so the same message is taken up for them without a
    // check.
    TakeError("No configuration loaded");
}

// The game passes over unknown keys, so this is where a misspelt one shows.
TEST_F(FeatureTest, ShippedConfigurationAndVariantsNameOnlyRealFields) {
    const Json& shipped = ShippedConfiguration::Document();
    // The count is a deliberate tripwire: whoever adds or removes a slot has to change it here
    // too.
    EXPECT_EQ(FeatureConfiguration::Slots().size(), 139U);
    ExpectOnlyKnownFields(shipped);
    for (const auto& file : Files::List(Paths::Asset("config/variants"), ".json")) {
        SCOPED_TRACE(file.filename());
        const Json variant = Json::Parse(Files::Read(file));
        ExpectOnlyKnownFields(variant);
        for (const JsonMember& member : variant.Members()) {
            // This covers what the check by slots cannot see: a variant's key has to be one the
            // shipped document has as well.
            EXPECT_TRUE(shipped.Contains(member.Key)) << member.Key << " is not in remote.json";
        }
    }
}

TEST_F(FeatureTest, TheOneEligibleVariantOfHighestPriorityWins) {
    const auto select = [](std::vector<int> priorities) {
        // This entry has the highest priority in each selection but hangs on a feature that is not
        // on, so it must never win.
        std::vector<VariantCohortEntry> entries = {{"Off", 99, "off", typeid(EscapePumpTowerConfig)}};
        for (const int priority : priorities) {
            entries.push_back({std::to_string(priority), priority, priority == 0 ? "" : "key"});
        }
        return VariantCohortSelector::Select(entries);
    };
    EXPECT_EQ(select({}).Cohort, "Default");
    // A tie among lower priorities does no harm: 7 stands alone at the top. In the next case -1
    // wins, so the search for the highest must not begin at 0.
    EXPECT_EQ(select({5, 5, 7}).Cohort, "7");
    EXPECT_EQ(select({-1, -5, -5}).Cohort, "-1");
    // A tie at the top is a conflict, and then no template is given at all rather than that of the
    // first or last entry.
    EXPECT_TRUE(select({5, 7, 7, 5}).HasConflict);
    EXPECT_FALSE(select({5, 7, 7}).CohortTemplate);
    // The entry of priority 0 has no template key. It is still the one selected and named, with
    // the lack reported beside it.
    EXPECT_TRUE(select({0}).HasMissingTemplate);
    EXPECT_EQ(select({0}).Cohort, "0");
}

} // namespace
} // namespace Corvel
