#include "server/http2/Deadlines.h"

#include "server/http2/Limits.h"

#include <gtest/gtest.h>

namespace Corvel::Server::Http2 {
namespace {

using namespace std::chrono_literals;

/// A handshake is the client's to finish within its bound: its time is what passed while the server had nothing to
/// do for it, until its bytes arrived. What they then waited, for a busy loop, its turn or a processor, is the
/// server's time and is not counted, up to the bound in all.
TEST(Deadlines, AHandshakeIsLetGoForTheClientsTimeAloneWithinABoundInAll) {
    const auto accepted = Deadlines::Clock::now();
    using Milliseconds = std::chrono::milliseconds;
    const auto at = [accepted](Milliseconds since) { return accepted + since; };
    constexpr Milliseconds client = Limits::Handshake;
    constexpr Milliseconds whole = Limits::HandshakeBesideTurns;
    /// The client's first bytes arrived and were read, the server answered (all ms since accepted; none when 0), and
    /// bytes wait unread since then; it is looked at then.
    struct Case {
        const char* What;
        Milliseconds Arrived;
        Milliseconds Read;
        Milliseconds Sent;
        Milliseconds UnreadSince;
        Milliseconds Check;
        bool LetGo;
    };
    const Case cases[] = {
        {"silent", 0ms, 0ms, 0ms, 0ms, client - 100ms, false},
        {"silent past its time", 0ms, 0ms, 0ms, 0ms, client, true},
        {"its bytes read late", 200ms, 2'500ms, 2'510ms, 0ms, 2'510ms + client - 300ms, false},
        {"its bytes read late, and then silent", 200ms, 2'500ms, 2'510ms, 0ms, 2'510ms + client - 200ms, true},
        {"its bytes waiting for their turn", 0ms, 0ms, 0ms, 1'000ms, whole - 100ms, false},
        {"its bytes waiting past the bound in all", 0ms, 0ms, 0ms, 1'000ms, whole, true},
        {"slow to answer the server", 100ms, 100ms, 300ms, 0ms, 300ms + client - 100ms - 1ms, false},
        {"slower to answer the server", 100ms, 100ms, 300ms, 0ms, 300ms + client - 100ms, true},
    };
    for (const auto& each : cases) {
        Deadlines deadlines(accepted);
        Deadlines::Holding holding{.Secured = false, .SentAt = accepted};
        if (each.Read > 0ms) {
            deadlines.Heard(at(each.Arrived), accepted, at(each.Read));
        }
        if (each.Sent > 0ms) {
            holding.SentAt = at(each.Sent);
        }
        if (each.UnreadSince > 0ms) {
            holding.UnreadSince = at(each.UnreadSince);
        }
        EXPECT_EQ(deadlines.Check(at(each.Check), holding) == Deadlines::Past::Handshake, each.LetGo) << each.What;
    }
}

} // namespace
} // namespace Corvel::Server::Http2
