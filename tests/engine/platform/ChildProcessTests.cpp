#include "engine/platform/ChildProcess.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace Corvel {
namespace {

// The game's own server stops when the last writer of its standard input is gone. An opener that started a browser
// handed that pipe on to it, and the server outlived the game for as long as the browser ran; the next start then
// ran a second server on the same folder.
TEST(ChildProcessTest, AProgramThatRunsOnHoldsNoneOfTheGamesDescriptors) {
    int lifeline[2];
    ASSERT_EQ(pipe(lifeline), 0);
    const auto child = ChildProcess::Start({"sleep", "3"});
    ASSERT_TRUE(child.has_value());
    close(lifeline[1]);

    pollfd ended{.fd = lifeline[0], .events = POLLIN};
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(poll(&ended, 1, 2000), 1) << "the child still holds the pipe's other end";
    char byte = 0;
    EXPECT_EQ(read(lifeline[0], &byte, 1), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    close(lifeline[0]);
    EXPECT_FALSE(ChildProcess::HasEnded(*child).has_value());
    EXPECT_TRUE(ChildProcess::Wait(*child));
}

TEST(ChildProcessTest, ReadsNothingOfTheGamesInputAndTellsHowItEnded) {
    // Arguments reach the program as they are, with no shell between.
    const auto reads =
        ChildProcess::Start({"sh", "-c", "read line; test -z \"$line\" && test \"$0\" = 'a b;$c'", "a b;$c"});
    ASSERT_TRUE(reads.has_value());
    EXPECT_TRUE(ChildProcess::Wait(*reads));

    const auto fails = ChildProcess::Start({"false"});
    ASSERT_TRUE(fails.has_value());
    EXPECT_FALSE(ChildProcess::Wait(*fails));
    EXPECT_FALSE(ChildProcess::Start({"corvel-no-such-program"}).has_value());
}

} // namespace
} // namespace Corvel
