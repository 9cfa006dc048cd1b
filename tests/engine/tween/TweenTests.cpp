/*
 * Checks tweens by what they leave on a node and by the words their callbacks leave in a string.
 * Each fixture test starts with a fresh node and an empty string, builds tweens through the fluent
 * calls, then either runs frames with RunSeconds, RunFrames or RunUntil, or jumps with Seek,
 * Complete, Rewind or Kill. The distinction matters, because playing through a callback runs it
 * while jumping past it does not. Expected positions are mostly worked out by hand from linear
 * motion, so a change to timing or easing shows up as a wrong coordinate.
 */
#include "engine/animation/AnimationCurve.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRunner.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

namespace Corvel {
namespace {

class TweenTest : public EngineTest {
protected:
    // The action appends its word and a space, so one comparison of the string checks which
    // callbacks ran, in what order and how often. It holds a pointer to the fixture, and so must
    // not run after the test has ended.
    Action Note(std::string word) {
        return [this, word] { notes += word + " "; };
    }
    // Linear easing is set explicitly because the default ease is curved: halfway through, it
    // would already stand at 0.75 of the way.
    Tween MoveTo(float x, float seconds) { return Tween::LocalMoveX(*node, x, seconds).Ease(Ease::Linear); }
    float X() const { return node->LocalPosition().x; }

    Handle<Node> node = Node::Create("Subject");
    std::string notes;
};

TEST(Eases, RunFromZeroToOneWithoutJumps) {
    // The loop relies on the eases being numbered without gaps from 0 to InOutBounce; one added
    // after that would go untested.
    for (int index = 0; index <= static_cast<int>(Ease::InOutBounce); ++index) {
        float previous = 0.f;
        for (int step = 0; step <= 1000; ++step) {
            const float value = EvaluateEase(static_cast<Ease>(index), static_cast<float>(step) / 1000.f);
            // Neighbouring samples lie a thousandth apart and may differ by 0.05 at most. As the
            // first is compared with 0, this also pins the start of the curve.
            ASSERT_NEAR(value, previous, 0.05f) << "ease " << index << " at " << step;
            previous = value;
        }
        EXPECT_EQ(previous, 1.f);
    }
    // Worked by hand: 1 - (1 - 0.5)² = 0.75 for the default, and 4 · 0.25³ = 0.0625 for the cubic.
    // OutBack passes its goal by a tenth near 0.58, so eased values must not be clamped to 1.
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::Default, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::InOutCubic, 0.25f), 0.0625f);
    EXPECT_NEAR(EvaluateEase(Ease::OutBack, 0.58f), 1.1f, 0.001f);
}

TEST_F(TweenTest, ReadsItsStartAfterTheDelayAndLandsExactly) {
    const Tween tween =
        MoveTo(0.3f, 1.f).Delay(0.5f).OnComplete(nullptr, Note("complete")).OnKill(nullptr, Note("kill"));
    RunSeconds(0.25f);
    // The node is moved while the delay still runs. One second in, the tween is half done, and
    // halfway from 10.3 to 0.3 is 5.3; a start read at creation would give 0.15 instead.
    node->SetLocalPosition({10.3f, 7.f, 0.f});
    RunSeconds(0.75f);
    EXPECT_NEAR(X(), 5.3f, 0.01f);
    RunSeconds(1.f);
    // The comparison is exact because the last step must give the end value itself, not a sum that
    // rounding has shifted. Y keeps its 7, so a move along x must leave the other axes alone.
    EXPECT_EQ(node->LocalPosition(), Vector3(0.3f, 7.f, 0.f));
    EXPECT_EQ(notes, "complete kill ");
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, WithoutLengthAppliesAtTheNextUpdateEvenWhilePaused) {
    Time::SetScale(0.f);
    MoveTo(4.f, 0.f);
    Tween::LocalMoveY(*node, 1.f, 0.1f).Unscaled();
    Tween::LocalMoveZ(*node, 1.f, 0.1f);
    // Even a tween of no length does nothing inside the call that creates it; it waits for the
    // next update. After that, x and the unscaled y arrive, while z stays at 0 because scaled time
    // stands still.
    EXPECT_EQ(X(), 0.f);
    RunSeconds(0.2f);
    EXPECT_EQ(node->LocalPosition(), Vector3(4.f, 1.f, 0.f));
}

