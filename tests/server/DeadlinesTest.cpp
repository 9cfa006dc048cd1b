#include "server/http2/Deadlines.h"

#include "server/http2/Limits.h"

#include <gtest/gtest.h>

namespace Corvel::Server::Http2 {
namespace {

using namespace std::chrono_literals;

/// A handshake is the client's to finish within its bound: what its bytes waited for a busy loop's turn, and what the
/// server took to answer them, is the server's time and is not counted, up to the bound in all.
TEST(Deadlines, AHandshakeIsLetGoForTheClientsTimeAloneWithinABoundInAll) {
    const auto accepted = Deadlines::Clock::now();
    const auto at = [&](int milliseconds) { return accepted + std::chrono::milliseconds(milliseconds); };
    struct Case {
        const char* What;
        std::optional<int> WaitingSince;
        int SentAt;
        int Checked;
        bool LetGo;
    };
    const Case cases[] = {
        {"a silent client", std::nullopt, 0, 2'900, false},
        {"past its time", std::nullopt, 0, 3'000, true},
        {"a hello that waits for its turn", 1'000, 0, 9'900, false},
        {"past the bound in all", 1'000, 0, 10'000, true},
        {"an answer that the server was slow to send", std::nullopt, 2'500, 5'400, false},
    };
    for (const auto& each : cases) {
        const Deadlines deadlines(accepted);
        const std::optional<Deadlines::Clock::time_point> waiting =
            each.WaitingSince ? std::optional(at(*each.WaitingSince)) : std::nullopt;
        const auto past =
            deadlines.Check(at(each.Checked), {.Secured = false, .SentAt = at(each.SentAt), .WaitingSince = waiting});
        EXPECT_EQ(past == Deadlines::Past::Handshake, each.LetGo) << each.What;
    }
}

/// Bytes of a handshake that arrived long before they were read were the server's to read: of the time before they
/// were read, only that until they arrived, since the server last read or answered, was the client's.
TEST(Deadlines, WhatAHandshakesBytesWaitedToBeReadIsTheServersTime) {
    const auto accepted = Deadlines::Clock::now();
    const auto at = [&](int milliseconds) { return accepted + std::chrono::milliseconds(milliseconds); };
    struct Case {
        const char* What;
        int Arrived;
        int Read;
        int Checked;
        bool LetGo;
    };
    const Case cases[] = {
        {"a hello unread for seconds", 200, 3'510, 3'600, false},
        {"the client's time after it", 200, 3'510, 6'300, false},
        {"past the client's time after it", 200, 3'510, 6'310, true},
        {"a client slow to speak", 2'900, 3'510, 3'610, true},
        {"bytes that came before the server took them", -500, 3'510, 3'600, false},
        {"past the bound in all", 200, 9'910, 10'000, true},
    };
    for (const auto& each : cases) {
        Deadlines deadlines(accepted);
        deadlines.Heard(at(each.Arrived), accepted, at(each.Read));
        const auto past = deadlines.Check(at(each.Checked), {.Secured = false, .SentAt = accepted});
        EXPECT_EQ(past == Deadlines::Past::Handshake, each.LetGo) << each.What;
    }
    // The client's last flight, which came 100 ms after the server's slow answer, read later still.
    Deadlines deadlines(accepted);
    deadlines.Heard(at(200), accepted, at(3'510));
    deadlines.Heard(at(4'600), at(4'500), at(5'000));
    EXPECT_EQ(deadlines.Check(at(7'690), {.Secured = false, .SentAt = at(4'500)}), Deadlines::Past::None);
    EXPECT_EQ(deadlines.Check(at(7'700), {.Secured = false, .SentAt = at(4'500)}), Deadlines::Past::Handshake);
}

} // namespace
} // namespace Corvel::Server::Http2
