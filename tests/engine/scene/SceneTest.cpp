#include "engine/runtime/Time.h"
#include "engine/scene/ComponentLoop.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string_view>
#include <vector>

namespace Corvel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

std::vector<std::string> calls;

class Probe final : public Component {
public:
    Action onUpdate;
    Action onDestroy;
    std::vector<float> fixedDeltas;

private:
    void Note(const char* what) { calls.push_back(Owner().Name() + ' ' + what); }

    void OnWake() override { Note("wake"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnDisable() override { Note("disable"); }
    void OnFixedStep() override { fixedDeltas.push_back(Time::Delta()); }

    void OnUpdate() override {
        Note("update");
        if (onUpdate) {
            onUpdate();
        }
    }

    void OnDestroy() override {
        Note("destroy");
        if (onDestroy) {
            onDestroy();
        }
    }
};

struct SceneTest : EngineTest {
    SceneTest() { calls.clear(); }

    static std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }
};

TEST_F(SceneTest, ATemplateWakesParentsFirstAndADestroyedBranchIsDisabledFirst) {
    const Draft root(Scenes::Active().Root(), "A");
    auto& parent = root->Add<Probe>();
    const Handle<Probe> child = root->CreateChild("B").Add<Probe>();
    root->CreateChild("Asleep", /*active=*/false).Add<Probe>();
    parent.onDestroy = [child] { EXPECT_TRUE(child); };
    EXPECT_THAT(calls, IsEmpty());

    root.Wake(parent);
    RunFrames();
    EXPECT_THAT(TakeCalls(),
                ElementsAre("A wake", "A enable", "B wake", "B enable", "A start", "B start", "A update", "B update"));

    DestroyImmediate(*root);
    EXPECT_THAT(TakeCalls(), ElementsAre("A disable", "B disable", "A destroy", "B destroy"));
    EXPECT_FALSE(child);
}

TEST_F(SceneTest, ReenablingUpdatesOnceAndNeverStartsAgain) {
    auto& probe = Node::Create("A").Add<Probe>();
    RunFrames();
    probe.SetEnabled(false);
    probe.SetEnabled(true);
    TakeCalls();
    RunFrames();
    EXPECT_THAT(calls, ElementsAre("A update"));
}

// The loop drops a component's place as it passes it, so one that a later component turns off, or off and on again,
// behind its update must still be updated no more than once in each later frame.
TEST_F(SceneTest, AComponentTurnedOffBehindItsUpdateIsUpdatedOnceAFrameAfter) {
    auto& early = Node::Create("A").Add<Probe>();
    auto& late = Node::Create("B").Add<Probe>();
    RunFrames();
    int frame = 0;
    late.onUpdate = [&] {
        ++frame;
        if (frame == 1) {
            early.SetEnabled(false);
        } else if (frame == 2) {
            early.SetEnabled(true);
            early.SetEnabled(false);
            early.SetEnabled(true);
        }
    };
    TakeCalls();
    RunFrames(3);
    EXPECT_THAT(TakeCalls(), ElementsAre("A update", "B update", "A disable", "B update", "A enable", "A disable",
                                         "A enable", "B update", "A update"));
}

// A component that sleeps in a phase leaves its list and comes back to the place that its enabling gave it, once
// however often it slept and woke meanwhile, and re-enabling does not wake it.
TEST_F(SceneTest, ASleepingComponentIsPassedOverAndWakesInItsOwnPlace) {
    auto& a = Node::Create("A").Add<Probe>();
    auto& b = Node::Create("B").Add<Probe>();
    Node::Create("C").Add<Probe>();
    RunFrames();
    ComponentLoop::SetAsleep(b, Phase::Update, true);
    Node::Create("D").Add<Probe>();
    TakeCalls();
    RunFrames();
    EXPECT_THAT(TakeCalls(), ElementsAre("D start", "A update", "C update", "D update"));

    ComponentLoop::SetAsleep(b, Phase::Update, false);
    RunFrames();
    EXPECT_THAT(TakeCalls(), ElementsAre("A update", "B update", "C update", "D update"));

    // Asleep and awake again before the loop passed it: it keeps its one place.
    a.onUpdate = [&b] {
        ComponentLoop::SetAsleep(b, Phase::Update, true);
        ComponentLoop::SetAsleep(b, Phase::Update, false);
    };
    RunFrames(2);
    EXPECT_THAT(TakeCalls(), ElementsAre("A update", "B update", "C update", "D update", "A update", "B update",
                                         "C update", "D update"));

    a.onUpdate = nullptr;
    ComponentLoop::SetAsleep(b, Phase::Update, true);
    b.SetEnabled(false);
    b.SetEnabled(true);
    RunFrames();
    EXPECT_THAT(TakeCalls(), ElementsAre("B disable", "B enable", "A update", "C update", "D update"));
}

/// Updates in the place that its order gives it.
class Ranked final : public Component {
public:
    explicit Ranked(int order) : _order(order) {}

private:
    int UpdateOrder() const override { return _order; }
    void OnUpdate() override { calls.push_back(Owner().Name()); }

