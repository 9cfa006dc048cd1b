#include "engine/async/JobQueue.h"

#include <gmock/gmock.h>

#include <thread>
#include <vector>

namespace Corvel {
namespace {

using testing::ElementsAre;

TEST(JobQueue, WorkersTakeTheJobsInOrderAndLeaveOnceItCloses) {
    JobQueue<int> queue;
    std::vector<int> done;
    std::jthread worker([&] {
        while (const std::optional<int> job = queue.Pop()) {
            done.push_back(*job);
            if (*job == 2) {
                return;
            }
        }
    });
    for (int job : {1, 2}) {
        EXPECT_TRUE(queue.Push(job));
    }
    worker.join();
    EXPECT_THAT(done, ElementsAre(1, 2));

    // A worker that waits for a job leaves as the queue closes, and no later job is taken.
    std::jthread waiting([&] {
        while (queue.Pop()) {
        }
    });
    queue.Close();
    waiting.join();
    EXPECT_FALSE(queue.Push(3));
    EXPECT_TRUE(queue.TakeAll().empty());

    // What waits when the queue closes is no worker's, but the closer's; a job pushed first goes ahead of those.
    JobQueue<int> unserved;
    EXPECT_TRUE(unserved.Push(4));
    EXPECT_TRUE(unserved.PushFirst(5));
    unserved.Close();
    EXPECT_FALSE(unserved.Pop());
    EXPECT_THAT(unserved.TakeAll(), ElementsAre(5, 4));
    EXPECT_FALSE(unserved.PushFirst(6));
}

} // namespace
} // namespace Corvel
