#include "server/http2/Deadlines.h"

#include "server/http2/Limits.h"

#include <gtest/gtest.h>

namespace Corvel::Server::Http2 {
namespace {

using namespace std::chrono_literals;

/// A handshake is the client's to finish within its bound: what its bytes waited for a busy loop's turn is the
/// server's time and is not counted, up to the bound in all.
TEST(Deadlines, AHandshakeIsLetGoForTheClientsTimeAloneWithinABoundInAll) {
    const auto accepted = Deadlines::Clock::now();
    using Milliseconds = std::chrono::milliseconds;
    constexpr Milliseconds client = Limits::Handshake;
    constexpr Milliseconds whole = Limits::HandshakeBesideTurns;
    struct Case {
        Milliseconds WaitedForTurns;
        Milliseconds Since;
        bool LetGo;
    };
    const Case cases[] = {
        {0ms, client - 100ms, false},      {0ms, client, true},           {2'000ms, client + 1'900ms, false},
        {2'000ms, client + 2'000ms, true}, {whole, whole - 100ms, false}, {whole, whole, true},
    };
    for (const auto& each : cases) {
        Deadlines deadlines(accepted);
        deadlines.WaitedForTurn(each.WaitedForTurns);
        const auto past = deadlines.Check(accepted + each.Since, {.Secured = false});
        EXPECT_EQ(past == Deadlines::Past::Handshake, each.LetGo)
            << "waited " << each.WaitedForTurns.count() << " ms, " << each.Since.count() << " ms since accepted";
    }
}

} // namespace
} // namespace Corvel::Server::Http2