    int _order;
};

// Many components that start in one frame, as a bot's do, take their places among those already running as each
// would have alone: by order, then by when they were enabled, and one that slept and woke keeps its one place.
TEST_F(SceneTest, ComponentsStartedTogetherTakeThePlacesOfTheirOrdersAndEnablings) {
    struct Expected {
        int order;
        int enabled;
        std::string name;
    };
    std::vector<Expected> expected;
    std::vector<Ranked*> running;
    int enablings = 0;
    const auto add = [&](int order) {
        const std::string name = "R" + std::to_string(expected.size());
        running.push_back(&Node::Create(name).Add<Ranked>(order));
        expected.push_back({order, enablings++, name});
    };
    const auto order = [](std::size_t i) { return static_cast<int>((i * 7) % 5) - 2; };
    for (std::size_t i = 0; i < 12; ++i) {
        add(order(i));
    }
    RunFrames();
    TakeCalls();

    for (std::size_t i = 12; i < 40; ++i) {
        add(order(i) * 3);
    }
    ComponentLoop::SetAsleep(*running[3], Phase::Update, true);
    ComponentLoop::SetAsleep(*running[3], Phase::Update, false);
    running[5]->SetEnabled(false);
    running[5]->SetEnabled(true);
    expected[5].enabled = enablings++;
    RunFrames();

    std::ranges::sort(expected, {}, [](const Expected& e) { return std::pair(e.order, e.enabled); });
    std::vector<std::string> names;
    for (const Expected& e : expected) {
        names.push_back(e.name);
    }
    EXPECT_EQ(TakeCalls(), names);
}

TEST_F(SceneTest, TheLoopSurvivesAThrowAndDestructionInMidUpdate) {
    auto& first = Node::Create("A").Add<Probe>();
    const Handle<Node> victim = Node::Create("B").Add<Probe>().Owner();
    Node::Create("C").Add<Probe>();
    first.onUpdate = [&] {
        DestroyImmediate(victim);
        DestroyImmediate(first.Owner());
        throw std::runtime_error("boom");
    };
    RunFrames();
    EXPECT_TRUE(TakeError("boom"));
    EXPECT_THAT(calls, testing::Contains("C update"));
    EXPECT_THAT(calls, testing::Not(testing::Contains("B update")));
}

TEST_F(SceneTest, AComponentDestroyedWhileListedIsNeverCalledAgainAndIsFreedOnceThePhasesPassIt) {
    Node& node = Node::Create("A");
    RunFrames();
    const size_t before = Object::LiveCount();
    const Handle<Probe> probe = node.Add<Probe>();
    RunFrames();
    // Turned off and on again: the probe stands in every phase twice, once for each enabling, when it goes.
    probe->SetEnabled(false);
    probe->SetEnabled(true);
    Destroy(*probe);
    TakeCalls();
    RunFrames(2);
    EXPECT_FALSE(probe);
    EXPECT_THAT(TakeCalls(), ElementsAre("A update", "A disable", "A destroy"));
    EXPECT_EQ(Object::LiveCount(), before);
}

TEST_F(SceneTest, FixedStepsFollowTheStepAndTheTimeScale) {
    auto& probe = Node::Create("A").Add<Probe>();
    Time::SetFixedStep(FrameSeconds);
    for (size_t frame = 1; frame <= 600; ++frame) {
        RunFrames();
        ASSERT_EQ(probe.fixedDeltas.size(), frame);
    }
    probe.fixedDeltas.clear();
    Time::SetFixedStep(0.25f);
    RunSeconds(0.6f);
    Time::SetScale(0.f);
    RunSeconds(1.f);
    EXPECT_THAT(probe.fixedDeltas, ElementsAre(0.25f, 0.25f));
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPoseAndFollowsTheNewParent) {
    Node& parent = Node::Create("Parent");
    parent.SetLocalPosition({10.f, 0.f, 0.f});
    parent.SetLocalEulerAngles({0.f, 0.f, 90.f});
    parent.SetLocalScale(2.f);
    Node& child = Node::Create("Child");
    child.SetPosition({10.f, 4.f, 0.f});

    child.SetParent(parent);
    EXPECT_TRUE(Approximately(child.LocalPosition(), {2.f, 0.f, 0.f}));
    EXPECT_TRUE(Approximately(child.WorldScale(), Vector3(1.f)));
    EXPECT_TRUE(Approximately(child.Right(), Axis::Right));
    EXPECT_EQ(child.Path(), "Parent/Child");
    EXPECT_THROW(parent.SetParent(child), std::invalid_argument);

    const uint32_t version = child.TransformVersion();
    parent.SetLocalPosition({});
    EXPECT_NE(child.TransformVersion(), version);
    EXPECT_TRUE(Approximately(child.Position(), {0.f, 4.f, 0.f}));
}

// Play is replayed from a seed, so a position worked out without the node's own matrix must not differ from that
// matrix's in a single bit, whether the node's matrix is stale or not.
TEST_F(SceneTest, APositionIsTheWorldMatrixsToTheLastBit) {
    Node& grandparent = Node::Create("Grandparent");
    grandparent.SetLocalPosition({3.1f, -7.3f, 0.45f});
    grandparent.SetLocalEulerAngles({12.f, -31.f, 77.f});
    grandparent.SetLocalScale({1.3f, 0.7f, 2.1f});
    Node& parent = Node::Create("Parent");
    parent.SetParent(grandparent, /*keepWorldPose=*/false);
    parent.SetLocalPosition({-0.37f, 5.9f, 1.01f});
    parent.SetLocalEulerAngles({-44.f, 8.f, 191.f});
    Node& child = Node::Create("Child");
    child.SetParent(parent, /*keepWorldPose=*/false);
    child.SetLocalEulerAngles({5.f, 61.f, -13.f});
    child.SetLocalScale(0.3f);

    const auto bits = [](Vector3 point) {
        return std::array{std::bit_cast<std::uint32_t>(point.x), std::bit_cast<std::uint32_t>(point.y),
                          std::bit_cast<std::uint32_t>(point.z)};
    };
    for (const Vector3 local :
         {Vector3(0.1f, 0.2f, 0.3f), Vector3(-13.7f, 0.001f, 9.99f), Vector3(1e4f, -3e-3f, 7.f)}) {
        child.SetLocalPosition(local);
        const Vector3 found = child.Position();
        const Vector3 fromMatrix(child.WorldMatrix()[3]);
        EXPECT_EQ(bits(found), bits(fromMatrix));
        EXPECT_EQ(bits(child.Position()), bits(fromMatrix));
    }
}

// A node that neither turns nor scales takes its parent's matrix with a new last column, in place of the product. The
// product adds zeros to the parent's columns, which can flip the sign of a zero: the answer must still be the product's
// to the last bit, and a parent with an infinity or NaN, which times zero is no zero, must still spread it as the
// product does.
TEST_F(SceneTest, ANodeThatOnlyMovesHasItsParentsMatrixTimesItsOwnToTheLastBit) {
    constexpr float Infinity = std::numeric_limits<float>::infinity();
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Vector3 parentPosition;
        Quaternion parentRotation;
        Vector3 parentScale;
        Vector3 local;
    };
    // Negative scales make negative zeros in the parent's columns; a row whose four entries are all negative keeps
    // them.
    const Case cases[] = {
        {{3.1f, -7.3f, 0.45f}, Euler(12.f, -31.f, 77.f), {1.3f, 0.7f, 2.1f}, {0.4f, -2.f, 9.f}},
        {{-5.f, -6.f, -7.f}, Quaternion(), {-1.f, -1.f, -1.f}, {1.f, 2.f, 3.f}},
        {{5.f, -6.f, 7.f}, Quaternion(), {-1.f, -2.f, -3.f}, {}},
        {{2.f, 3.f, 4.f}, Quaternion(), {-1.f, 1.f, 1.f}, {1.f, -1.f, 0.5f}},
        {{-0.f, -0.f, -0.f}, Quaternion(), {-1.f, -1.f, -1.f}, {-0.f, 0.f, -0.f}},
        {{0.f, -1.f, 0.f}, Quaternion(1.f, -0.f, 0.f, -0.f), {1.f, -1.f, 1.f}, {2.f, 0.f, -2.f}},
        {{-2.f, -2.f, -2.f}, Euler(0.f, 180.f, 0.f), {-1.f, 1.f, -1.f}, {0.5f, 0.5f, 0.5f}},
        {{Infinity, 1.f, 2.f}, Quaternion(), {1.f, 1.f, 1.f}, {1.f, 1.f, 1.f}},
        {{1.f, NaN, 2.f}, Quaternion(), {-1.f, 1.f, 1.f}, {}},
        {{1.f, 2.f, 3.f}, Quaternion(), {Infinity, 1.f, -1.f}, {1.f, 0.f, 0.f}},
    };
    const auto bits = [](const Matrix4& matrix) {
        std::array<std::uint32_t, 16> words;
        std::memcpy(words.data(), &matrix, sizeof words);
        return words;
    };
    Node& grandparent = Node::Create("Grandparent");
    Node& parent = grandparent.CreateChild("Parent");
    Node& child = parent.CreateChild("Child");
    grandparent.SetLocalPosition({1.f, -1.f, 0.f});
    for (int index = 0; const Case& each : cases) {
        parent.SetLocalPosition(each.parentPosition);
        parent.SetLocalRotation(each.parentRotation);
        parent.SetLocalScale(each.parentScale);
        child.SetLocalPosition(each.local);
        const Matrix4 product = parent.WorldMatrix() * Compose(each.local, Quaternion(), Vector3(1.f));
        EXPECT_EQ(bits(child.WorldMatrix()), bits(product)) << "case " << index;
        EXPECT_EQ(bits(grandparent.WorldMatrix() * parent.LocalMatrix()), bits(parent.WorldMatrix()))
            << "case " << index;
        ++index;
    }
}

