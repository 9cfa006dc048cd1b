/*
 * Feeds JSON text to Parse and checks the resolved plan that comes out: how keys are matched, how
 * numbers are pulled into range, which block wins for an id, what is dropped with a warning and
 * when two plans count as equal. The last two tests hand a resolved combo straight to the planner,
 * which places siblings around an origin pad and asks a callback about the spots. Those callbacks
 * count their calls, so the tests pin how many tries a layout takes as well as the result.
 */
#include "gameplay/arena/mechanics/plan/GameplayMechanicsComboPlanner.h"
#include "gameplay/arena/mechanics/plan/GameplayMechanicsJsonParser.h"
#include "support/EngineTest.h"

namespace Corvel {

namespace {

using GameplayMechanicsJsonParser::Parse;
using Shape = GameplayMechanicsComboShape;

class MechanicsPlan : public EngineTest {};

TEST_F(MechanicsPlan, ReadsKeysInAnyCaseAndKeepsThemInRange) {
    // Numbers outside their range go to the nearest end: chance 2 reads as 1, gap -1 and count -1
    // as 0. A countMin of 5 without a countMax lifts the maximum to 5, and the unknown shape
    // "spiral" falls back to Linear.
    const auto plan = Parse(R"({
        "Tunnel": {"Enabled": true, "fta": "levels", "firstTimeAppearance": -2, "count": -1, "exit": "ASSIST", "cam": 2,
                   "countCurve": [{"f": 1, "t": 10, "ve": 3}], "lo": [null, {"l": 5, "loop": true}],
                   "combo": {"chance": 2, "countMin": 5, "shape": "spiral", "gap": -1}},
        "pump": {"enabled": true, "combo": {"countMax": 2000000000, "shape": "0"}},
        "speedBoost": {"count": 4}})");
    const GameplayMechanicsResolvedBlock& tunnel = plan.Tunnel;
    EXPECT_EQ(tunnel.FtaType, GameplayMechanicsFtaType::Levels);
    EXPECT_EQ(tunnel.Exit, GameplayMechanicsExitMode::Assist);
    EXPECT_EQ(tunnel.FirstTimeAppearance, 0);
    EXPECT_EQ(tunnel.Count, 0.f);
    EXPECT_TRUE(tunnel.CountAttemptClamp);
    EXPECT_EQ(tunnel.CountAttemptInterval, 1);
    EXPECT_EQ(tunnel.CountCurve.at(0).ValueEnd, 3.f);
    // The null ahead of this entry is dropped and takes up no index, so the looping override is
    // found at 0.
    EXPECT_TRUE(tunnel.LevelOverrides.at(0).Looping);
    EXPECT_EQ(tunnel.Combo->Chance, 1.f);
    EXPECT_EQ(tunnel.Combo->CountMax, 5);
    EXPECT_EQ(tunnel.Combo->Shape, Shape::Linear);
    EXPECT_EQ(tunnel.Combo->Gap, 0.f);
    EXPECT_FALSE(tunnel.DespawnInZone);

    // Neither block sets this in the text, so its default depends on the mechanic: off for the
    // tunnel, on for the pump.
    EXPECT_TRUE(plan.Pump.DespawnInZone);
    EXPECT_EQ(plan.Pump.Combo->CountMax, GameplayMechanicsResolvedBlock::MaxComboCount);
    EXPECT_EQ(plan.Pump.Combo->Shape, Shape::Linear);
    // The text gives a count of 4 but does not enable the block, so nothing of it reaches the
    // plan.
    EXPECT_EQ(plan.SpeedBoost.Count, 0.f);

    // However many the remote text asks for, the arena and the pools that fill it get a bounded number.
    const auto huge = Parse(R"({"jumpingRamp": {"enabled": true, "count": 1e12, "combo": {"countMax": 99}}})");
    // Casting 1e12 to a 32-bit int is undefined, so the bound has to be applied before any such
    // conversion.
    EXPECT_EQ(huge.JumpingRamp.BoundedCount(), GameplayMechanicsResolvedBlock::MaxCount);
    EXPECT_EQ(huge.JumpingRamp.Combo->CountMax, GameplayMechanicsResolvedBlock::MaxComboCount);
}

TEST_F(MechanicsPlan, TheFirstEnabledBlockOfAnIdWins) {
    const auto plan = Parse(R"({"tunnel": {"enabled": false, "count": 1}, "pump": {"enabled": true, "count": 2},
        "items": [3, {"id": "tunnel", "count": 3}, {"id": "tunnel", "enabled": true, "count": 4},
                  {"id": "tunnel", "enabled": true, "count": 5}, {"id": "pump", "enabled": true, "count": 6},
                  {"id": "SpeedBoost", "enabled": true}]})");
    // The tunnel under its own key and the item with count 3 are not enabled, so the search goes
    // on to count 4 and never gets to 5. The pump under its own key comes before the one in items.
    EXPECT_EQ(plan.Tunnel.Count, 4.f);
    EXPECT_EQ(plan.Pump.Count, 2.f);
    // Keys match in any case, but the value of an id does not.
    EXPECT_FALSE(plan.SpeedBoost.Enabled);
}

