/*
 * Steps coroutine tasks through the test's frame loop and checks how they complete, fail, get
 * cancelled or are stopped. The component's coroutines append numbers to a list as they pass their
 * waits; a test starts them, moves time on with RunFrames, RunSeconds or Await, then reads the
 * list or the task's status. Timed waits advance as frames run, so a check made before the next
 * frame still sees them pending.
 */
#include "engine/async/AsyncSemaphore.h"
#include "engine/async/Threads.h"
#include "engine/async/Waits.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

namespace Corvel {
namespace {

using testing::ElementsAre;

struct Worker final : Component {
    std::vector<int> steps;

    Task<int> StepAfter(float seconds, int step) {
        co_await Wait::Seconds(seconds);
        steps.push_back(step);
        co_return step;
    }

    Task<> Nested() {
        co_await StepAfter(1.f, 1);
        steps.push_back(2);
    }

    Task<> SwitchOffAndGoOn() {
        co_await Wait::NextFrame();
        Owner().SetActive(false);
        steps.push_back(1);
        co_await Wait::NextFrame();
        steps.push_back(2);
    }

    Task<> Record(Task<int> task) { steps.push_back(co_await task); }

    // The permit is a named local, so it stays held through the wait below and goes back as the
    // coroutine ends. Left unnamed, it would be gone before that wait.
    Task<> Hold(AsyncSemaphore semaphore, int step, CancellationToken token) {
        const auto permit = co_await semaphore.Acquire(token);
        co_await StepAfter(0.1f, step);
    }
};

Task<> FailLater() {
    co_await Wait::NextFrame();
    throw std::runtime_error("boom");
}

struct TaskTest : EngineTest {
    Handle<Worker> worker = Node::Create("Worker").Add<Worker>();
};

TEST_F(TaskTest, AMemberCoroutinePinsItsDestroyedOwner) {
    const size_t before = Object::LiveCount();
    const Task<int> task = worker->StepAfter(0.5f, 3);
    Destroy(worker->Owner());
    RunFrames();
    EXPECT_FALSE(worker);
    EXPECT_EQ(Await(task), 3);
    // Node and component were both alive when the count was taken, hence minus two. The finished
    // task is still in scope here, so holding a completed task must not hold its owner.
    EXPECT_EQ(Object::LiveCount(), before - 2);
}

TEST_F(TaskTest, DelaysCountScaledOrRealTime) {
    Time::SetScale(0.f);
    const Task<> scaled = Wait::Seconds(1.f);
    const Task<> real = Wait::UnscaledSeconds(1.f);
    // Frames last a sixtieth of a second: after 59 the one-second wait is one frame short, and the
    // 60th completes it.
    RunFrames(59);
    EXPECT_TRUE(real.IsPending());
    RunFrames();
    EXPECT_TRUE(real.IsCompleted());
    EXPECT_TRUE(scaled.IsPending());
}

TEST_F(TaskTest, AWaitSeesCancellationAtItsNextUpdateThroughAChainOfLinks) {
    const CancellationSource source;
    // Each linked source is a temporary, so the token alone has to keep the chain up to the first
    // source working.
    const CancellationToken token =
        CancellationSource::Linked({CancellationSource::Linked({source.Token()}).Token()}).Token();
    const Task<> wait = Wait::Seconds(10.f, token);
    source.Cancel();
    EXPECT_TRUE(wait.IsPending());
    RunFrames();
    EXPECT_EQ(wait.Status(), TaskStatus::Cancelled);
    EXPECT_TRUE(Await(Wait::NextFrame(token).SuppressCancellation()));
}

TEST_F(TaskTest, OnlyTheLatestTimerCancels) {
    const CancellationSource source;
    source.CancelAfter(0.5f);
    source.CancelAfter(2.f);
    RunSeconds(1.f);
    EXPECT_FALSE(source.IsCancelled());
    RunSeconds(1.f);
    EXPECT_TRUE(source.IsCancelled());
}

TEST_F(TaskTest, AFailureIsLoggedOnlyWhenNobodyAwaitsIt) {
    EXPECT_THROW(Await(Wait::All({FailLater(), Wait::Seconds(5.f)})), std::runtime_error);
    EXPECT_FALSE(TakeError("boom"));
    FailLater().Forget();
    RunFrames(2);
    EXPECT_TRUE(TakeError("boom"));
}

TEST_F(TaskTest, SeveralWaitersShareOneResultAndOneMayLeave) {
    const CompletionSource<int> source;
    const CancellationSource leaver;
    worker->Record(source.GetTask()).Forget();
    worker->Record(source.GetTask().WithCancellation(leaver.Token())).Forget();
    // This token's source is gone at once, which does not count as cancelling: this waiter still
    // records the 4.
    worker->Record(source.GetTask().WithCancellation(CancellationSource().Token())).Forget();
    leaver.Cancel();
    EXPECT_TRUE(source.TrySetResult(4));
    EXPECT_FALSE(source.TrySetResult(5));
    EXPECT_THAT(worker->steps, ElementsAre(4, 4));
}

TEST_F(TaskTest, AnAbandonedSourceCancelsItsWaiters) {
    const Task<> waiter = worker->Record(CompletionSource<int>().GetTask());
    RunFrames();
    EXPECT_EQ(waiter.Status(), TaskStatus::Cancelled);
}

TEST_F(TaskTest, AnyAndWithinReportTheFirst) {
    EXPECT_EQ(Await(Wait::Any({Wait::Seconds(2.f), Wait::Seconds(1.f)})), 1u);
    EXPECT_FALSE(Await(Wait::Within(Wait::Seconds(2.f), 1.f)));
    EXPECT_TRUE(Await(Wait::Within(Wait::Seconds(1.f), 2.f)));
}

TEST_F(TaskTest, StoppingARoutineStopsItsStepsButNotASharedTask) {
    const Task<int> shared = worker->StepAfter(1.f, 9);
    worker->StartRoutine(worker->Nested()).Stop();
    worker->StartRoutine(worker->Record(shared)).Stop();
    RunSeconds(2.f);
    // The shared task pushes one 9 itself; had Record gone on, it would have pushed a second.
    EXPECT_THAT(worker->steps, ElementsAre(9));
}

TEST_F(TaskTest, ARoutineThatDeactivatesItsNodeEndsAtItsNextWait) {
    const Task<> routine = worker->StartRoutine(worker->SwitchOffAndGoOn());
    RunFrames(3);
    // Step 1 is pushed after the node was switched off, so deactivation lets the running stretch
    // finish and cuts in at the following wait.
    EXPECT_THAT(worker->steps, ElementsAre(1));
    EXPECT_EQ(routine.Status(), TaskStatus::Cancelled);
}

TEST_F(TaskTest, ASemaphoreAdmitsInOrderAndPassesOverTheCancelled) {
    const AsyncSemaphore semaphore;
    const CancellationSource leaver;
    worker->Hold(semaphore, 1, {}).Forget();
    worker->Hold(semaphore, 2, leaver.Token()).Forget();
    const Task<> last = worker->Hold(semaphore, 3, {});
    leaver.Cancel();
    RunSeconds(0.15f);
    // The one permit is held for 0.1 s: by 0.15 s the first holder is done and the third, let in
    // past the cancelled second, is midway through its own wait.
    EXPECT_THAT(worker->steps, ElementsAre(1));
    Await(last);
    EXPECT_THAT(worker->steps, ElementsAre(1, 3));
    EXPECT_EQ(semaphore.CurrentCount(), 1);
}

TEST_F(TaskTest, BackgroundWorkCompletesOnTheMainLoop) {
    EXPECT_FALSE(Await(Background::Run([] { return MainThread::IsCurrent(); })));
    EXPECT_THROW(Await(Background::Run([] { throw std::runtime_error("disk"); })), std::runtime_error);
}

} // namespace
} // namespace Corvel