// Rotations and scales are kept between calls, so each must still be the product of the chain above, in the same
// order to the last bit, after any change up there: one asked for alone, with the matrices above never worked out, too.
TEST_F(SceneTest, AWorldRotationAndScaleFollowEveryChangeAboveThem) {
    Node& grandparent = Node::Create("Grandparent");
    Node& parent = Node::Create("Parent");
    parent.SetParent(grandparent, /*keepWorldPose=*/false);
    Node& child = Node::Create("Child");
    child.SetParent(parent, /*keepWorldPose=*/false);
    Node& other = Node::Create("Other");
    other.SetLocalEulerAngles({-3.f, 17.f, 129.f});
    other.SetLocalScale({0.9f, 1.7f, 0.2f});
    child.SetLocalEulerAngles({5.f, 61.f, -13.f});
    child.SetLocalScale(0.3f);

    const auto expectChain = [&child](std::string_view step) {
        SCOPED_TRACE(step);
        std::vector<const Node*> chain;
        for (const Node* node = &child; node != nullptr; node = node->Parent()) {
            chain.insert(chain.begin(), node);
        }
        Quaternion rotation = chain.front()->LocalRotation();
        Vector3 scale = chain.front()->LocalScale();
        for (std::size_t index = 1; index < chain.size(); ++index) {
            rotation = rotation * chain[index]->LocalRotation();
            scale = scale * chain[index]->LocalScale();
        }
        EXPECT_EQ(child.Rotation(), rotation);
        EXPECT_EQ(child.WorldScale(), scale);
    };
    expectChain("at first");
    grandparent.SetLocalEulerAngles({12.f, -31.f, 77.f});
    expectChain("the grandparent turned");
    grandparent.SetLocalScale({1.3f, 0.7f, 2.1f});
    child.Rotation();
    expectChain("the grandparent scaled");
    parent.SetLocalEulerAngles({-44.f, 8.f, 191.f});
    parent.SetLocalScale(2.5f);
    expectChain("the parent turned and scaled");
    child.SetLocalEulerAngles({1.f, 2.f, 3.f});
    expectChain("the child turned");
    parent.WorldMatrix();
    grandparent.SetLocalEulerAngles({0.f, 90.f, 0.f});
    expectChain("the grandparent turned again");
    grandparent.SetLocalPosition({4.f, -2.f, 9.f});
    expectChain("the grandparent moved");
    parent.SetLocalPosition({1.f, 1.f, 0.f});
    grandparent.SetLocalEulerAngles({30.f, 0.f, -60.f});
    expectChain("the grandparent turned after moves");
    grandparent.SetLocalPosition({0.f, 5.f, 0.f});
    grandparent.SetLocalScale(0.5f);
    expectChain("the grandparent scaled after a move");
    parent.SetParent(other, /*keepWorldPose=*/false);
    expectChain("the parent moved under another");
    child.SetParent(grandparent, /*keepWorldPose=*/true);
    expectChain("the child moved, keeping its pose");
    other.SetLocalScale(4.f);
    child.SetParent(Handle<Node>(), /*keepWorldPose=*/false);
    expectChain("the child at the top");
}

