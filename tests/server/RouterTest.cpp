#include "server/core/Router.h"

#include <gtest/gtest.h>

#include <functional>

namespace Corvel::Server {
namespace {

struct Calls {
    int Readers = 0;
    int Writers = 0;
    int StartedAgain = 0;
};

/// Runs calls of one method through its hint: `mustWrite(n)` says whether the nth call writes, which a call that began
/// as a reader learns only when it has to start again.
Calls Serve(WriteHint& hint, int count, const std::function<bool(int)>& mustWrite) {
    Calls calls;
    for (int n = 0; n < count; ++n) {
        if (hint.StartAsWriter()) {
            ++calls.Writers;
        } else if (mustWrite(n)) {
            ++calls.StartedAgain;
            ++calls.Writers;
            hint.StartedAgain();
        } else {
            ++calls.Readers;
            hint.Read();
        }
    }
    return calls;
}

TEST(WriteHint, AMethodThatAlwaysWritesSoonWaitsForItsTurnFirst) {
    WriteHint hint;
    const auto calls = Serve(hint, 5000, [](int) { return true; });
    EXPECT_EQ(calls.Readers, 0);
    // 4, 8, ... 1024 writers after each: a few readers wasted at first, then one in a thousand.
    EXPECT_LE(calls.StartedAgain, 12);
}

TEST(WriteHint, AMethodThatWritesNowAndThenGoesBackToReadingFirst) {
    WriteHint hint;
    // Like a presence ping, which writes once a minute at a ping every 15 s.
    const auto calls = Serve(hint, 4000, [](int n) { return n % 4 == 0; });
    // Three calls in four only read: most of those still begin as readers, and few begin as readers in vain.
    EXPECT_GT(calls.Readers, 1000);
    EXPECT_LE(calls.StartedAgain, 500);

    // And one conflict long ago does not keep it a writer for good.
    WriteHint once;
    Serve(once, 1, [](int) { return true; });
    EXPECT_EQ(Serve(once, 1000, [](int) { return false; }).Readers, 1000 - WriteHint::FirstRun);
}

} // namespace
} // namespace Corvel::Server