TEST_F(TweenTest, LoopsRestartReturnOrGoOn) {
    // At 1001.25 seconds, 1001 loops are done and the next is a quarter through. Restart gives 8 ·
    // 0.25 = 2; Yoyo runs its odd loops backwards, giving 8 · 0.75 = 6; Incremental adds the
    // finished loops, 1001 · 8 + 2 = 8010.
    const std::pair<LoopMode, float> cases[] = {
        {LoopMode::Restart, 2.f}, {LoopMode::Yoyo, 6.f}, {LoopMode::Incremental, 8010.f}};
    for (const auto& [mode, expected] : cases) {
        const Tween tween = MoveTo(8.f, 1.f).From(0.f).Loops(Tween::Forever, mode).Seek(1001.25f);
        EXPECT_FLOAT_EQ(X(), expected);
        // An endless tween has no end to complete to, so the node stays where it is.
        tween.Kill(/*complete=*/true);
        EXPECT_FLOAT_EQ(X(), expected);
    }
    // The second loop runs back, so the tween ends on its start value 1 and not on 8.
    MoveTo(8.f, 0.1f).From(1.f).Loops(2, LoopMode::Yoyo).OnLoopComplete(nullptr, Note("loop"));
    RunSeconds(0.3f);
    EXPECT_EQ(X(), 1.f);
    EXPECT_EQ(notes, "loop loop ");
}

TEST_F(TweenTest, RotatesTheShortWayUnlessExact) {
    // From 0 to 340 the short way is 20 degrees backwards, and half of that gives 350. Kill leaves
    // the node there, and the next tween starts from it: the exact way from 350 down to 10 has its
    // middle at 180, while the short way would pass through 0.
    Tween::LocalRotate(*node, Vector3(0.f, 0.f, 340.f), 1.f).Ease(Ease::Linear).Seek(0.5f).Kill();
    EXPECT_NEAR(node->LocalEulerAngles().z, 350.f, 0.01f);
    Tween::LocalRotate(*node, Vector3(0.f, 0.f, 10.f), 1.f, RotateMode::Exact).Ease(Ease::Linear).Seek(0.5f).Kill();
    EXPECT_NEAR(node->LocalEulerAngles().z, 180.f, 0.01f);
}

TEST_F(TweenTest, PunchesAndShakesLeaveAndComeBack) {
    node->SetLocalPosition({3.f, 0.f, 0.f});
    for (const bool punch : {true, false}) {
        const Vector3 strength(2.f, 0.f, 0.f);
        const Tween tween =
            punch ? Tween::PunchPosition(*node, strength, 1.f) : Tween::ShakePosition(*node, strength, 1.f);
        float least = X();
        float most = X();
        RunUntil([&] {
            // Sampling before the check for the end also takes in the position of the last frame.
            least = std::min(least, X());
            most = std::max(most, X());
            return !tween.IsActive();
        });
        // With strength 2 around x = 3 the node must stay within 1 to 5 and swing more than 0.8 to
        // both sides. It must then stand at exactly 3 again, which is also where the second round
        // begins.
        EXPECT_TRUE(least >= 1.f && least < 2.2f && most > 3.8f && most <= 5.f) << least << " to " << most;
        EXPECT_EQ(node->LocalPosition(), Vector3(3.f, 0.f, 0.f));
    }
}

TEST_F(TweenTest, SequencePlacesItsPartsAndChainsTheirStartValues) {
    const Tween inner = Tween::Sequence().AppendInterval(0.5f).Append(MoveTo(0.f, 1.f));
    // The parts fall at these times: interval 0 to 1, move to 10 from 1 to 2, scale from 2 to 3
    // after its own delay, inner sequence from 3 to 4.5. Join starts with the part appended before
    // it, and its delay lengthens the whole, so the inner sequence waits for the scale and not for
    // the move.
    const Tween sequence = Tween::Sequence()
                               .Append(MoveTo(10.f, 1.f))
                               .Join(Tween::Scale(*node, 3.f, 1.f).Delay(1.f).Ease(Ease::Linear))
                               .Append(inner)
                               .PrependInterval(1.f)
                               .AutoKill(false);
    EXPECT_FLOAT_EQ(sequence.Duration(), 4.5f);
    // This jumps over parts that have never played. The inner move is half done at 4 and must
    // start from the 10 that the first move would have left, hence 5.
    sequence.Seek(4.f);
    EXPECT_FLOAT_EQ(X(), 5.f);
    sequence.Seek(2.5f);
    EXPECT_FLOAT_EQ(X(), 10.f);
    EXPECT_FLOAT_EQ(node->LocalScale().y, 2.f);
    sequence.Rewind();
    EXPECT_EQ(X(), 0.f);

    // An ease on a sequence bends its time as a whole: 3 of 4.5 seconds is two thirds, squared
    // 4/9, which makes 2 seconds. There the move has just ended and the scale has yet to begin.
    sequence.Ease(Ease::InQuad).Seek(3.f);
    EXPECT_NEAR(X(), 10.f, 0.001f);
    EXPECT_NEAR(node->LocalScale().y, 1.f, 0.001f);
}