// A switched off branch is not told when something above it moves, so whatever it is asked for then, and once it is
// switched on again, must still be what a twin that stayed on gives, to the last bit.
TEST_F(SceneTest, ASwitchedOffBranchFollowsTheMovesAboveIt) {
    struct Chain {
        Node& parent = Node::Create("Parent");
        Node& branch = parent.CreateChild("Branch");
        Node& leaf = branch.CreateChild("Leaf");
    };
    Chain off;
    Chain on;
    for (Chain* chain : {&off, &on}) {
        chain->branch.SetLocalPosition({1.f, 0.f, 0.f});
        chain->leaf.SetLocalPosition({0.f, 2.f, 0.f});
        chain->leaf.SetLocalEulerAngles({0.f, 0.f, 30.f});
    }
    const auto change = [&](auto&& what) {
        what(off.parent);
        what(on.parent);
    };
    const auto expectTwins = [&](std::string_view step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(off.leaf.Position(), on.leaf.Position());
        EXPECT_EQ(off.leaf.WorldMatrix(), on.leaf.WorldMatrix());
        EXPECT_EQ(off.leaf.Rotation(), on.leaf.Rotation());
        EXPECT_EQ(off.leaf.WorldScale(), on.leaf.WorldScale());
    };
    expectTwins("at first");
    off.branch.SetActive(false);
    change([](Node& parent) { parent.SetLocalPosition({10.f, 0.f, 0.f}); });
    expectTwins("moved while off");
    change([](Node& parent) {
        parent.SetLocalEulerAngles({0.f, 0.f, 90.f});
        parent.SetLocalScale(2.f);
    });
    expectTwins("turned and scaled while off, after a read");
    off.parent.SetActive(false);
    change([](Node& parent) { parent.SetLocalPosition({-3.f, 4.f, 0.f}); });
    off.branch.SetActive(true);
    expectTwins("the branch on below a parent still off");
    off.parent.SetActive(true);
    expectTwins("switched on again");
    change([](Node& parent) { parent.SetLocalScale(0.5f); });
    expectTwins("scaled once on");
}

