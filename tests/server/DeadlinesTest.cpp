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

/// Bytes of a handshake that arrived long before the loop saw them were the server's to read: of the time before they
/// were read, only that until they arrived, since the connection was taken or last read, was the client's.
TEST(Deadlines, WhatAHandshakesBytesWaitedToBeSeenIsTheServersTime) {
    const auto accepted = Deadlines::Clock::now();
    const auto at = [&](int milliseconds) { return accepted + std::chrono::milliseconds(milliseconds); };
    struct Case {
        const char* What;
        int Arrived;
        int Seen;
        int Checked;
        bool LetGo;
    };
    const Case cases[] = {
        {"a hello unseen for seconds", 200, 3'500, 3'600, false},
        {"the client's time after it", 200, 3'500, 6'290, false},
        {"past the client's time after it", 200, 3'500, 6'300, true},
        {"a client slow to speak", 2'900, 3'500, 3'600, true},
        {"bytes that came before the server took them", -500, 3'500, 3'600, false},
        {"past the bound in all", 200, 9'900, 10'000, true},
    };
    for (const auto& each : cases) {
        Deadlines deadlines(accepted);
        deadlines.Heard(at(each.Arrived), at(each.Seen), at(each.Seen + 10));
        const auto past = deadlines.Check(at(each.Checked), {.Secured = false});
        EXPECT_EQ(past == Deadlines::Past::Handshake, each.LetGo) << each.What;
    }
    // A second flight that the loop saw as it came is the client's time from the first's read.
    Deadlines deadlines(accepted);
    deadlines.Heard(at(200), at(3'500), at(3'510));
    deadlines.Heard(at(5'000), at(5'000), at(5'010));
    EXPECT_EQ(deadlines.Check(at(6'200), {.Secured = false}), Deadlines::Past::None);
    EXPECT_EQ(deadlines.Check(at(6'300), {.Secured = false}), Deadlines::Past::Handshake);
    // A hello read as it came, and a loop held for seconds before its answer went out: the client's time begins
    // with the answer.
    Deadlines held(accepted);
    held.Heard(at(200), at(200), at(210));
    held.Answered(at(210), at(3'600));
    EXPECT_EQ(held.Check(at(3'700), {.Secured = false}), Deadlines::Past::None);
    EXPECT_EQ(held.Check(at(6'400), {.Secured = false}), Deadlines::Past::Handshake);
}

} // namespace
} // namespace Corvel::Server::Http2