TEST_F(TweenTest, SequenceCallbacksRunOnceInEveryLoopAndNotOnAJump) {
    const auto build = [&] {
        return Tween::Sequence()
            .AppendCallback(nullptr, Note("a"))
            .Append(MoveTo(1.f, 0.004f).OnComplete(nullptr, Note("b")))
            .AppendCallback(nullptr, Note("c"))
            .Loops(2)
            .OnComplete(nullptr, Note("end"));
    };
    build();
    // Both loops together last 0.008 seconds, so several callbacks fall due within one frame and
    // must still run in order, none skipped or doubled.
    RunFrames(2);
    EXPECT_EQ(std::exchange(notes, {}), "a b c a b c end ");
    // Complete jumps to the end: the sequence's own completion is told, but not the callbacks
    // inside it, nor the completion of the tween it holds.
    build().Complete();
    EXPECT_EQ(notes, "end ");
}

TEST_F(TweenTest, CallbacksMayKillRestartOrFail) {
    Tween sequence;
    // The callback empties the variable before it kills, so the sequence is ended from within its
    // own step while no handle in the test refers to it any more. Neither the callback after it
    // nor the completion may follow.
    sequence = Tween::Sequence().AppendCallback(nullptr, [&] { std::exchange(sequence, {}).Kill(); });
    sequence.AppendCallback(nullptr, Note("never")).OnComplete(nullptr, Note("never"));

    int runs = 0;
    const Tween again = MoveTo(1.f, 0.1f);
    // Restarting from the completion callback must bring the tween back to life: three runs of 0.1
    // seconds fit into the 0.5 played below.
    again.OnComplete(nullptr, [&] {
        if (++runs < 3) {
            again.Restart();
        }
    });
    // A setter that throws ends its own tween, OnKill included, and leaves an error in the log;
    // the tween beside it goes on to its third run.
    Tween::Progress(nullptr, 1.f, [](float) {
        throw std::runtime_error("broken setter");
    }).OnKill(nullptr, Note("kill"));

    RunSeconds(0.5f);
    EXPECT_EQ(notes, "kill ");
    EXPECT_EQ(runs, 3);
    EXPECT_TRUE(TakeError("broken setter"));
    EXPECT_EQ(TweenRunner::ActiveCount(), 0);
}

TEST_F(TweenTest, NothingOutlivesItsOwner) {
    const Handle<Node> other = Node::Create("Other");
    // The node goes during this tween's first update, before any of the 0.1 second tweens is due.
    // Whatever has it as target, part, callback owner or link is put to the test by that.
    MoveTo(1.f, 1.f).OnUpdate(node.Get(), [this] { DestroyImmediate(node); }).OnComplete(nullptr, Note("never"));
    Tween::Sequence().Append(Tween::Scale(*node, 2.f, 0.1f)).AppendInterval(0.1f).Loops(Tween::Forever);
    Tween::DelayedCall(node.Get(), 0.1f, Note("never"));
    // Here the node owns just the callback, so the tween itself runs to its end and scales the
    // other node; the callback alone is dropped.
    Tween::Scale(*other, 2.f, 0.1f).OnComplete(node.Get(), Note("never"));
    Tween::MoveX(*other, 2.f, 0.1f).Link(*node).OnComplete(nullptr, Note("never"));

    RunSeconds(0.5f);
    EXPECT_EQ(notes, "");
    EXPECT_EQ(other->LocalScale().x, 2.f);
    EXPECT_EQ(TweenRunner::ActiveCount(), 0);
}