// Marking a part stale passes over the children of a node when none of them has kept that part since the last such
// walk. So whichever nodes are read between the changes, and for whichever part, each must still give the product of
// the chain above it, to the last bit.
TEST_F(SceneTest, EveryNodeFollowsTheChangesAboveItWhicheverWereReadBetween) {
    Node& root = Node::Create("Root");
    Node& left = root.CreateChild("Left");
    Node& right = root.CreateChild("Right");
    Node& leaf = left.CreateChild("Leaf");
    Node& other = Node::Create("Other");
    left.SetLocalPosition({1.f, 0.f, 0.f});
    right.SetLocalEulerAngles({0.f, 0.f, 45.f});
    leaf.SetLocalPosition({0.f, 2.f, 0.f});
    leaf.SetLocalScale(0.5f);
    other.SetLocalPosition({-4.f, 0.f, 1.f});

    enum class Read { Matrix, Rotation, Scale };
    const auto expectChain = [](const Node& node, Read read) {
        std::vector<const Node*> chain;
        for (const Node* above = &node; above != nullptr; above = above->Parent()) {
            chain.insert(chain.begin(), above);
        }
        Matrix4 matrix = chain.front()->LocalMatrix();
        Quaternion rotation = chain.front()->LocalRotation();
        Vector3 scale = chain.front()->LocalScale();
        for (std::size_t index = 1; index < chain.size(); ++index) {
            matrix = matrix * chain[index]->LocalMatrix();
            rotation = rotation * chain[index]->LocalRotation();
            scale = scale * chain[index]->LocalScale();
        }
        switch (read) {
        case Read::Matrix:
            EXPECT_EQ(node.WorldMatrix(), matrix) << node.Name();
            break;
        case Read::Rotation:
            EXPECT_EQ(node.Rotation(), rotation) << node.Name();
            break;
        case Read::Scale:
            EXPECT_EQ(node.WorldScale(), scale) << node.Name();
            break;
        }
    };
    struct Step {
        std::string_view what;
        std::function<void()> change;
        const Node* read;
        Read part;
    };
    const std::vector<Step> steps{
        {"the root moved, one child read", [&] { root.SetLocalPosition({10.f, 0.f, 0.f}); }, &right, Read::Matrix},
        {"the root moved, the other read", [&] { root.SetLocalPosition({20.f, 0.f, 0.f}); }, &leaf, Read::Matrix},
        {"the root turned, a rotation read", [&] { root.SetLocalEulerAngles({0.f, 0.f, 30.f}); }, &leaf,
         Read::Rotation},
        {"the root read and moved after a rotation read below",
         [&] {
             root.WorldMatrix();
             root.SetLocalPosition({5.f, 5.f, 0.f});
         },
         &root, Read::Matrix},
        {"the root turned after that move", [&] { root.SetLocalEulerAngles({0.f, 0.f, 45.f}); }, &leaf, Read::Rotation},
        {"the root moved once more", [&] { root.SetLocalPosition({6.f, 5.f, 0.f}); }, &leaf, Read::Matrix},
        {"the root scaled after a matrix read", [&] { root.SetLocalScale(3.f); }, &leaf, Read::Scale},
        {"the root turned, nothing below read", [&] { root.SetLocalEulerAngles({0.f, 0.f, 60.f}); }, &root,
         Read::Matrix},
        {"the root turned again", [&] { root.SetLocalEulerAngles({0.f, 0.f, 75.f}); }, &leaf, Read::Rotation},
        {"a read leaf moved under a stale sibling",
         [&] {
             leaf.SetParent(right, /*keepWorldPose=*/false);
             root.SetLocalPosition({0.f, -1.f, 0.f});
         },
         &leaf, Read::Matrix},
        {"the middle turned", [&] { right.SetLocalEulerAngles({10.f, 0.f, 0.f}); }, &leaf, Read::Matrix},
        {"a read sibling destroyed",
         [&] {
             Node& spare = right.CreateChild("Spare");
             spare.WorldMatrix();
             DestroyImmediate(spare);
             root.SetLocalScale(0.75f);
         },
         &leaf, Read::Matrix},
        {"the branch moved under another top node",
         [&] {
             right.SetParent(other, /*keepWorldPose=*/false);
             other.SetLocalScale(2.f);
         },
         &leaf, Read::Matrix},
        {"the new top moved", [&] { other.SetLocalPosition({7.f, 7.f, 7.f}); }, &leaf, Read::Matrix},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        expectChain(*step.read, step.part);
    }
    for (const Node* node : {&root, &left, &right, &leaf, &other}) {
        for (const Read part : {Read::Matrix, Read::Rotation, Read::Scale}) {
            expectChain(*node, part);
        }
    }
}

TEST_F(SceneTest, ADeferredSceneSleepsUntilActivatedAndLeavesItsKeptNodesBehind) {
    Scenes::Register("Level", [](Node& root) {
        root.CreateChild("Kept").Add<Probe>();
        root.CreateChild("Lost").Add<Probe>();
    });
    const Handle<Scene> scene = Await(Scenes::LoadAsync("Level", Scenes::Activation::Deferred));
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_FALSE(Scenes::FindFirst<Probe>());
    EXPECT_EQ(Scenes::FindAll<Probe>(Search::IncludeInactive).size(), 2u);

    scene->Activate();
    Scenes::KeepAcrossScenes(*scene->Root().Find("Kept"));
    Await(Scenes::UnloadAsync(scene));
    const auto left = Scenes::FindAll<Probe>();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->Owner().Name(), "Kept");
    EXPECT_THROW(Await(Scenes::LoadAsync("Nowhere")), std::out_of_range);
}

} // namespace
} // namespace Corvel
