/*
 * Checks the chapter scenes through fixed numbers: the shape of the ground and the places on the
 * road, the pieces that make up the season map, and the bars at the level's end. The map is tested
 * in two steps. ChooseChunks first picks pieces from a database by their node counts, with no
 * scene needed; ChaptersMapChunkRoot then loads and shows a piece as the view scrolls towards it,
 * which needs a screen and a registered template.
 */
#include "appservices/AppServicesTest.h"
#include "engine/assets/Assets.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "meta/chapters/levelend/ChaptersLevelEndProgressBar.h"
#include "meta/chapters/scene/ChapterBackgroundController.h"
#include "meta/chapters/scene/EcoRewardElement.h"
#include "meta/chapters/season/ChaptersMapBackground.h"
#include "meta/chapters/season/ChaptersMapChunkRoot.h"
#include "ui/kit/Kit.h"

namespace Corvel {
namespace {

using namespace Kit;

// The ground

TEST(ChapterGround, StaysLevelUpToItsBendThenDropsToAFixedDepth) {
    using Ground = ChapterBackgroundController;
    EXPECT_EQ(Ground::Slope(0.f), 0.f);
    EXPECT_EQ(Ground::Slope(14.5f), 0.f);
    // Past 14.5 the ground turns by one degree a unit on an arc of 108, so 15.5 stands for 1
    // degree. At 44.5 the bend has reached 30 degrees, and 108 * (1 - cos 30) = 14.47 is the depth
    // that it keeps from there on.
    EXPECT_NEAR(Ground::Slope(15.5f), -108.f * (1.f - std::cos(glm::radians(1.f))), 1e-5f);
    EXPECT_NEAR(Ground::Slope(44.5f), -14.47f, 0.01f);
    EXPECT_EQ(Ground::Slope(80.f), Ground::Slope(44.5f));
    EXPECT_EQ(Ground::SlopeNormal(14.5f), Vector3(0.f, 1.f, 0.f));
    // The normal stands upright again where the bend ends, as the ground beyond is level, only
    // lower.
    EXPECT_EQ(Ground::SlopeNormal(44.5f), Vector3(0.f, 1.f, 0.f));
    const Vector3 bent = Ground::SlopeNormal(29.5f);
    EXPECT_NEAR(glm::length(bent), 1.f, 1e-5f);
    // 29.5 is 15 degrees into the bend. The drop grows by 108 * pi / 180 = 1.885 times the sine of
    // the angle for each unit of z, about 0.488 here, and the normal leans forward by that ratio.
    EXPECT_NEAR(bent.z / bent.y, 1.885f * std::sin(glm::radians(15.f)), 1e-3f);
}

TEST(ChapterRoad, ElementsStandInTheirLaneAtTheirHeight) {
    EXPECT_EQ(SceneElement::X(RoadLane::Left), -0.5f);
    EXPECT_EQ(SceneElement::X(RoadLane::Right), 0.5f);
    EXPECT_EQ(SceneElement::X(RoadLane::Center), 0.f);
    // The two rewards differ only in kind and lane, and it is the kind that sets the height: a
    // chest stands at 0.5, a currency at -0.1.
    const EcoRewardElement chest(CurrencyAmount::Chest(ChestType::Classic), 2, 30.f, RoadLane::Left);
    const EcoRewardElement coins({Currency::CO, 500}, 2, 30.f, RoadLane::Right);
    EXPECT_EQ(chest.BaseElevation(), 0.5f);
    EXPECT_EQ(coins.BaseElevation(), -0.1f);
    EXPECT_EQ(chest.ZCenter(), 30.f);
    EXPECT_EQ(chest.Status, ElementStatus::Unloaded);
}

// The season map

ChaptersChunkEntry Piece(ChunkId id, int nodes, int height = 300) {
    // The number of points is what counts as the piece's nodes. Their spacing of 40 and the
    // template path play no part in choosing pieces.
    std::vector<Vector2Int> points;
    for (int i = 0; i < nodes; ++i) {
        points.emplace_back(0, 40 * i);
    }
    return {{id, height, points}, "Test/" + std::to_string(static_cast<int>(id))};
}

// Holds middle pieces of 1, 2, 3 and 6 nodes, with two of the largest. There are none of 4 or 5,
// so those remainders have to be split.
ChaptersChunkDB Database() {
    return {{Piece(ChunkId::Chap1_start, 1), Piece(ChunkId::Chap1_Nod1_V1, 1), Piece(ChunkId::Chap1_Nod2_V1, 2),
             Piece(ChunkId::Chap1_Nod3_V1, 3), Piece(ChunkId::Chap1_Nod6_V1, 6), Piece(ChunkId::Chap1_Nod6_V2, 6),
             Piece(ChunkId::Chap1_stadium, 1)}};
}

std::vector<int> NodeCounts(const std::vector<const ChaptersChunkEntry*>& pieces) {
    std::vector<int> counts;
    for (const ChaptersChunkEntry* piece : pieces) {
        counts.push_back(piece->Data.NodesCount());
    }
    return counts;
}

TEST(SeasonMap, PiecesAddUpToTheRoadBetweenTheBeachAndTheStadium) {
    struct Case {
        int nodes;
        std::vector<int> middle;
    };
    const ChaptersChunkDB db = Database();
    // Two nodes are the beach's and the stadium's; 4 left take 3 then 1, 5 left take 3 then 2.
    for (const Case& test : {Case{21, {1, 6, 6, 6}}, Case{6, {1, 3}}, Case{7, {2, 3}}, Case{3, {1}}, Case{2, {}}}) {
        const auto pieces = ChaptersMapBackground::ChooseChunks(db, test.nodes);
        ASSERT_GE(pieces.size(), 2u) << test.nodes;
        EXPECT_EQ(pieces.front()->Data.ID, ChunkId::Chap1_start);
        EXPECT_EQ(pieces.back()->Data.ID, ChunkId::Chap1_stadium);
        // Leaves out both end pieces and sorts the rest, because the test fixes which sizes are
        // used and not their order. For 21 nodes, 19 lie between the ends: 6 + 6 + 6 + 1.
        std::vector<int> middle = NodeCounts({pieces.begin() + 1, pieces.end() - 1});
        std::ranges::sort(middle);
        EXPECT_EQ(middle, test.middle) << test.nodes;
    }
}

TEST(SeasonMap, IsTheSameForEveryoneAndUsesEveryPieceOfASizeBeforeRepeatingOne) {
    const ChaptersChunkDB db = Database();
    const auto first = ChaptersMapBackground::ChooseChunks(db, 26);
    // The pieces are pointers into db, so this compares the very entries chosen and not just their
    // sizes. Both calls must use the same database for that.
    EXPECT_EQ(first, ChaptersMapBackground::ChooseChunks(db, 26));
    // Four pieces of six out of two: each of them twice, and never one beside itself where another could go.
    int v1 = 0;
    // The ends are skipped, but each middle piece is compared with the one before it. 26 nodes
    // leave 24, four pieces of six, so the two kinds have to take turns.
    for (std::size_t i = 1; i + 1 < first.size(); ++i) {
        v1 += first[i]->Data.ID == ChunkId::Chap1_Nod6_V1;
        EXPECT_NE(first[i]->Data.ID, first[i - 1]->Data.ID);
    }
    EXPECT_EQ(v1, 2);
}

TEST(SeasonMap, RefusesADatabaseWithoutTheSizeItNeeds) {
    ChaptersChunkDB db = Database();
    std::erase_if(db.Chapter1Entries, [](const auto& entry) { return entry.Data.NodesCount() == 3; });
    // 6 nodes leave 4 for the middle, which begins with a piece of 3. With that size gone it
    // throws instead of making do with smaller pieces.
    EXPECT_THROW(ChaptersMapBackground::ChooseChunks(db, 6), std::runtime_error);
    // The first entry is the starting piece. A road of 3 nodes needs only a piece of 1 besides the
    // ends, and that is still there, so it is the missing start that makes this throw.
    db.Chapter1Entries.erase(db.Chapter1Entries.begin());
    EXPECT_THROW(ChaptersMapBackground::ChooseChunks(db, 3), std::runtime_error);
}

class SeasonMapPieces : public AppServicesTest {
protected:
    // Registered before any piece is set up, as loading looks the template up under the path that
    // the tests hand to Setup.
    SeasonMapPieces() {
        Assets::RegisterTemplate(
            "Test/Piece", [](Node& parent) -> Ref<Object> { return Ref<Node>(&Group(parent, "Drawing").GetNode()); });
    }

