/*
 * Follows difficulty tuning from its config text to the numbers a level uses. Parse turns the text
 * into a payload, Export writes that back in its shortest form, and the resolvers work out level
 * size, shape, spawn interval, bot shares and mechanics from it. The adaptive and new-user tests
 * build a second object under the same key, so what it reports must come from storage. The
 * remaining tests cover spawn cells, shipped shapes and the rules that help early progress.
 */
#include "core/signals/EventBus.h"
#include "core/storage/VandorStorage.h"
#include "features/FeatureTest.h"
#include "gameplay/bots/adaptive/AdaptiveDifficultyState.h"
#include "gameplay/bots/early/EarlyProgressAssistRules.h"
#include "gameplay/bots/early/EarlyProgressInterpolationCurve.h"
#include "gameplay/bots/tuning/DifficultyTuningSystemController.h"
#include "gameplay/bots/tuning/arena/CustomShapeData.h"
#include "gameplay/bots/tuning/arena/DifficultyTuningSpawnPositionHelper.h"
#include "gameplay/bots/tuning/document/DifficultyTuningConfigParser.h"
#include "gameplay/bots/tuning/resolve/DtsBotAllocationResolver.h"
#include "gameplay/bots/tuning/resolve/DtsGameplayMechanicsResolver.h"

#include <gmock/gmock.h>

namespace Corvel {
namespace {

using DifficultyTuningConfigParser::Export;
using DifficultyTuningConfigParser::Parse;
using testing::ElementsAre;
using testing::FloatNear;

class DifficultyTuningTest : public FeatureTest {};

TEST_F(DifficultyTuningTest, ALaterModuleWinsAndExportIsTheShortestForm) {
    // The order of modules is fixed and does not follow the text: "ovr" is written first here, yet
    // its list [4] beats the [1, 2] of "shp", and its false beats the true.
    const DifficultyTuningPayload payload = Parse(R"({
        "ovr": {"lse": false, "ls": [4], "lo": [{"l": 2, "loop": false, "sp": 0}]},
        "shp": {"lse": true, "ls": [1, 2], "bd": 0.02, "lsz": 1, "ds": 4, "sabi": 5.0, "pmp": {"pte": true}, "bss": null}})");

    // Each value is written under its home module wherever it was read, so "bd" and "ds" move from
    // "shp" to "prg" and "adp". Values equal to their defaults are dropped, but the override's
    // "sp" of 0 stays, because there a zero differs from not being set.
    EXPECT_EQ(Export(payload),
              R"({"adp":{"ds":4.0},"ovr":{"lo":[{"l":2,"sp":0}]},"prg":{"bd":0.02},"shp":{"ls":[4]}})");
    EXPECT_EQ(Export(Parse(Export(payload))), Export(payload));
    EXPECT_EQ(Export(Parse("")), "{}");
}

TEST_F(DifficultyTuningTest, ADocumentThatCannotBeReadLeavesEverythingOff) {
    // In the last text "shp" is fine, but one bad value in "prg" discards the whole document.
    for (const char* json : {"[]", "{", R"({"shp": {"lse": true}, "prg": {"bd": "many"}})"}) {
        EXPECT_EQ(Export(Parse(json)), "{}");
        EXPECT_TRUE(TakeError("Failed to parse ConfigJson"));
    }
}

TEST_F(DifficultyTuningTest, OverridesComeBeforeCurvesWhichRepeatAndHaveGaps) {
    // The curve has a period of 8, the end of its last segment, with gaps at 4 and 5. The override
    // for level 0 never applies, and of the two for level 7 the first wins.
    const DifficultyTuningPayload payload = Parse(R"({"prg": {"lsz": 2, "ls": [7, 8, 9],
        "rlsz": [{"f": 1, "t": 3, "vs": 0.7, "ve": 0.5}, {"f": 6, "t": 8, "vs": 0.5, "ve": 0.7}],
        "lo": [{"l": 0, "loop": true, "lsz": 9}, {"l": 7, "loop": true, "lsz": 50, "mid": "Boss"}, {"l": 7, "lsz": 3}]}})");
    struct Case {
        int Level;
        float Size;
        bool IsActive;
        int Shape;
    };
    // Level 10 is level 2 of the second round, halfway from 0.7 to 0.5, so 0.6. Level 12 falls in
    // the gap like level 4 and keeps the base size 2. Levels 7 and 14 take the looping override,
    // whose 50 is cut to 10. Shapes cycle through the list by level: 12 gives index 11 % 3 = 2,
    // which is 9.
    for (const Case& expected : {Case{1, 0.7f, true, 7},
                                 {2, 0.6f, true, 8},
                                 {4, 2.f, false, 7},
                                 {7, 10.f, true, 7},
                                 {10, 0.6f, true, 7},
                                 {12, 2.f, false, 9},
                                 {14, 10.f, true, 8}}) {
        SCOPED_TRACE(expected.Level);
        const DtsResolvedLevel level = DtsLevelResolver::Resolve(expected.Level, payload);
        EXPECT_FLOAT_EQ(level.LevelSize, expected.Size);
        EXPECT_EQ(level.IsLevelSizeActive, expected.IsActive);
        EXPECT_EQ(level.ShapeIndex, expected.Shape);
        EXPECT_EQ(level.IsMappingActive, expected.Level % 7 == 0);
    }
}