TEST_F(TweenTest, FollowsItsLinkAndIsFoundByTargetOrId) {
    const Tween killed = Tween::Scale(*node, 2.f, 1.f).Link(*node, TweenLink::KillOnDisable);
    const Tween held = MoveTo(1.f, 1.f).Link(*node, TweenLink::PauseWhileDisabled);
    const Tween named = Tween::DelayedCall(nullptr, 0.1f, Note("called")).Id("Coins");
    node->SetActive(false);
    Tween::PauseAll("Coins");
    // Half a second is longer than the delayed call needs, so it is the pause by id that keeps it
    // waiting.
    RunSeconds(0.5f);
    EXPECT_FALSE(killed.IsActive());
    EXPECT_EQ(held.Elapsed(), 0.f);

    // Finding by target reaches a paused tween too and takes it to its end. The delayed call has
    // no target and is passed over.
    Tween::KillAll(*node, /*complete=*/true);
    EXPECT_EQ(X(), 1.f);
    EXPECT_TRUE(named.IsActive());
    Tween::CompleteAll("Coins");
    EXPECT_EQ(notes, "called ");
}

// The runner knows which keys no tween has without a look at them all: a tween must be found by the target and the id
// that it has now, whenever they were given, also in a sequence's place and once others of the key have gone.
TEST_F(TweenTest, IsFoundByTheKeysItHasNowAndNoOthers) {
    std::vector<Handle<Node>> others;
    for (int i = 0; i < 3000; ++i) {
        others.push_back(Node::Create("Other"));
    }
    // These three carry a key they were first given and one given later: the node and others[0],
    // "First" and "Second", and a part's others[1] beneath the sequence's own others[2]. Killing
    // by the former must touch none of them.
    const Tween moved = MoveTo(1.f, 1.f).Target(*others[0]);
    const Tween renamed = Tween::DelayedCall(nullptr, 1.f, Note("late")).Id("First").Id("Second");
    const Tween sequence = Tween::Sequence().Append(Tween::Scale(*others[1], 2.f, 1.f)).Target(*others[2]);
    RunSeconds(0.1f);
    Tween::KillAll(*node);
    Tween::KillAll("First");
    Tween::KillAll(*others[1]);
    EXPECT_TRUE(moved.IsActive());
    EXPECT_TRUE(renamed.IsActive());
    EXPECT_TRUE(sequence.IsActive());
    // Keys of every bucket but the moved one's, with nothing of theirs running.
    for (std::size_t i = 3; i < others.size(); ++i) {
        Tween::KillAll(*others[i]);
    }
    EXPECT_TRUE(moved.IsActive());

    Tween::KillAll(*others[0]);
    Tween::KillAll("Second");
    Tween::KillAll(*others[2]);
    EXPECT_FALSE(moved.IsActive());
    EXPECT_FALSE(renamed.IsActive());
    EXPECT_FALSE(sequence.IsActive());
    RunSeconds(0.1f);
    // Gone from the list, a key counts for nothing; a new tween of it is found again.
    const Tween again = MoveTo(2.f, 1.f).Target(*others[0]);
    RunSeconds(0.1f);
    Tween::KillAll(*others[0]);
    EXPECT_FALSE(again.IsActive());
    for (const Handle<Node>& other : others) {
        DestroyImmediate(other.Get());
    }
}

TEST_F(TweenTest, AwaitEndsWithTheTweenAndCancellingKillsIt) {
    EXPECT_TRUE(Tween().Await().IsCompleted());
    Await(MoveTo(1.f, 0.2f).Await());
    EXPECT_EQ(X(), 1.f);

    const CancellationSource source;
    const Tween tween = MoveTo(9.f, 1.f).OnComplete(nullptr, Note("never"));
    // The token is cancelled before a frame has run. The wait then throws, and the tween is killed
    // without being completed, so its callback stays silent.
    const Task<> wait = tween.Await(source.Token());
    source.Cancel();
    EXPECT_THROW(Await(wait), OperationCancelled);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(notes, "");
}

TEST_F(TweenTest, CountsLargeNumbersExactlyAndFollowsACurve) {
    // This is 2^53 + 1, the first whole number a double cannot hold; counting in floating point
    // would end one short.
    constexpr std::int64_t Large = 9'007'199'254'740'993;
    std::int64_t shown = 0;
    Tween::Count(nullptr, 1, Large, 1.f, [&](std::int64_t value) { shown = value; }).Complete();
    EXPECT_EQ(shown, Large);

    // The curve's keys span 4 seconds and are stretched over the tween's one, so 0.25 reads the
    // key at time 1. Its value 2 is taken unclamped: 10 · 2 = 20.
    MoveTo(10.f, 1.f).Ease(AnimationCurve{{0.f, 0.f}, {1.f, 2.f}, {4.f, 1.f}}).Seek(0.25f);
    EXPECT_FLOAT_EQ(X(), 20.f);
}

} // namespace
} // namespace Corvel