    Node& _screen = ScreenCanvas(Scenes::Active().Root(), "Screen");
};

TEST_F(SeasonMapPieces, LoadWhenTheViewComesWithinReachAndShowOnlyWhileInView) {
    struct Case {
        float scroll;
        bool loads;
    };
    // The piece runs from 1000 to 1300; the view is 500 high.
    for (const Case& test : {Case{1600.f, true}, Case{1600.1f, false}, Case{200.1f, true}, Case{200.f, false}}) {
        // A fresh piece for each case, since one that has loaded would stay loaded and hide the
        // next result. Loading reaches 300 beyond the view here: from 1600 the piece's end at 1300
        // is just near enough, while from 200 the view ends at 700, exactly 300 short, which is
        // not.
        const Ref<ChaptersMapChunkRoot> piece = ChaptersMapChunkRoot::Build(_screen);
        piece->Setup({ChunkId::Chap1_Nod1_V1, 300, {{0, 150}}}, 1000.f, "Test/Piece");
        piece->UpdateState(test.scroll, 500.f);
        // Either state will do right after the update, as the load may still be running. Two
        // frames later it must have finished.
        EXPECT_EQ(piece->IsLoading() || piece->Loaded(), test.loads) << test.scroll;
        RunFrames(2);
        EXPECT_EQ(piece->Loaded(), test.loads) << test.scroll;
        EXPECT_FALSE(piece->Visible());
        EXPECT_EQ(piece->Owner().Name(), "Chap1_Nod1_V1");
    }

    const Ref<ChaptersMapChunkRoot> piece = ChaptersMapChunkRoot::Build(_screen);
    piece->Setup({ChunkId::Chap1_Nod1_V1, 300, {{0, 150}}}, 1000.f, "Test/Piece");
    piece->UpdateState(1000.f, 500.f);
    RunFrames(2);
    // The field loads stands for being visible here. At a scroll of 1300 the piece's end touches
    // the top of the view and still shows; at 500 its start only touches the bottom, at 1000, and
    // does not.
    for (const Case& test : {Case{1300.f, true}, Case{1300.1f, false}, Case{500.1f, true}, Case{500.f, false}}) {
        piece->UpdateState(test.scroll, 500.f);
        EXPECT_EQ(piece->Visible(), test.loads) << test.scroll;
    }
}

// The level end's bars

TEST_F(SeasonMapPieces, AKillBarIsFullPastItsLastRequirementButKeepsCounting) {
    const Ref<ChaptersLevelEndProgressBar> bar = ChaptersLevelEndProgressBar::Build(
        _screen, "skull", Tones::Special.face, ChaptersLevelEndProgressBar::ValueTextMode::Count);
    bar->SetCountScale(15.f);
    // 20 kills out of 15 give 1.33. The bar stops at 1, but the text is worked out from the value
    // before it is cut off, 1.33 * 15 = 20. Below zero, both stop at 0.
    bar->SetValue(20.f / 15.f);
    EXPECT_EQ(bar->Value(), 1.f);
    EXPECT_EQ(bar->ValueText()->Text(), "20");
    bar->SetValue(-1.f);
    EXPECT_EQ(bar->Value(), 0.f);
    EXPECT_EQ(bar->ValueText()->Text(), "0");

    const Ref<ChaptersLevelEndProgressBar> paint = ChaptersLevelEndProgressBar::Build(
        _screen, "brush", Tones::Danger.face, ChaptersLevelEndProgressBar::ValueTextMode::Percentage);
    const Task<> fill = paint->SetValueAsync(0.425f, 0.5f, std::nullopt, {});
    // Half of the 0.5 seconds, so the bar must be strictly between its start and its goal. A fill
    // that jumped to either end would fail here.
    RunSeconds(0.25f);
    EXPECT_GT(paint->Value(), 0.f);
    EXPECT_LT(paint->Value(), 0.425f);
    Await(fill);
    // A half goes to the even neighbour.
    EXPECT_EQ(paint->ValueText()->Text(), "42%");
}

} // namespace
} // namespace Corvel
