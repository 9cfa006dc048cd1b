/*
 * Places players into weighted cohorts and checks that the chosen cohort's patch reaches the
 * features. The share of each weight is measured on the bare assignment; the fixture tests load a
 * cohort list, apply it and compare the cohort in force with where it came from and what was
 * stored. Storage lasts from one Start to the next within a test, which is how a restart of the
 * game is played out. The last test reads the shipped cohorts and holds them against the real
 * feature slots.
 */
#include "core/storage/VandorStorage.h"
#include "engine/data/JsonMapping.h"
#include "engine/runtime/Engine.h"
#include "features/FeatureTest.h"
#include "features/cohorts/FeatureCohorts.h"
#include "gameplay/territory/collision/CustomCollisionConfig.h"
#include "meta/missions/config/MissionsV2Config.h"
#include "sdk/remoteconfig/DravelManager.h"
#include "sdk/tracking/AnalyticsUserIdHelper.h"

#include <fmt/format.h>

#include <map>

namespace Corvel {
namespace {

// Keeps the order given, and the cohorts carry no patch, as assignment looks at names and weights
// alone.
std::vector<FeatureCohort> Weighted(std::initializer_list<std::pair<const char*, int>> weights) {
    std::vector<FeatureCohort> cohorts;
    for (const auto& [name, weight] : weights) {
        cohorts.push_back({.Name = name, .Weight = weight});
    }
    return cohorts;
}

class FeatureCohortsTest : public FeatureTest {
protected:
    /// Replaces the configured cohorts, and fills the features as start-up does.
    static void Start(std::string_view cohorts) {
        // The doubled braces are literal ones for the formatter; the single pair takes the cohort
        // list, which must be the text of a JSON array. Loading comes before applying, because a
        // patch is laid over the configured values and a later load would wipe it out.
        LoadShipped(fmt::format(R"({{"Corvel.Features.Cohorts.FeatureCohortsConfig": {{"Cohorts": {}}}}})", cohorts));
        FeatureCohorts::Apply(Features());
    }

    static std::string Stored() { return VandorStorage::GetString("FeatureCohorts.Cohort"); }
};

TEST(FeatureCohortAssignment, EachCohortTakesItsShareAndAPlayerAlwaysTheSame) {
    // The weights that count add up to 100, so 20000 players should split into 12000, 6000 and
    // 2000, with 300 either way allowed. A negative weight must take no share, just like zero, and
    // must not reduce the total.
    const auto cohorts = Weighted({{"A", 60}, {"Off", 0}, {"B", 30}, {"Never", -5}, {"C", 10}});
    std::map<std::string, int> counts;
    constexpr int Players = 20000;
    for (int player = 0; player < Players; ++player) {
        // The ids are computed, not drawn at random, so the counts come out the same in every run
        // and the tolerance cannot fail by chance.
        const std::string id = fmt::format("{:08x}-5c1e-4d2a-9f00-{:012x}", player * 7919, player);
        const FeatureCohort* cohort = FeatureCohorts::Assign(cohorts, id);
        ASSERT_NE(cohort, nullptr);
        EXPECT_EQ(FeatureCohorts::Assign(cohorts, id), cohort);
        ++counts[cohort->Name];
    }
    // The size is checked before the lookups below, since indexing the map with a missing name
    // would add it.
    EXPECT_EQ(counts.size(), 3U);
    EXPECT_NEAR(counts["A"], Players * 0.6, Players * 0.015);
    EXPECT_NEAR(counts["B"], Players * 0.3, Players * 0.015);
    EXPECT_NEAR(counts["C"], Players * 0.1, Players * 0.015);

    // With no weight to share out there is nobody to choose, and the caller gets a null pointer it
    // has to expect.
    EXPECT_EQ(FeatureCohorts::Assign(Weighted({{"Off", 0}}), "any"), nullptr);
    EXPECT_EQ(FeatureCohorts::Assign({}, "any"), nullptr);
}

TEST_F(FeatureCohortsTest, ANewInstallIsPlacedOnceAndKeepsItsCohortWhateverTheWeightsBecome) {
    const std::string cohorts = R"([{"Name": "Control", "Weight": 1}, {"Name": "Weekly", "Weight": 1,
        "Patch": {"Corvel.Missions.Model.MissionsV2Config": {"IsEnabled": false}}}])";
    // Equal weights leave open which cohort the player gets, so everything after this is worked
    // out from the one found.
    Start(cohorts);
    const std::string placed = FeatureCohorts::Current();
    EXPECT_EQ(FeatureCohorts::CurrentSource(), FeatureCohorts::Source::Assigned);
    EXPECT_EQ(Stored(), placed);
    // The missions are on as configured and the Weekly patch turns them off, so their state tells
    // which cohort's patch was laid.
    EXPECT_EQ(Features().MissionsV2.Config().IsEnabled, placed == "Control");

    // The weights move everybody else elsewhere, but not a player already placed.
    Start(placed == "Control" ? R"([{"Name": "Control", "Weight": 0}, {"Name": "Weekly", "Weight": 1}])"
                              : R"([{"Name": "Control", "Weight": 1}, {"Name": "Weekly", "Weight": 0}])");
    // A weight of 0 therefore closes a cohort to newcomers without putting out those already in
    // it.
    EXPECT_EQ(FeatureCohorts::Current(), placed);
    EXPECT_EQ(FeatureCohorts::CurrentSource(), FeatureCohorts::Source::Stored);

    // A cohort that is gone places the player again.
    Start(R"([{"Name": "Fresh", "Weight": 3}])");
    EXPECT_EQ(FeatureCohorts::Current(), "Fresh");
    EXPECT_EQ(Stored(), "Fresh");
}