TEST_F(DifficultyTuningTest, ReplacementsSlowDownWithTheFillWhicheverThresholdIsLower) {
    const DifficultyTuningPayload payload =
        Parse(R"({"prg": {"sabi": 0, "sat1p": 80, "sat1i": 9, "sat2p": 50, "sat2i": 4}})");
    // An interval of 0 is raised to 1. From there the highest threshold reached decides, whichever
    // of the two pairs it belongs to, and a threshold includes its own value.
    EXPECT_EQ(payload.SpawnIntervalSeconds(49.f), 1);
    EXPECT_EQ(payload.SpawnIntervalSeconds(50.f), 4);
    EXPECT_EQ(payload.SpawnIntervalSeconds(80.f), 9);
}

TEST_F(DifficultyTuningTest, OnlyBotsThatCanHaveThreePercentGetAShare) {
    using namespace DtsBotAllocationResolver;
    // Each bot weighs half as much as the one before. Among three, the last would get 20 * 0.25 /
    // 1.75 = 2.86, which is under 3, so it is dropped and two bots split the 20 as 13.33 and 6.67.
    // Dropped bots keep their place with a share of 0.
    EXPECT_THAT(Distribute(20.f, 4, 0.5f), ElementsAre(FloatNear(13.33f, 0.01f), FloatNear(6.67f, 0.01f), 0.f, 0.f));
    // The first bot is exempt from the minimum and takes the whole 2, so the sum is never lost.
    EXPECT_THAT(Distribute(2.f, 2, 0.5f), ElementsAre(2.f, 0.f));
    EXPECT_EQ(ResolveBotCount(5.f, 0.5f), 2);
    EXPECT_EQ(ResolveBotCount(0.6f, 0.5f), 1);
    EXPECT_EQ(ResolveBotCount(1e9f, 1.f), MaxBotCount);
}