TEST_F(MechanicsPlan, WhatCannotBeReadIsSkippedWithAWarning) {
    EXPECT_TRUE(Parse(" \n").MatchesRuntime({}));
    // Blank text is a valid empty plan. This has to be checked before the broken roots below,
    // which do log the word.
    EXPECT_FALSE(WasLogged("invalid"));
    for (const char* root : {"{", "[]"}) {
        EXPECT_TRUE(Parse(root).MatchesRuntime({}));
    }
    EXPECT_TRUE(WasLogged("GameplayMechanics Json root is invalid and was skipped: "));

    const auto plan =
        Parse(R"({"speedBoost": 3, "tunnel": {"enabled": true, "cmx": "many"}, "pump": {"enabled": true}})");
    EXPECT_TRUE(WasLogged("GameplayMechanics Json block is invalid and was skipped: "));
    // One unreadable value costs the whole block, even though "enabled" was fine, while the pump
    // beside it is kept.
    EXPECT_FALSE(plan.Tunnel.Enabled);
    EXPECT_TRUE(plan.Pump.Enabled);
}

TEST_F(MechanicsPlan, PlansMatchByWhatTheyPlace) {
    const auto withKeys = [](const std::string& keys) {
        return Parse(R"({"tunnel": {"enabled": true, )" + keys + "}}");
    };
    const auto plan = withKeys(R"("combo": {"gap": 8})");
    // A gap that differs by 0.00005 is within the tolerance, while 0.001 below is not. The curve
    // is left out of the comparison.
    EXPECT_TRUE(plan.MatchesRuntime(withKeys(R"("combo": {"gap": 8.00005}, "countCurve": [{"t": 3}])")));
    for (const char* keys : {R"("combo": {"gap": 8.001})", R"("combo": {}, "count": 1)", R"("count": 0)"}) {
        EXPECT_FALSE(plan.MatchesRuntime(withKeys(keys))) << keys;
    }
}

TEST_F(MechanicsPlan, EveryGroupIsLaidOutAtTheFirstTryAndAGapApart) {
    constexpr float Gap = 7.3f;
    const Vector3 origin{103.7f, -61.9f, 2.f};
    for (const Shape shape : {Shape::Linear, Shape::Circular, Shape::Zigzag, Shape::Mix}) {
        for (int size = 2; size <= GameplayMechanicsResolvedBlock::MaxComboCount; ++size) {
            int asked = 0;
            std::vector<Vector3> group;
            const auto planner =
                MakeRef<GameplayMechanicsComboPlanner>(GameplayMechanicsResolvedCombo{1.f, size, size, shape, Gap});
            ASSERT_TRUE(planner->TryPlanSiblings(origin, [&](auto&&...) { return ++asked > 0; }, group));
            // One question per sibling means that the first layout was accepted without a retry.
            EXPECT_EQ(asked, size - 1);
            EXPECT_LT(Distance(group.front(), origin), Gap * 1.42f);
            // The planner hands back the siblings without the origin, so it is added here for the
            // pairwise check to cover the pad itself.
            group.push_back(origin);
            for (int a = 0; a < size; ++a) {
                for (int b = 0; b < a; ++b) {
                    // The small slack absorbs float rounding, which can bring a distance slightly
                    // under Gap.
                    EXPECT_GT(Distance(group[a], group[b]), Gap - 0.001f);
                }
            }
        }
    }
}

TEST_F(MechanicsPlan, AGroupThatNeverFitsWholeLeavesThePadAlone) {
    const auto planner = MakeRef<GameplayMechanicsComboPlanner>(GameplayMechanicsResolvedCombo{1.f, 3, 3});
    int layouts = 0;
    // A group of three needs two siblings. The first is always accepted and the second always
    // refused, so every layout fails halfway, and an empty accepted list marks the start of a new
    // one.
    const auto onlyTheFirst = [&](Vector3, std::span<const Vector3> accepted) {
        layouts += accepted.empty() ? 1 : 0;
        return accepted.empty();
    };
    std::vector<Vector3> siblings;
    EXPECT_FALSE(planner->TryPlanSiblings({}, onlyTheFirst, siblings));
    // The sibling accepted in a failed layout must not be left in the output.
    EXPECT_TRUE(siblings.empty());
    EXPECT_EQ(layouts, GameplayMechanicsComboPlanner::MaxLayouts);
}

} // namespace

} // namespace Corvel