TEST_F(FeatureCohortsTest, AForcedCohortWinsAndIsNotStored) {
    const std::string cohorts = R"([{"Name": "Control", "Weight": 0}, {"Name": "Own", "Weight": 5,
        "Patch": {"Corvel.CollisionSystem.CustomCollisionConfig": {"IsEnabled": true}}}])";
    // Force and ForceControl are called ahead of Start, because the cohort is settled while it is
    // being applied.
    FeatureCohorts::Force("Own");
    Start(cohorts);
    EXPECT_EQ(FeatureCohorts::CurrentSource(), FeatureCohorts::Source::Forced);
    EXPECT_TRUE(FeatureManager::IsFeatureEnabled<CustomCollisionConfig>());
    // Forcing leaves storage alone, so it cannot decide the cohort of a later, unforced start.
    EXPECT_EQ(Stored(), "");

    // Control has weight 0 here and could not be drawn; forcing pays no heed to weights. Reloading
    // also takes back the patch of the cohort before.
    FeatureCohorts::ForceControl();
    Start(cohorts);
    EXPECT_EQ(FeatureCohorts::Current(), "Control");
    EXPECT_FALSE(FeatureManager::IsFeatureEnabled<CustomCollisionConfig>());

    // The debug menu's choice outlasts a restart, forced or not.
    FeatureCohorts::Choose("Own");
    Start(cohorts);
    EXPECT_EQ(FeatureCohorts::Current(), "Own");
    EXPECT_EQ(Stored(), "Own");

    FeatureCohorts::Force("Nobody");
    Start(cohorts);
    EXPECT_TRUE(TakeError("There is no cohort 'Nobody'"));
    // An unknown forced name falls back to the control group, neither to the stored \"Own\" nor to
    // a draw, which would give \"Own\" as well.
    EXPECT_EQ(FeatureCohorts::Current(), "Control");
}

TEST_F(FeatureCohortsTest, APatchThatCannotBeLaidIsReportedAndTheRestStands) {
    FeatureCohorts::Force("Broken");
    // The patch has one entry for no feature, one with a misspelt field and one that is right. The
    // right one comes last, so it is laid only if the errors before it do not end the work.
    Start(R"([{"Name": "Broken", "Weight": 1, "Patch": {
        "NoSuchFeature": {"IsEnabled": true},
        "Corvel.Missions.Model.MissionsV2Config": {"IsEnabled": false, "Mistake": 1},
        "Corvel.CollisionSystem.CustomCollisionConfig": {"IsEnabled": true}}}])");
    EXPECT_TRUE(TakeError("The cohort 'Broken' patches 'NoSuchFeature', which is no feature"));
    EXPECT_TRUE(TakeError("The cohort 'Broken' cannot patch Corvel.Missions.Model.MissionsV2Config"));
    EXPECT_TRUE(FeatureManager::IsFeatureEnabled<CustomCollisionConfig>());
}

TEST_F(FeatureCohortsTest, NoCohortsLeaveTheFeaturesAsConfigured) {
    Start("[]");
    EXPECT_EQ(FeatureCohorts::Current(), "");
    EXPECT_EQ(FeatureCohorts::CurrentSource(), FeatureCohorts::Source::None);
    EXPECT_TRUE(Features().MissionsV2.Config().IsEnabled);
}

// The shipped cohorts: a control group that plays the game as configured, then one variant each.
TEST_F(FeatureTest, ShippedCohortsPatchOnlyRealFieldsOfRealFeatures) {
    const auto config = Sdk::DravelManager::GetItemOrDefault<FeatureCohortsConfig>();
    ASSERT_GE(config.Cohorts.size(), 2U);
    // The first cohort is the control group, so its patch must be an empty object: any entry would
    // make it differ from the game as configured.
    EXPECT_EQ(config.Cohorts.front().Patch, Json::MakeObject());
    std::set<std::string> names;
    for (const FeatureCohort& cohort : config.Cohorts) {
        SCOPED_TRACE(cohort.Name);
        // A player's cohort is stored by name, so two of the same name could not be told apart at
        // the next start.
        EXPECT_TRUE(names.insert(cohort.Name).second);
        EXPECT_GT(cohort.Weight, 0);
        for (const JsonMember& member : cohort.Patch.Members()) {
            const auto slots = FeatureConfiguration::Slots();
            // The slot is looked up by its remote key, and the assertion stops the test before the
            // end of the list would be dereferenced.
            const auto slot = std::ranges::find(slots, member.Key, &FeatureOverrideBinding::RemoteKey);
            ASSERT_NE(slot, slots.end()) << member.Key;
            // Reading with unknown keys rejected turns a misspelt field into an exception. It
            // writes into the test's live features, which is harmless as no values are checked
            // afterwards.
            EXPECT_NO_THROW(
                slot->BindFields(slot->GetConfig(Features())).Read(member.Value, {.RejectUnknownKeys = true}))
                << member.Key;
        }
    }
}

} // namespace
} // namespace Corvel