TEST_F(DifficultyTuningTest, MechanicsAppearByLevelAndFollowAttemptsAndScore) {
    constexpr std::string_view Plan = R"({
        "speedBoost": {"enabled": true, "count": 2, "cam": 1, "cai": 2, "amx": 5, "lo": [{"l": 9, "c": -4}]},
        "jumpingRamp": {"enabled": true, "count": 8, "cmsc": 2},
        "tunnel": {"enabled": true, "fta": "Levels", "firstTimeAppearance": 3, "count": 40}})";
    using DtsGameplayMechanicsResolver::Resolve;

    // With "Levels" the mechanic appears after the given level, not on it: 3 is still off and 4 is
    // on.
    EXPECT_FALSE(Resolve(Plan, {.Level = 3}).Tunnel.Enabled);
    EXPECT_EQ(Resolve(Plan, {.Level = 4}).Tunnel.Count, 40.f);
    // One is added for every two attempts: 2 + 5 / 2 = 4 in whole numbers. Fifty attempts would
    // give 27, which "amx" holds at 5.
    EXPECT_EQ(Resolve(Plan, {.Attempts = 5}).SpeedBoost.Count, 4.f);
    EXPECT_EQ(Resolve(Plan, {.Attempts = 50}).SpeedBoost.Count, 5.f);
    // The negative override for level 9 ends at 0 and not below.
    EXPECT_EQ(Resolve(Plan, {.Level = 9}).SpeedBoost.Count, 0.f);
    // The score is 2 above its baseline here, which brings the count from 8 down to 4.
    EXPECT_EQ(Resolve(Plan, {.CurrentDifficultyScore = 5.f, .BaselineDifficultyScore = 3.f}).JumpingRamp.Count, 4.f);
}

TEST_F(DifficultyTuningTest, TheScoreMovesAfterTheGraceSurvivesARestartAndResetsWithItsSettings) {
    DifficultyTuningPayload payload = Parse(R"({"adp": {"abse": true}})");
    DifficultyTuningAdaptiveHandler handler("Score");
    EXPECT_TRUE(handler.Initialize(payload));
    for (const float fill : {21.f, 50.f, 20.f, 10.f, 9.f}) {
        handler.RecordResult(fill, /*won=*/false, 0.f);
    }
    // Five losses leave the score at its starting value of 3. The win that follows lifts it to
    // 6.5, which is read back below through the restarted handler.
    EXPECT_EQ(handler.DifficultyScore(), 3.f);
    handler.RecordResult(100.f, /*won=*/true, 2.5f);
    EXPECT_FLOAT_EQ(handler.Trend(), 1.f / 3.f);
    EXPECT_EQ(handler.BotSumSizeModifier(), 5.f);

    DifficultyTuningAdaptiveHandler restarted("Score");
    payload.EasyMax = 1.f;
    // Initialize returns true when the state starts afresh. A changed EasyMax keeps the stored
    // score, while a changed DiffScoreMax below throws it away and goes back to 3.
    EXPECT_FALSE(restarted.Initialize(payload));
    EXPECT_EQ(restarted.DifficultyScore(), 6.5f);
    EXPECT_EQ(restarted.CurrentMapping(), "Hard");

    payload.DiffScoreMax = 8.f;
    EXPECT_TRUE(restarted.Initialize(payload));
    EXPECT_EQ(restarted.DifficultyScore(), 3.f);
}

TEST_F(DifficultyTuningTest, ANewUserStaysNewUntilAnotherAccountTakesOver) {
    const auto isEligible = [](const char* key, int games) {
        // A new latch is made on each call, so an answer that holds from one call to the next was
        // stored.
        DtsNewUserLatch latch(key);
        latch.Ensure(games);
        return latch.IsEligible();
    };
    EXPECT_TRUE(isEligible("A", 0));
    // The user was new at 0 games and stays so at 20. It holds the other way too: "B" first shows
    // up with one game, and a later 0 does not make it new.
    EXPECT_TRUE(isEligible("A", 20));
    EXPECT_FALSE(isEligible("B", 1));
    EXPECT_FALSE(isEligible("B", 0));
    DtsNewUserLatch::MarkInstallMerged();
    EXPECT_FALSE(isEligible("A", 0));
}

