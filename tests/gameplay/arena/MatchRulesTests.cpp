/*
 * Checks four separate rules of a match: which zone colours count as alike, which tutorial mapping
 * is chosen, what is left of tower settings that fail to parse, and where a tower's effect is
 * placed. Each test calls its class directly and shares no state with the others.
 */
#include "engine/scene/Node.h"
#include "gameplay/arena/pump/PumpTowerRespawnAnimator.h"
#include "gameplay/arena/pump/PumpTowerRespawnSettings.h"
#include "gameplay/arena/rules/SimilarZoneColorsMatchmaking.h"
#include "gameplay/arena/towers/TowersConfiguration.h"
#include "gameplay/arena/tutorial/TutorialBotsManager.h"
#include "support/EngineTest.h"

namespace Corvel {
namespace {

using MatchRulesTest = EngineTest;

TEST_F(MatchRulesTest, ColoursAreComparedByHueTheShortWayRound) {
    const auto areSimilar = [](float hueA, float saturationA, float hueB, float saturationB) {
        return SimilarZoneColorsMatchmaking::AreSimilar(Color::FromHsv(hueA, saturationA, 1.f),
                                                        Color::FromHsv(hueB, saturationB, 0.5f), 24.f);
    };
    // Hue is a circle from 0 to 1, so 0.98 and 0.02 are 0.04 of a turn apart, or 14.4 degrees,
    // within the limit of 24. A difference of 0.1 is 36 degrees and too much.
    EXPECT_TRUE(areSimilar(0.98f, 1.f, 0.02f, 1.f));
    EXPECT_FALSE(areSimilar(0.f, 1.f, 0.1f, 1.f));
    // Two nearly grey colours are alike whatever their hues, but a grey and a full colour are not,
    // even at the same hue.
    EXPECT_TRUE(areSimilar(0.f, 0.05f, 0.5f, 0.09f));
    EXPECT_FALSE(areSimilar(0.f, 0.05f, 0.f, 1.f));
}

TEST_F(MatchRulesTest, TheTutorialsMappingFollowsTheConqueredCount) {
    // A text without a semicolon is returned whole, whatever the count.
    EXPECT_EQ(TutorialBotsManager::ResolveMappingId("0:intro", 3), "0:intro");
    EXPECT_EQ(TutorialBotsManager::ResolveMappingId("0:intro;x:y;;1:second", 1), "second");
    // No entry for 2 gives an empty result and not the entry for 1.
    EXPECT_EQ(TutorialBotsManager::ResolveMappingId("0:intro;1:second", 2), "");
}

TEST_F(MatchRulesTest, BadTowerSettingsKeepTheEntriesBeforeThem) {
    TowersConfiguration towers;
    EXPECT_EQ(towers.GetTowersPrefabs().size(), 1u);
    towers.Initialize(R"({"FreezeTower": {"EffectDuration": 7}, "IceTower": {}, "FireTower": {}})");
    EXPECT_TRUE(TakeError("Failed to parse Towers Settings JSON"));
    EXPECT_EQ(towers.GetTowerSettings(TowerType::FreezeTower)->Data.EffectDuration, 7.f);
    // One more than before the call: what was read ahead of the failure stays.
    EXPECT_EQ(towers.GetTowersPrefabs().size(), 2u);
}

TEST_F(MatchRulesTest, ATowerEffectIsPlacedAfreshAtEveryUse) {
    Node& effect = Node::Create("Splash");
    const PumpTowerRespawnVfxSettings settings{
        .Anchor = PumpTowerRespawnVfxAnchor::TowerPivot, .Offset = {0.f, 2.f, -1.f}, .ShouldAlignToCollision = true};
    const Vector3 tower(10.f, 5.f, 0.5f);
    // The offset's 2 along y turns to 2 along x, and its -1 in z stays. Repeating the call shows
    // that the turn does not build up on the node.
    for (int use = 0; use < 3; ++use) {
        // The user comes from the east, so the offset turns to point at it.
        PumpTowerRespawnAnimator::PlaceVfx(effect, settings, tower, tower + Vector3(4.f, 0.f, 0.f));
        EXPECT_NEAR(Distance(effect.Position(), tower + Vector3(2.f, 0.f, -1.f)), 0.f, 1e-4f) << "use " << use;
        EXPECT_NEAR(effect.EulerAngles().z, 270.f, 0.01f) << "use " << use;
    }
}

} // namespace
} // namespace Corvel
