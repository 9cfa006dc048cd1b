// How the backend's answers leave it: as fast as a client reads them, and only as long as the client's windows and
// socket take them within their bounds.

#include "server/http2/Limits.h"
#include "server/support/BareClient.h"
#include "server/support/Http2Attacks.h"
#include "server/support/RawHttp2.h"
#include "server/support/TestServer.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace Corvel::Server {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace Limits = Http2::Limits;

constexpr int Objects = 12;
constexpr std::size_t ObjectBytes = 250'000;
constexpr uint32_t MostWindow = 0x7fffffff;

std::string BigEndian(uint32_t value) {
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

/// What came of the answers on a connection's first streams, 1, 3 and on.
struct Received {
    std::size_t Bytes = 0;
    int Closed = 0;
};

/// Reads the connection until those streams have closed or the connection ends, for at most that long.
Received ReadAnswers(RawHttp2& connection, int streams, std::chrono::milliseconds within) {
    Received received;
    const auto until = Clock::now() + within;
    const auto closed = [&] {
        int count = 0;
        for (int stream = 0; stream < streams; ++stream) {
            count += connection.Closed(static_cast<uint32_t>(1 + 2 * stream));
        }
        return count;
    };
    while (closed() < streams && connection.Open() && Clock::now() < until) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (const auto frame = connection.Read(left); frame && frame->Type == RawHttp2::Data) {
            received.Bytes += frame->Payload.size();
        }
    }
    received.Closed = closed();
    return received;
}

/// How many times the process's threads went to sleep in that long: a loop that waits on its connections sleeps once
/// a wake.
long SleepsWithin(std::chrono::milliseconds within) {
    const auto count = [] {
        long sleeps = 0;
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
            std::ifstream status(task.path() / "status");
            constexpr std::string_view Key = "voluntary_ctxt_switches:";
            for (std::string line; std::getline(status, line);) {
                if (line.starts_with(Key)) {
                    sleeps += std::stol(line.substr(Key.size()));
                }
            }
        }
        return sleeps;
    };
    const long before = count();
    std::this_thread::sleep_for(within);
    return count() - before;
}

/// An account that keeps 3 MB, as much as one answer may carry, and connections that ask for all of it.
class ServerHttp2Answers : public testing::Test {
protected:
    ServerHttp2Answers() {
        BareClient(_server.Url(), _server.Key()).SignIn("device-of-owner");
        // A day on, the account may keep all that one answer carries.
        _server.Advance(2 * 24 * 60 * 60);
        BareClient owner(_server.Url(), _server.Key());
        owner.SignIn("device-of-owner");
        _kept = KeepObjects(owner, Objects, ObjectBytes);
    }

    /// Asks on that many streams, 1, 3 and on, with the window that the client gives each stream, and all that it may
    /// to the connection when that is not 0.
    std::unique_ptr<RawHttp2> Ask(const std::string& from, uint32_t streamWindow, int streams = 1) const {
        auto connection =
            std::make_unique<RawHttp2>(std::stoi(_server.Url().substr(_server.Url().rfind(':') + 1)), from);
        EXPECT_TRUE(connection->Preface({{RawHttp2::InitialWindowSize, streamWindow}}));
        if (streamWindow > 0) {
            EXPECT_TRUE(connection->Send(RawHttp2::WindowUpdate, 0, 0, BigEndian(MostWindow - 65535)));
        }
        const std::string headers = Hpack().Call(Rpc::ReadStorageObjects.Path, _kept.Authorization).Bytes();
        std::string calls;
        for (int stream = 0; stream < streams; ++stream) {
            const auto id = static_cast<uint32_t>(1 + 2 * stream);
            calls +=
                RawHttp2::Encode(RawHttp2::Headers, RawHttp2::EndHeaders, id, headers) +
                RawHttp2::Encode(RawHttp2::Data, RawHttp2::EndStream, id, RawHttp2::GrpcMessage(_kept.Request, false));
        }
        EXPECT_TRUE(connection->SendRaw(calls));
        return connection;
    }

    TestServer _server;
    KeptObject _kept;
};

/// A client that reads as fast as it can takes a 3 MB answer in a moment, not in the server's ticks.
TEST_F(ServerHttp2Answers, ALargeAnswerGoesAsFastAsTheClientReadsIt) {
    const auto connection = Ask("127.0.82.1", MostWindow);
    const auto start = Clock::now();
    const auto received = ReadAnswers(*connection, 1, 5s);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    EXPECT_EQ(received.Closed, 1);
    EXPECT_GT(received.Bytes, Objects * ObjectBytes);
    EXPECT_LT(took, 500ms);
}

/// A client that keeps its windows shut holds its answer for a few seconds, then its connection is ended.
TEST_F(ServerHttp2Answers, AnAnswerBehindAShutWindowIsEndedAtThatBound) {
    const auto connection = Ask("127.0.82.2", 0);
    const auto start = Clock::now();
    EXPECT_TRUE(connection->EndsWithin(Limits::ShutWindow + 2s));
    EXPECT_GE(Clock::now() - start, Limits::ShutWindow - 300ms);
}

/// A client whose socket takes nothing for a while, its windows open, is waited for up to the bound of an unread
/// socket, not that of a shut window: one that reads again after six seconds has all its answers, one that reads
/// nothing for longer than the bound has its connection ended. Four answers of 3 MB are more than the sockets hold.
TEST_F(ServerHttp2Answers, AStalledSocketIsWaitedForToItsOwnBound) {
    constexpr int Streams = 4;
    const auto slow = Ask("127.0.82.3", MostWindow, Streams);
    const auto gone = Ask("127.0.82.4", MostWindow, Streams);
    std::this_thread::sleep_for(2 * Limits::ShutWindow);
    const auto late = ReadAnswers(*slow, Streams, 5s);
    EXPECT_EQ(late.Closed, Streams) << "the server ended a client that only read late";
    EXPECT_GT(late.Bytes, Streams * Objects * ObjectBytes);
    // The answers take a moment to fill the sockets, from when the socket last took some.
    std::this_thread::sleep_for(Limits::Unread - 2 * Limits::ShutWindow + 3s);
    const auto never = ReadAnswers(*gone, Streams, 2s);
    EXPECT_LT(never.Bytes, Streams * Objects * ObjectBytes);
    EXPECT_TRUE(gone->Ended());
}

/// A client whose socket takes nothing more keeps its connection from reading until it is ended: its loop waits for
/// the socket meanwhile, and wakes no more often than it does for an idle server.
TEST_F(ServerHttp2Answers, AClientThatReadsNothingWakesItsLoopNoMoreThanAnIdleOne) {
    const long idle = SleepsWithin(1s);
    const auto stalled = Ask("127.0.82.5", MostWindow, 4);
    // Until its answers have filled the sockets.
    std::this_thread::sleep_for(500ms);
    const long beside = SleepsWithin(1s);
    fmt::print("the process slept {} times in a second when idle, {} beside a client that reads nothing\n", idle,
               beside);
    EXPECT_LT(beside, idle + 100);
}

} // namespace
} // namespace Corvel::Server
