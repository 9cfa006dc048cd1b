/*
 * Runs small behaviour trees frame by frame and compares what their tasks wrote with an expected
 * string. Trace tasks append to a log owned by the fixture: "(" at the start, a letter for each
 * update, ")" at the end, so "(w)(f" reads as w updated once, was ended, and f began. Play sets
 * the shared variable "Danger" before each frame, and IsSet conditions read it to decide which
 * branch runs. The last test looks at where tasks lie in memory instead.
 */
#include "engine/behaviour/BehaviorTree.h"

#include "engine/behaviour/TreeBuilder.h"
#include "engine/scene/Node.h"
#include "support/EngineTest.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace Corvel {
namespace {

using namespace TreeBuilder;

/// Reads a shared variable, and counts how often it was asked.
class IsSet final : public TreeCondition {
public:
    explicit IsSet(int& askedCount) : _askedCount(askedCount) {}

protected:
    // The variable is dereferenced directly, so it must exist as a bool before the condition runs;
    // Play sets it ahead of every frame.
    TreeStatus OnUpdate() override {
        ++_askedCount;
        return *Tree().GetVariable<bool>("Danger") ? TreeStatus::Success : TreeStatus::Failure;
    }

private:
    int& _askedCount;
};

/// Writes "(" and ")" for its start and end, and its letter for each update.
class Trace final : public TreeTask {
public:
    Trace(std::string& log, char letter, TreeStatus status, Action also)
        : _log(log), _letter(letter), _status(status), _also(std::move(also)) {}

protected:
    void OnStart() override { _log += '('; }
    void OnEnd() override { _log += ')'; }

    TreeStatus OnUpdate() override {
        _log += _letter;
        // The action may replace the tree that this task belongs to, and _status is read after it,
        // so the task has to stay alive until the update returns.
        _also();
        return _status;
    }

private:
    std::string& _log;
    char _letter;
    TreeStatus _status;
    Action _also;
};

class BehaviorTreeTest : public EngineTest {
protected:
    TreeTaskPtr Do(char letter, TreeStatus status = TreeStatus::Running, Action also = [] {}) {
        return Leaf<Trace>(_log, letter, status, std::move(also));
    }

    std::string Play(std::initializer_list<bool> dangerByFrame) {
        for (const bool danger : dangerByFrame) {
            _tree.SetVariable("Danger", danger);
            RunFrames();
        }
        // Hands over the log and empties it, so that successive calls each report just their own
        // frames.
        return std::exchange(_log, {});
    }

    std::string _log;
    int _askedCount = 0;
    BehaviorTree& _tree = Node::Create("Bot").Add<BehaviorTree>();

    // The tasks hold references to _log and _askedCount, so the tree is stopped while both members
    // still exist.
    void TearDown() override { _tree.StopTree(); }
};

TEST_F(BehaviorTreeTest, ConditionalAbortsInterruptWhatTheirTypeNames) {
    // The first string is for danger false then true, the second for true then false. Self ends
    // the branch's own running task when its condition changes; LowerPriority lets the condition
    // end a task of a later sibling. With None, the task that runs simply gets its second letter.
    const struct {
        AbortType Type;
        const char* WhenDangerComes;
        const char* WhenDangerPasses;
    } cases[] = {
        {AbortType::None, "(ww", "(ff"},
        {AbortType::Self, "(ww", "(f)(w"},
        {AbortType::LowerPriority, "(w)(f", "(ff"},
        {AbortType::Both, "(w)(f", "(f)(w"},
    };
    for (const auto& [type, whenDangerComes, whenDangerPasses] : cases) {
        const auto plant = [&] {
            _tree.SetTree(FirstOf(AbortType::None, InSequence(type, Leaf<IsSet>(_askedCount), Do('f')), Do('w')));
            // The previous case's tree may still be running and log its end as it is replaced;
            // clearing afterwards drops that.
            _log.clear();
        };
        plant();
        EXPECT_EQ(Play({false, true}), whenDangerComes);
        plant();
        EXPECT_EQ(Play({true, false}), whenDangerPasses);
    }
}

TEST_F(BehaviorTreeTest, AConditionInterruptsWhereverItStandsAmongItsSiblings) {
    for (const std::size_t before : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{70}}) {
        std::vector<TreeTaskPtr> watched;
        for (std::size_t index = 0; index < before; ++index) {
            // An idle of zero seconds completes at once, so even behind 70 of them the condition
            // is reached in the first frame, where it fails and lets w start.
            watched.push_back(Idle(0.f));
        }
        watched.push_back(Leaf<IsSet>(_askedCount));
        watched.push_back(Do('f'));
        auto flee = Leaf<TreeBranch>(TreeStatus::Success, AbortType::LowerPriority, std::move(watched));
        _tree.SetTree(FirstOf(AbortType::None, std::move(flee), Do('w')));
        _log.clear();
        EXPECT_EQ(Play({false, true}), "(w)(f") << before << " tasks before the condition";
    }
}