TEST_F(DifficultyTuningTest, ARandomShapeHoldsForTheLevelAndTracksKeepTheirOwnState) {
    using enum DtsProgressionTrack;
    const auto tuning = MakeRef<DifficultyTuningSystemController>();
    for (const DtsProgressionTrack track : {WorldLeague, Chapters}) {
        tuning->RegisterTrack({.Track = track,
                               .IsFeatureFlagEnabled = true,
                               .LevelSource = [] { return 1; },
                               .ConfigJson = R"({"shp": {"lse": true, "lsr": true}, "prg": {"bde": true}})"});
    }
    // No track is active yet, so there is no shape to report.
    EXPECT_EQ(tuning->Resolved().ShapeIndex, -1);
    tuning->SetActiveTrack(Chapters);
    const int shape = tuning->Resolved().ShapeIndex;
    EXPECT_GE(shape, 0);
    for (int i = 0; i < 10; ++i) {
        tuning->FindTrack(Chapters)->ResolveCurrentLevel();
        // The level source keeps returning 1, so resolving again must not draw another random
        // shape.
        EXPECT_EQ(tuning->Resolved().ShapeIndex, shape);
    }

    EventBus::FireGameEnded(nullptr, 40, GameMode::Default);
    EventBus::FireGameEnded(nullptr, 40, GameMode::TeamBattle);
    // Two games ended but one attempt is counted: the team battle is left out. The attempt goes to
    // the active track alone.
    EXPECT_EQ(VandorStorage::GetInt("DTS_CurrentLevelAttempts_Chapters"), 1);
    EXPECT_EQ(tuning->FindTrack(WorldLeague)->Attempts(), 0);
    tuning->Dispose();
}

TEST_F(DifficultyTuningTest, BiasedBotsKeepToTheirCellsAndApart) {
    using Helper = DifficultyTuningSpawnPositionHelper;
    const Rect arena{0.f, 0.f, 90.f, 90.f};
    // Cells are numbered 1 to 9 in rows from the top left, with y pointing up. The order goes by
    // distance from the wanted cell, then by number: 6 itself, its neighbours 3, 5 and 9, the
    // diagonals 2 and 8, then 4, 1 and 7.
    EXPECT_THAT(Helper::GetFallbackOrder(6), ElementsAre(6, 3, 5, 9, 2, 8, 4, 1, 7));
    EXPECT_EQ(Helper::GetCellFromPosition(arena, {0.f, 0.f}), 7);
    // The far edge lies outside the grid, so x = 90 belongs to no cell and gives 0.
    EXPECT_EQ(Helper::GetCellFromPosition(arena, {90.f, 10.f}), 0);
    const auto eastern = Helper::GetSpawnPosition(arena, 1, [](Vector2 point) { return point.x > 60.f; });
    // From cell 1 the order is 1, 2, 4, 5, 3. The first four have no point with x over 60, so cell
    // 3 is taken.
    EXPECT_EQ(Helper::GetCellFromPosition(arena, eastern.value()), 3);

    Helper helper;
    std::vector<Vector2> draws{{10.f, 80.f}, {80.f, 10.f}, {13.f, 80.f}};
    const Helper::BotRequest request{
        .ArenaRect = arena,
        .PlayerCell = 1,
        .Bias = Helper::BiasNear,
        .GetValidPosition = [&, next = std::size_t{0}]() mutable { return draws.at(next++); },
        .IsInsideMap = [](Vector2) { return true; }};
    EXPECT_EQ(helper.GetBotSpawnPosition(request), Vector2(10.f, 80.f));
    // The draw (80, 10) is in cell 9, far from the player, and is passed over. (13, 80) is in the
    // right cell but 3 away from the first bot, so it is pushed along the same line until it is 7
    // away. The helper has to remember the earlier bot for this.
    EXPECT_EQ(helper.GetBotSpawnPosition(request), Vector2(17.f, 80.f));
}

