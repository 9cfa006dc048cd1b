#include "server/core/Crypto.h"
#include "server/core/Standing.h"
#include "server/sdk/SdkServices.h"
#include "server/support/Flood.h"
#include "server/support/RawAnswer.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace Corvel::Server {
namespace {

/// A player from a network of standing opens a connection to the SDK's services; before her request is in, strangers
/// from many sites open many more than the services hold: strangers' connections give way to each other, and hers
/// is answered.
TEST(SdkStanding, ACrowdOfFreshAddressesLeavesAPlayersNetworkItsConnection) {
    const auto folder = std::filesystem::temp_directory_path() / ("corvel-sdk-" + Crypto::RandomUuid());
    Standing standing;
    standing.Verified("rhea", "127.0.0.9", [] { return Standing::Level::Regular; });
    SdkServices services({.DataFolder = folder,
                          .Clock = [] { return int64_t{1798000000}; },
                          .MostConnections = 24,
                          .MostConnectionsPerSource = 8,
                          .Standings = &standing});
    services.Listen();
    const int port = std::stoi(services.Url().substr(services.Url().rfind(':') + 1));

    const int player = ConnectFrom("127.0.0.9", port);
    ASSERT_GE(player, 0);
    std::vector<std::string> sites;
    for (int site = 0; site < 40; ++site) {
        sites.push_back(fmt::format("127.8.{}.1", site));
    }
    Flood crowd(sites, port);
    crowd.Open(200);
    EXPECT_GE(crowd.Held(), 8) << "the crowd holds its part";
    EXPECT_LE(crowd.Held(), 12) << "strangers hold half at most";

    const auto request =
        fmt::format("GET /v2/server_time HTTP/1.1\r\nHost: 127.0.0.1:{}\r\nConnection: close\r\n\r\n", port);
    ASSERT_EQ(send(player, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
    const auto answer = AnswerOn(player, std::chrono::milliseconds(3'000));
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << "her connection gave way to the crowd's";
    close(player);
    std::filesystem::remove_all(folder);
}

/// A client that reads its answers slowly, if at all: its socket's receive buffer is as small as the system allows, so
/// that whatever the server answers waits in the server's own.
int SlowReaderFrom(const std::string& from, int port) {
    const int descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int small = 1;
    setsockopt(descriptor, SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
    sockaddr_in source{.sin_family = AF_INET};
    inet_pton(AF_INET, from.c_str(), &source.sin_addr);
    sockaddr_in to{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port))};
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (bind(descriptor, reinterpret_cast<const sockaddr*>(&source), sizeof(source)) != 0 ||
        connect(descriptor, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) != 0) {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

/// The largest answer that anyone may ask for is the analytics' summary, once a stranger has named as many events as
/// it counts by name (some 70 KB). Strangers from twelve sites each ask for it as many times as a connection is
/// answered, on sockets that take one byte at a time, and read nothing: the system's send buffers grow to take all
/// five answers of each at once, so no worker waits on a slow reader, and a stranger beside them is answered as at
/// once as a player's network is. A page whose answers could outgrow that would fail here.
TEST(SdkStanding, SlowReadersOfTheLargestAnswersHoldNoWorker) {
    const auto folder = std::filesystem::temp_directory_path() / ("corvel-sdk-" + Crypto::RandomUuid());
    Standing standing;
    standing.Verified("rhea", "127.0.0.9", [] { return Standing::Level::Regular; });
    SdkServices services({.DataFolder = folder, .Clock = [] { return int64_t{1798000000}; }, .Standings = &standing});
    services.Listen();
    const int port = std::stoi(services.Url().substr(services.Url().rfind(':') + 1));
    const auto ask = [port](std::string_view path) {
        return fmt::format("GET {} HTTP/1.1\r\nHost: 127.0.0.1:{}\r\n\r\n", path, port);
    };
    std::string events = "[";
    for (std::size_t index = 0; index < SdkServices::MostEventNames; ++index) {
        events += fmt::format("{}{{\"name\":\"{:064}\"}}", index == 0 ? "" : ",", index);
    }
    events += "]";
    httplib::Client pusher("127.0.0.1", port);
    const auto pushed = pusher.Post("/push-analytics-v2", events, "application/json");
    ASSERT_TRUE(pushed && pushed->status == 200);
    pusher.stop();

    std::string summaries;
    for (int index = 0; index < 5; ++index) {
        summaries += ask("/analytics");
    }
    std::vector<int> readers;
    for (int site = 0; site < 12; ++site) {
        const int reader = SlowReaderFrom(fmt::format("127.8.{}.1", site), port);
        ASSERT_GE(reader, 0);
        ASSERT_EQ(send(reader, summaries.data(), summaries.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(summaries.size()));
        readers.push_back(reader);
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));

    const auto answerTo = [&](const std::string& from) {
        const int client = ConnectFrom(from, port);
        const auto request = ask("/v2/server_time");
        EXPECT_EQ(send(client, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
        auto answer = AnswerOn(client, std::chrono::milliseconds(2'000));
        close(client);
        return answer;
    };
    EXPECT_TRUE(answerTo("127.8.40.1").starts_with("HTTP/1.1 200")) << "the slow readers held the strangers' workers";
    EXPECT_TRUE(answerTo("127.0.0.9").starts_with("HTTP/1.1 200")) << "the slow readers held every worker";
    for (const int reader : readers) {
        close(reader);
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace Corvel::Server