TEST_F(BehaviorTreeTest, AnInterruptingConditionIsNotAskedTwice) {
    auto calm = InSequence(AbortType::LowerPriority, Invert(Leaf<IsSet>(_askedCount)), Do('c'));
    _tree.SetTree(FirstOf(AbortType::None, std::move(calm), Do('f')));
    EXPECT_EQ(Play({true, true, false}), "(ff)(c");
    // One question per frame: the first fails the branch, the second leaves f running, the third
    // interrupts it. The restarted branch takes over that third answer, as asking again would make
    // four.
    EXPECT_EQ(_askedCount, 3);
}

TEST_F(BehaviorTreeTest, PausesRestartsAndStopsAsSet) {
    // The failing task is wrapped as optional, so the sequence goes on to the idle, which takes
    // 1.5 frames. Four frames therefore have room for one full round and, with restarting on, the
    // start of a second.
    _tree.SetTree(InSequence(AbortType::None, Optional(Do('a', TreeStatus::Failure)), Idle(FrameSeconds * 1.5f)));
    EXPECT_EQ(Play({false, false, false, false}), "(a)");
    _tree.RestartWhenComplete = true;
    _tree.StartTree();
    EXPECT_EQ(Play({false, false, false, false}), "(a)(a)");

    _tree.SetTree(Alongside(Do('s', TreeStatus::Success), Do('w')));
    for (const bool pause : {true, false}) {
        _tree.PauseWhenDisabled = pause;
        RunFrames();
        _tree.SetEnabled(false);
        RunFrames();
        _tree.SetEnabled(true);
    }
    // The first frame writes "(s)(w". The pausing disable adds nothing, and in the next frame s
    // runs anew while w merely goes on: "(s)w". The last ")" is w being ended by the disable that
    // does not pause.
    EXPECT_EQ(_log, "(s)(w(s)w)");
    EXPECT_EQ(_tree.GetVariable<int>("Danger"), nullptr);
}

TEST_F(BehaviorTreeTest, ATaskMayReplaceItsOwnTree) {
    auto replace = Do('r', TreeStatus::Success, [this] { _tree.SetTree(Do('n')); });
    _tree.SetTree(InSequence(AbortType::None, std::move(replace), Do('x')));
    // Two frames give n a single update, so the new tree starts on the frame after the swap; x,
    // still due in the old tree, does not run.
    EXPECT_EQ(Play({false, false}), "(r)(n");
}

/// A task larger than a block holds many of.
class Bulky final : public TreeTask {
protected:
    TreeStatus OnUpdate() override { return _bytes.back() == 0 ? TreeStatus::Success : TreeStatus::Failure; }

private:
    std::array<char, 2000> _bytes{};
};

// The tasks of a tree lie side by side, however the trees before them came and went, each branch on its own line.
TEST_F(BehaviorTreeTest, ATreesTasksLieTogetherAsTheyCameAndGoWhenItDoes) {
    std::vector<TreeTaskPtr> kept;
    for (int tree = 0; tree < 40; ++tree) {
        std::vector<TreeTaskPtr> leaves;
        for (int leaf = 0; leaf < 12; ++leaf) {
            leaves.push_back(leaf == 5 ? Leaf<Bulky>() : Do('a'));
        }
        std::vector<std::uintptr_t> pages;
        for (const TreeTaskPtr& leaf : leaves) {
            if (!dynamic_cast<Bulky*>(leaf.get())) {
                // Dividing by 4096 gives the page that a task starts on. The bulky leaf is left
                // out, and the other eleven may start on two distinct pages at most.
                pages.push_back(reinterpret_cast<std::uintptr_t>(leaf.get()) / 4096);
            }
        }
        auto branch = InSequence(AbortType::None, std::move(leaves[0]), std::move(leaves[1]));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(branch.get()) % 64, 0u);
        std::ranges::sort(pages);
        EXPECT_LE(std::ranges::distance(pages.begin(), std::ranges::unique(pages).begin()), 2);
        // Some tasks outlive their tree, and the blocks that they lie in.
        kept.push_back(std::move(leaves[tree % 12]));
        // Dropping the oldest kept task on every third round frees memory out of step with the
        // trees that are built.
        if (tree % 3 == 0) {
            kept.erase(kept.begin());
        }
    }
    // The last round has tree = 39 and keeps leaf 39 % 12 = 3, a Trace that stays running, so "(a"
    // is logged and the bulky task behind it is not reached.
    _tree.SetTree(InSequence(AbortType::None, std::move(kept.back()), Leaf<Bulky>()));
    RunFrames();
    EXPECT_EQ(_log, "(a");
}

} // namespace
} // namespace Corvel
