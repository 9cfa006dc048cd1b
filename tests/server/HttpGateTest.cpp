#include "server/sdk/HttpGate.h"

#include "server/sdk/RequestFraming.h"
#include "tests/server/support/Flood.h"
#include "tests/server/support/RawAnswer.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace Corvel::Server {
namespace {

using Verdict = RequestFraming::Verdict;

/// A request is handed on written out again as one plain request, which says where it ends in one way only: its body
/// whole after its length, and what came after it left for the next.
TEST(RequestFraming, AWholeRequestIsWrittenOutAgainWithItsBodyAfterItsLength) {
    const BodyBounds bounds = {{{"GET", "/a"}, 0}, {{"HEAD", "/a"}, 0}, {{"POST", "/p"}, 100}};
    struct Case {
        std::string Received;
        Verdict Is;
        std::string Request = {};
        /// How many of the bytes received are left for the next request.
        std::size_t Left = 0;
    };
    const std::string next = "GET /a HTTP/1.1\r\nHost: h\r\n\r\n";
    const std::vector<Case> cases = {
        {"GET /a?x=1 HTTP/1.1\r\nHost: h\r\nAccept:  text/html \t\r\nX-Empty:\r\n\r\n" + next, Verdict::Whole,
         "GET /a?x=1 HTTP/1.1\r\nHost: h\r\nAccept: text/html\r\n\r\n", next.size()},
        {"POST /p HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\n\r\nhello" + next, Verdict::Whole,
         "POST /p HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\n\r\nhello", next.size()},
        {"POST /p HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: Chunked\r\nExpect: 100-continue\r\n\r\n"
         "3;a=b\r\nhel\r\n2 \r\nlo\r\n0\r\nX-Trailer: t\r\n\r\n",
         Verdict::Whole, "POST /p HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\n\r\nhello"},
        {"POST /p HTTP/1.0\r\nHost: h\r\n\r\n", Verdict::Whole,
         "POST /p HTTP/1.0\r\nHost: h\r\nContent-Length: 0\r\n\r\n"},
        {"\r\n\r\nHEAD /a HTTP/1.1\r\nHost: h\r\nContent-Length: 0\r\n\r\n", Verdict::Whole,
         "HEAD /a HTTP/1.1\r\nHost: h\r\n\r\n"},
        {"GET /a HTTP/1.1\r\nHost: h\r\n", Verdict::Coming},
        {"POST /p HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\n\r\nhel", Verdict::Coming},
        {"POST /p HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n", Verdict::Coming},
        {"POST /p HTTP/1.1\r\nContent-Length: 101\r\n\r\n", Verdict::BodyTooLarge},
        {"POST /p HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n65\r\n", Verdict::BodyTooLarge},
        {"PUT /p HTTP/1.1\r\nContent-Length: 1\r\n\r\nx", Verdict::NotAllowed},
        {"GET /a HTTP/1.1\r\nX-Long: " + std::string(RequestFraming::LongestLine, 'x'), Verdict::HeadTooLarge},
        {"GET /a HTTP/1.1\r\nContent-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n", Verdict::Malformed},
        {"GET /a HTTP/1.1\r\nContent-Length: 1\r\ncontent-length: 1\r\n\r\nx", Verdict::Malformed},
        {"GET /a HTTP/1.1\r\n: nameless\r\n\r\n", Verdict::Malformed},
        {"GET /a HTTP/1.1\r\nX-Bell: \a\r\n\r\n", Verdict::Malformed},
        {"GET /a\r\n\r\n", Verdict::Malformed},
        {"G(T /a HTTP/1.1\r\n\r\n", Verdict::Malformed},
    };
    for (const auto& [received, is, request, left] : cases) {
        const auto framing = RequestFraming::Of(received, bounds);
        EXPECT_EQ(framing.Is, is) << testing::PrintToString(received.substr(0, 100));
        EXPECT_EQ(framing.Request, request) << testing::PrintToString(received.substr(0, 100));
        if (is == Verdict::Whole) {
            EXPECT_EQ(framing.Taken, received.size() - left) << testing::PrintToString(received.substr(0, 100));
        }
    }
    EXPECT_TRUE(RequestFraming::Of("POST /p HTTP/1.1\r\nexpect: 100-Continue\r\nContent-Length: 5\r\n\r\n", bounds)
                    .WantsContinue);
}

/// Strangers of one site whose requests each hold a worker for as long as their handler takes: they hold one of the
/// strangers' four workers, and a stranger of another site is answered meanwhile.
TEST(HttpGate, OneSiteOfStrangersHoldsAQuarterOfTheStrangersWorkers) {
    std::mutex mutex;
    std::condition_variable released;
    bool isReleased = false;
    std::atomic<int> holding = 0;
    HttpGate gate(HttpGate::Bounds{});
    gate.Get("/hold", [&](const httplib::Request&, httplib::Response& response) {
        ++holding;
        std::unique_lock lock(mutex);
        released.wait(lock, [&] { return isReleased; });
        response.set_content("held", "text/plain");
    });
    gate.Get("/quick",
             [](const httplib::Request&, httplib::Response& response) { response.set_content("quick", "text/plain"); });
    const int port = gate.Bind("127.0.0.1", 0);
    gate.Serve();
    const auto ask = [port](const std::string& from, const std::string& path) {
        const int connection = ConnectFrom(from, port);
        const std::string request =
            fmt::format("GET {} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n", path);
        send(connection, request.data(), request.size(), MSG_NOSIGNAL);
        return connection;
    };
    std::vector<int> held;
    for (int address = 1; address <= 4; ++address) {
        held.push_back(ask(fmt::format("127.0.7.{}", address), "/hold"));
    }
    EXPECT_TRUE(Eventually([&] { return holding >= 1; }));
    const int other = ask("127.0.8.1", "/quick");
    const std::string answer = AnswerOn(other, std::chrono::milliseconds(2'000));
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << "another site's stranger waited: " << answer;
    EXPECT_EQ(holding, 1) << "one site's strangers held more than a quarter of the strangers' workers";
    close(other);
    {
        const std::lock_guard lock(mutex);
        isReleased = true;
    }
    released.notify_all();
    for (const int connection : held) {
        EXPECT_TRUE(AnswerOn(connection, std::chrono::milliseconds(3'000)).starts_with("HTTP/1.1 200"))
            << "each in its turn";
        close(connection);
    }
    EXPECT_EQ(holding, 4);
    gate.Stop();
}

} // namespace
} // namespace Corvel::Server