TEST_F(DifficultyTuningTest, ShippedShapesAreCounterClockwiseAndOfTheAreaAskedFor) {
    for (const CustomShape& shape : CustomShapeData::OrganicShapes().circularShapes) {
        // The signed area is positive for counter-clockwise points, so one check covers both
        // direction and size.
        EXPECT_NEAR(PolygonSignedArea(shape.Points), 20000.0, 20.0) << shape.Id;
    }
    for (int i = 0; i < 10; ++i) {
        const std::vector<Vector2> zone =
            CustomShapeData::IrregularShapes().GetShapePointsForTargetArea({50.f, 9.f}, 700.f);
        EXPECT_NEAR(PolygonSignedArea(zone), 700.0, 1.0);
        EXPECT_TRUE(PolygonContains(zone, {50.f, 9.f}));
    }
}

TEST_F(DifficultyTuningTest, AdaptiveBotsFollowTheTrendOnceTheGraceIsOver) {
    const AdaptiveDifficultyConfig config{.initialAverageBotDifficulty = 2.f,
                                          .performanceThresholds = {{"Good", 100.f, 1}, {"Poor", 20.f, -1}},
                                          .profileMappingThresholds = {{"Easy", {0.f, 2.f}}, {"Hard", {2.f, 5.f}}},
                                          .gracePeriodLevels = 3,
                                          .maxAverageBotDifficulty = 5};
    AdaptiveDifficultyState state(GameMode::Default, config);
    state.RecordLevelResult(130.f, /*gamesPlayed=*/2);
    // The start value 2 lies in both ranges and the first match, "Easy", wins. Results up to game
    // 3 fall in the grace and change nothing.
    EXPECT_EQ(state.GetCurrentMapping(), "Easy");
    state.RecordLevelResult(20.f, /*gamesPlayed=*/3);
    EXPECT_EQ(state.GetCurrentMapping(), "Easy");
    // Game 4 is past the grace and 20.5 is just above the "Poor" limit, so the mapping moves to
    // "Hard". The state built next sees that through storage.
    state.RecordLevelResult(20.5f, /*gamesPlayed=*/4);

    const AdaptiveDifficultyState restarted(GameMode::Default, config);
    EXPECT_EQ(restarted.GetCurrentMapping(), "Hard");
    EXPECT_EQ(restarted.GetNumberOfBots(200.f), 11);
}

TEST(EarlyProgress, TheShownShareRisesThroughItsKnotAndNeverFallsBelowTheRealOne) {
    // A shown share below the real one is refused, and so is a knot beyond 0.985, where the curve
    // meets the real share again.
    EXPECT_FALSE(EarlyProgressInterpolationCurve::TryCreate(0.5f, 0.4f));
    EXPECT_FALSE(EarlyProgressInterpolationCurve::TryCreate(0.99f, 0.99f));
    const auto curve = EarlyProgressInterpolationCurve::TryCreate(0.3f, 0.5f).value();
    EXPECT_FLOAT_EQ(curve.Shown01(0.3f), 0.5f);
    EXPECT_FLOAT_EQ(curve.Shown01(0.985f), 0.985f);
    for (float real = 0.01f; real <= 1.f; real += 0.01f) {
        EXPECT_GE(curve.Shown01(real), real);
        EXPECT_GT(curve.Shown01(real), curve.Shown01(real - 0.01f));
    }
}

TEST(EarlyProgress, TheAssistIsForWeakGamesAndNeverCompletesACountry) {
    using EarlyProgressAssistRules::ShouldGrant;
    EarlyProgressAssistConfig config;
    config.IsEnabled = true;
    // The refusals below each step over one limit: 85 for 84, 11 for 10 and 1 for 0. The 40 in the
    // last two is well under its limit, so it cannot be the cause.
    EXPECT_TRUE(ShouldGrant(config, 0, 10, 84));
    EXPECT_FALSE(ShouldGrant(config, 0, 10, 85));
    EXPECT_FALSE(ShouldGrant(config, 0, 11, 40));
    EXPECT_FALSE(ShouldGrant(config, 1, 10, 40));
}

} // namespace

} // namespace Corvel
