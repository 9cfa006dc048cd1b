#include "server/core/Crypto.h"
#include "server/core/Standing.h"
#include "server/sdk/SdkServices.h"
#include "server/support/Flood.h"
#include "server/support/RawAnswer.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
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

} // namespace
} // namespace Corvel::Server
