/*
 * Checks the building blocks of the lockstep simulation one by one: fixed-point maths, an ordered
 * hash set, byte conversion, an entity store, grid search and behaviour trees. The tests share no
 * state. Several pin exact results, such as raw values, item order or the sequence of leaves run,
 * while roots and trigonometry are held to a small error against the standard library.
 */
#include "online/lockstep/ai/BehaviourTree.h"
#include "online/lockstep/ai/GridSearch.h"
#include "online/lockstep/core/DeterministicHashSet.h"
#include "online/lockstep/core/FixedString.h"
#include "online/lockstep/core/Serialization.h"
#include "online/lockstep/frame/EntityStore.h"

#include <gmock/gmock.h>

#include <cmath>

namespace Corvel::Lockstep {
namespace {

using namespace FixedMath;

// Halves go towards positive infinity: 1.5 raw units become 2 and -1.5 become -1. Division and
// FromFloat cut towards zero instead, so -65536 / 3 gives -21845 and -6553.6 gives -6553.
TEST(FixedPoint, ProductsRoundHalvesUpAndQuotientsTruncate) {
    EXPECT_EQ((Fixed::FromRaw(3) * 0.5_fx).Raw, 2);
    EXPECT_EQ((Fixed::FromRaw(-3) * 0.5_fx).Raw, -1);
    EXPECT_EQ((Fixed(-1) / 3).Raw, -21845);
    EXPECT_EQ(Fixed(1'000'000) * 1'000'000 / 1'000'000, 1'000'000);
    EXPECT_EQ(Fixed::FromFloat(-0.1f).Raw, -6553);
    EXPECT_THROW(Fixed::FromFloat(1e20f), SimulationError);
}

TEST(FixedPoint, RootsAndTrigonometryAreRightToTheLastBitOrTwo) {
    constexpr double Tolerance = 2.0 / Fixed::RawOne;
    // The range passes a full turn in both directions, so angles beyond one period are covered
    // too.
    for (Fixed angle = -7; angle < 7; angle += 0.013_fx) {
        const FixedVector2 far = FixedVector2::FromAngle(angle) * 50;
        EXPECT_NEAR(Sin(angle).AsFloat(), std::sin(angle.AsFloat()), Tolerance);
        EXPECT_NEAR(Cos(angle).AsFloat(), std::cos(angle.AsFloat()), Tolerance);
        EXPECT_NEAR(far.Angle().AsFloat(), std::atan2(far.Y.AsFloat(), far.X.AsFloat()), Tolerance);
        EXPECT_NEAR(Sqrt(Abs(far.X)).AsFloat(), std::sqrt(std::abs(far.X.AsFloat())), Tolerance);
        // Dividing by 100'000 leaves a vector about 33 raw units long, so normalizing must not
        // lose precision on tiny input; twice the tolerance is allowed here.
        EXPECT_NEAR((far / 100'000).Normalized().Magnitude().AsFloat(), 1.0, 2 * Tolerance);
    }
    EXPECT_EQ(FixedVector2::FromAngle(0), FixedVector2::Right());
    // A zero vector has no direction and comes back as zero.
    EXPECT_EQ(FixedVector2().Normalized(), FixedVector2());
}

struct Crowded {
    std::size_t Value;

    // Only seven hashes are possible, so unequal values often collide: 3 and 10 both give 27, and
    // equality has to tell them apart.
    std::size_t Hash() const { return Value % 7 * 9; }
    bool operator==(const Crowded&) const = default;
};

TEST(DeterministicSet, KeepsTheOrderOfAListWithSwapRemovalThroughCollisions) {
    DeterministicHashSet<Crowded> set;
    std::vector<Crowded> list;
    auto random = RandomStream::Seeded(1);
    for (int step = 0; step < 3000; ++step) {
        const Crowded item{random.NextIndex(40)};
        if (const auto found = std::ranges::find(list, item); found == list.end()) {
            ASSERT_TRUE(set.Add(item));
            list.push_back(item);
        } else {
            // The list mirrors the removal by moving its last item into the gap: taking b from a,
            // b, c, d leaves a, d, c. The set must end up in that same order.
            ASSERT_TRUE(set.Remove(item));
            *found = list.back();
            list.pop_back();
        }
        ASSERT_TRUE(std::ranges::equal(set.Items(), list));
    }
}

TEST(Bytes, TextLosesWholeCharactersAndBadListsAreRefused) {
    // Thirty letters and the two-byte é make 32 bytes, more than fits, and the é is dropped whole
    // rather than split.
    EXPECT_EQ(FixedString32(std::string(30, 'a') + "é").View(), std::string(30, 'a'));
    EXPECT_EQ(FromBytes<std::vector<int>>(ToBytes(std::vector{-1, 300})), (std::vector{-1, 300}));
    // Malformed input must yield no list at all, not a partial one; even empty input is not read
    // as an empty list.
    for (const Bytes& bad : {Bytes{}, Bytes{2, 1}, Bytes{1, 1, 1}, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x7F}}) {
        EXPECT_FALSE(FromBytes<std::vector<int>>(bad));
    }
}

struct Health {
    int Value = 0;
};
struct Asleep {};

TEST(Entities, AStaleReferenceNeverReachesTheIndexsNextTenant) {
    EntityStore<Health, Asleep> store;
    const Entity first = store.Create(Health{1}, Asleep{});
    const Entity second = store.Create(Health{2});
    store.Destroy(first);
    const Entity third = store.Create(Health{3});
    // The reference is stale, since third now holds its index. If this write landed on third, the
    // filter below would leave third out.
    store.Set<Asleep>(first);

    EXPECT_EQ(third.Index, first.Index);
    EXPECT_EQ(store.TryGet<Health>(first), nullptr);
    // The reused index also puts third ahead of second, although it was created later.
    EXPECT_EQ(store.Filter<Health>(Without<Asleep>{}).Collect(), (std::vector{third, second}));
    EXPECT_EQ(Entity::Parse(fmt::format("{}", third)), third);
    EXPECT_FALSE(Entity::Parse("E.1"));
}

TEST(GridSearching, GoesAroundWallsAndAcceptsBlockedEnds) {
    GridSearch search(5, 5, 100);
    // Column 2 is walled from row 0 to row 3, so (2, 4) is the only way across. Both ends of the
    // path are blocked as well, which must not stop the search.
    for (const GridPosition blocked : {GridPosition{0, 0}, {4, 0}, {2, 0}, {2, 1}, {2, 2}, {2, 3}}) {
        search.SetOpen(blocked, false);
    }
    const auto path = search.FindPath({0, 0}, {4, 0});
    EXPECT_EQ(path.front(), (GridPosition{0, 0}));
    EXPECT_EQ(path.back(), (GridPosition{4, 0}));
    EXPECT_NE(std::ranges::find(path, GridPosition{2, 4}), path.end());

    // With the last gap closed there is no route, and the result is an empty path.
    search.SetOpen({2, 4}, false);
    EXPECT_TRUE(search.FindPath({0, 0}, {4, 0}).empty());
}

class BareFrame final : public FrameBase {
public:
    explicit BareFrame(FrameContext& context) : FrameBase(context, 0) {}
    void CopyFrom(const FrameBase&) override {}
};

TEST(BehaviourTrees, AReactiveDecoratorInterruptsBothWaysAndBranchesStartOver) {
    struct Diary {
        bool IsAlarmed = false;
        std::string Deeds;
    };
    BehaviourTree<Diary> tree;
    const auto deed = [&](char letter, NodeStatus status) {
        // The leaf runs later, during Update, so it copies letter and status; references to them
        // would dangle once deed returns.
        return tree.Leaf([=](Diary& diary) {
            diary.Deeds += letter;
            return status;
        });
    };
    const auto flee =
        tree.Decorator([](Diary& diary) { return diary.IsAlarmed; }, AbortMode::Both, deed('f', NodeStatus::Running));
    tree.Selector({flee, tree.Sequence({deed('p', NodeStatus::Success), deed('w', NodeStatus::Running)})});

    FrameContext context;
    BareFrame frame(context);
    BehaviourAgent agent;
    Diary diary;
    // The first update runs p and w, the second resumes at w without repeating p. The alarm then
    // interrupts w for two rounds of f, and when it ends, f is interrupted and the sequence starts
    // again from p.
    for (const bool isAlarmed : {false, false, true, true, false}) {
        diary.IsAlarmed = isAlarmed;
        tree.Update(frame, agent, diary);
    }
    EXPECT_EQ(diary.Deeds, "pwwffpw");
}

} // namespace
} // namespace Corvel::Lockstep
