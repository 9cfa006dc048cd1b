#include "server/sdk/SdkServices.h"

#include "engine/platform/Paths.h"
#include "server/core/Crypto.h"
#include "server/core/Files.h"
#include "server/sdk/HelpPage.h"
#include "tests/server/support/Flood.h"
#include "tests/server/support/RawAnswer.h"
#include "tests/server/support/UnframedHeads.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace Corvel::Server {
namespace {

using Json = nlohmann::json;

class SdkServicesTest : public testing::Test {
protected:
    SdkServicesTest() { Start(); }
    ~SdkServicesTest() override { std::filesystem::remove_all(_folder); }

    void Start(std::uintmax_t mostAnalyticsBytes = std::uintmax_t{256} << 20,
               std::uintmax_t mostPrivacyBytes = std::uintmax_t{64} << 20) {
        Start(SdkServices::Options{.MostAnalyticsBytes = mostAnalyticsBytes, .MostPrivacyBytes = mostPrivacyBytes});
    }

    void Start(SdkServices::Options options) {
        _services.reset();
        options.DataFolder = _folder;
        options.Clock = [] { return int64_t{1798000000}; };
        _services = std::make_unique<SdkServices>(std::move(options));
        _services->Listen();
        _client = std::make_unique<httplib::Client>(_services->Url());
        // The first help page of a run reads the texts of every language, which a loaded machine takes its time over.
        _client->set_read_timeout(60);
    }

    /// The help page served once, so that the pages timed after it are served from the texts already read.
    void ReadHelpTexts() const {
        const auto answer = _client->Get("/help");
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->status, 200);
    }

    int Port() const { return std::stoi(_services->Url().substr(_services->Url().rfind(':') + 1)); }

    Json Get(const std::string& path, int wanted = 200) const {
        const auto answer = _client->Get(path);
        EXPECT_TRUE(answer) << path;
        EXPECT_EQ(answer ? answer->status : 0, wanted) << path;
        return answer ? Json::parse(answer->body, nullptr, false) : Json();
    }

    int Post(const std::string& path, const std::string& body) const {
        const auto answer = _client->Post(path, body, "application/json");
        return answer ? answer->status : 0;
    }

    std::string Lines(const std::string& file) const {
        std::ifstream in(_folder / "sdk/privacy" / file);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    void WriteOperatorFile(const std::string& name, const std::string& text) const {
        WritePrivateFile(_folder / "sdk" / name, text);
    }

    // Of this run alone: the same test of another checkout may run beside it.
    std::filesystem::path _folder = std::filesystem::temp_directory_path() / ("corvel-sdk-" + Crypto::RandomUuid());
    std::unique_ptr<SdkServices> _services;
    std::unique_ptr<httplib::Client> _client;
};

TEST_F(SdkServicesTest, ThePrivacyServiceAsksForConsentAndKeepsWhatThePlayerChoseAndAsked) {
    const Json need = Get("/need_consent?locale=en&qx_version=1");
    EXPECT_EQ(need["is_gdpr"], true);
    EXPECT_EQ(need["privacy_version"], "1");
    EXPECT_TRUE(need["texts"].is_object());

    WriteOperatorFile("privacy.json", R"({"is_gdpr": false, "privacy_policy_url": "https://corvel.example/privacy"})");
    EXPECT_EQ(Get("/need_consent")["is_gdpr"], false);
    EXPECT_EQ(Get("/need_consent")["texts"]["privacy_policy_url"], "https://corvel.example/privacy");

    Get("/consent_insights?bundle_id=com.quorvin.corvel&ads_consent=False&analytics_consent=True&quorvin_user_id=u1");
    EXPECT_NE(Lines("consents.jsonl").find(R"("analytics_consent":"True")"), std::string::npos);

    const struct {
        const char* Body;
        int Status;
    } requests[] = {
        {R"({"action": "delete", "email": "ann@corvel.example", "quorvin_user_id": "u1"})", 200},
        {R"({"action": "access", "email": "not an address"})", 400},
        {R"({"action": "sell", "email": "ann@corvel.example"})", 400},
        {"no json", 400},
    };
    for (const auto& [body, status] : requests) {
        EXPECT_EQ(Post("/privacy_request", body), status) << body;
    }
    EXPECT_NE(Lines("requests.jsonl").find(R"("action":"delete")"), std::string::npos);
    EXPECT_EQ(Lines("requests.jsonl").find("access"), std::string::npos);
    EXPECT_EQ(std::filesystem::status(_folder / "sdk/privacy/requests.jsonl").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(SdkServicesTest, EventFilesAreKeptCountedAndShownAndTheCountsLast) {
    EXPECT_EQ(Post("/push-analytics-v2", R"([{"name": "app_open"}, {"name": "game_start"}, {"name": "app_open"}])"),
              200);
    EXPECT_EQ(Post("/push-analytics-v2", R"({"name": "app_open"})"), 400);
    EXPECT_EQ(Post("/push-analytics-v2", R"([{"id": 1}])"), 400);
    EXPECT_TRUE(std::filesystem::exists(_folder / "sdk/analytics/00000001.json"));

    Start();
    EXPECT_EQ(Post("/push-analytics-v2", R"([{"name": "game_start"}])"), 200);
    const Json shown = Get("/analytics");
    EXPECT_EQ(shown["files"], 2);
    EXPECT_EQ(shown["events"], 4);
    EXPECT_EQ(shown["by_name"]["app_open"], 2);
    EXPECT_EQ(_services->Analytics().ByName.at("game_start"), 2);
    Get("/nothing-here", 404);
}

/// Games that push at once each have a file of their own, every event counted, and the summary that a restarted
/// server reads is the latest: the files are written beside each other, outside the lock that the counts keep.
TEST_F(SdkServicesTest, EventFilesPushedAtOnceAreEachKeptAndTheLatestSummaryLasts) {
    constexpr int Games = 8;
    constexpr int Pushes = 10;
    std::vector<std::jthread> games;
    std::atomic<int> accepted = 0;
    for (int game = 0; game < Games; ++game) {
        games.emplace_back([&] {
            httplib::Client client(_services->Url());
            for (int push = 0; push < Pushes; ++push) {
                const auto answer = client.Post("/push-analytics-v2",
                                                R"([{"name": "app_open"}, {"name": "match_end"}])", "application/json");
                accepted += answer && answer->status == 200;
            }
        });
    }
    games.clear();
    ASSERT_EQ(accepted, Games * Pushes);
    const auto files = std::distance(std::filesystem::directory_iterator(_folder / "sdk/analytics"),
                                     std::filesystem::directory_iterator());
    EXPECT_EQ(files, Games * Pushes + 1) << "with the summary";
    Start();
    const auto counts = _services->Analytics();
    EXPECT_EQ(counts.Files, Games * Pushes);
    EXPECT_EQ(counts.Events, 2 * Games * Pushes);
    EXPECT_EQ(counts.ByName.at("match_end"), Games * Pushes);
}

TEST_F(SdkServicesTest, WhatAFloodOfEventsLeavesIsBoundedInAllAndTheOldestFilesGo) {
    constexpr std::uintmax_t Most = 64 * 1024;
    Start(Most);
    // Files of some 10 KB each, and names that no game sends, many and long.
    const std::string padding(10'000, 'x');
    for (int file = 0; file < 40; ++file) {
        Json events = Json::array();
        for (int event = 0; event < 40; ++event) {
            events.push_back({{"name", fmt::format("name-{}-{}", file, event)}, {"padding", padding.substr(0, 250)}});
        }
        events.push_back({{"name", std::string(1000, 'n')}});
        ASSERT_EQ(Post("/push-analytics-v2", events.dump()), 200);
    }
    std::uintmax_t kept = 0;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(_folder / "sdk/analytics")) {
        if (entry.path().filename() != "summary.json") {
            kept += entry.file_size();
            ++files;
        }
    }
    EXPECT_LE(kept, Most);
    EXPECT_GT(files, 1);
    EXPECT_FALSE(std::filesystem::exists(_folder / "sdk/analytics/00000001.json")) << "the oldest go first";
    EXPECT_TRUE(std::filesystem::exists(_folder / "sdk/analytics/00000040.json"));

    // Every event is counted, under a thousand names at most.
    const auto counts = _services->Analytics();
    EXPECT_EQ(counts.Files, 40);
    EXPECT_EQ(counts.Events, 40 * 41);
    EXPECT_EQ(counts.ByName.size(), SdkServices::MostEventNames + 1);
    EXPECT_EQ(counts.ByName.at(SdkServices::OtherEvents), 40 * 41 - int64_t{SdkServices::MostEventNames});
    EXPECT_LE(std::filesystem::file_size(_folder / "sdk/analytics/summary.json"), 64u * 1024);

    // A restart knows what it kept.
    Start(Most);
    ASSERT_EQ(Post("/push-analytics-v2", R"([{"name": "app_open"}])"), 200);
    EXPECT_TRUE(std::filesystem::exists(_folder / "sdk/analytics/00000041.json"));
}

TEST_F(SdkServicesTest, ThePrivacyRecordsAreBoundedAndSayWhenTheyAreFull) {
    Start(std::uintmax_t{256} << 20, 4 * 1024);
    const std::string longId(10'000, 'u');
    int kept = 0;
    int refused = 0;
    for (int request = 0; request < 100; ++request) {
        const int status =
            Post("/privacy_request",
                 Json{{"action", "delete"}, {"email", "ann@corvel.example"}, {"bundleId", longId}}.dump());
        (status == 200 ? kept : refused) += status == 200 || status == 503 ? 1 : 0;
    }
    EXPECT_GT(kept, 0);
    EXPECT_EQ(kept + refused, 100);
    EXPECT_LT(std::filesystem::file_size(_folder / "sdk/privacy/requests.jsonl"), 8u * 1024) << "ids are cut";
    // A value of another type is refused as incomplete, not failed on.
    EXPECT_EQ(Post("/privacy_request", R"({"action": 1, "email": "ann@corvel.example"})"), 400);
}

TEST_F(SdkServicesTest, APageOfAnotherOriginOrANameThatLeadsHereIsNotServed) {
    const auto status = [&](const httplib::Headers& headers, bool write) {
        const auto answer = write ? _client->Post("/push-analytics-v2", headers, R"([{"name":"x"}])", "text/plain")
                                  : _client->Get("/help", headers);
        return answer ? answer->status : 0;
    };
    EXPECT_EQ(status({}, true), 200);
    EXPECT_EQ(status({{"Origin", "https://somewhere.example"}}, true), 403);
    EXPECT_EQ(status({{"Origin", _services->Url()}}, true), 200);
    EXPECT_EQ(status({{"Origin", "https://somewhere.example"}}, false), 200) << "a link to the help page opens";
    EXPECT_EQ(status({{"Sec-Fetch-Site", "cross-site"}}, false), 200);
    // A page's picture or script that would write a consent, as a read.
    const auto consent = _client->Get("/consent_insights?user=u1", {{"Sec-Fetch-Site", "cross-site"}});
    EXPECT_EQ(consent ? consent->status : 0, 403);
    EXPECT_EQ(Lines("consents.jsonl"), "");
    const std::string port = _services->Url().substr(_services->Url().rfind(':'));
    EXPECT_EQ(status({{"Host", "rebound.example" + port}}, false), 421);
    EXPECT_EQ(status({{"Host", "localhost" + port}}, false), 200);
    EXPECT_EQ(_services->Analytics().Files, 2);
}

TEST_F(SdkServicesTest, TheServerTellsItsTime) {
    EXPECT_EQ(Get("/v2/server_time")["epoch_seconds"], 1798000000);
}

TEST_F(SdkServicesTest, TheServedConfigurationStartsWithTheShippedCohortsAndTheirWeights) {
    const Json served = Get("/api/settings?user_id=u1");
    const Json& cohorts = served["Corvel.Features.Cohorts.FeatureCohortsConfig"]["Cohorts"];
    ASSERT_TRUE(cohorts.is_array());
    ASSERT_FALSE(cohorts.empty());
    EXPECT_EQ(cohorts[0]["Name"], "Control");
    EXPECT_GT(cohorts[0]["Weight"], 0);
    EXPECT_EQ(served.size(), 1u) << "the rest of the game's configuration is its own";
}

TEST_F(SdkServicesTest, EachPlayerKeepsACohortOfEachTestAndTheCohortsFollowTheirWeights) {

    WriteOperatorFile("remote-config.json", R"({"ShortcutsConfig": [{"StayEnabled": false}]})");
    WriteOperatorFile("ab-tests.json", R"({"tests": [{"id": "hud", "cohorts": [
        {"id": "hud-a", "name": "Classic", "weight": 3, "classes": {"HudConfig": [{"Style": "classic"}]}},
        {"id": "hud-b", "name": "Light", "weight": 1, "classes": {"HudConfig": [{"Style": "light"}]}},
        {"id": "hud-c", "name": "Never", "weight": 0}]}]})");
    std::map<std::string, int> counts;
    for (int player = 0; player < 400; ++player) {
        const Json served = Get("/api/settings?user_id=player-" + std::to_string(player));
        EXPECT_EQ(served["ShortcutsConfig"][0]["StayEnabled"], false);
        const Json& assignment = served["Quorvin_Config"][0];
        EXPECT_EQ(assignment["AbTestIds"], "hud");
        const std::string cohort = assignment["CohortNames"];
        ++counts[cohort];
        EXPECT_EQ(served["HudConfig"][0]["Style"], cohort == "Classic" ? "classic" : "light");
        EXPECT_EQ(Get("/api/settings?user_id=player-" + std::to_string(player))["Quorvin_Config"],
                  served["Quorvin_Config"]);
    }
    EXPECT_EQ(counts.count("Never"), 0u);
    EXPECT_NEAR(counts["Classic"], 300, 40);
    EXPECT_NEAR(counts["Light"], 100, 40);

    // A damaged file of the operator's is passed over, and the rest is still served.
    WriteOperatorFile("ab-tests.json", "{tests");
    EXPECT_EQ(Get("/api/settings?user_id=u1")["ShortcutsConfig"][0]["StayEnabled"], false);
}

/// How long the slowest of some fetches of the pages took, as the game and a browser fetch them; 0 when any failed.
double SlowestFetch(const std::string& url, int fetches) {
    double slowest = 0;
    for (int fetch = 0; fetch < fetches; ++fetch) {
        httplib::Client client(url);
        client.set_connection_timeout(3);
        client.set_read_timeout(3);
        const auto started = std::chrono::steady_clock::now();
        const auto answer = client.Get(fetch % 2 == 0 ? "/api/settings?user_id=u1" : "/help");
        if (!answer || answer->status != 200) {
            return 0;
        }
        slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
    return slowest;
}

TEST_F(SdkServicesTest, SlowSendersHoldNoPageFromOthersAndAreLetGoAtTheRequestsDeadline) {
    Start(SdkServices::Options{.RequestTime = std::chrono::milliseconds(4'000),
                               .IdleTime = std::chrono::milliseconds(1'000)});
    ReadHelpTexts();
    // Twice as many senders as the services have workers, each sending a byte of its request every quarter second,
    // well within any wait for one read.
    const std::string request =
        fmt::format("GET /help HTTP/1.1\r\nHost: 127.0.0.1:{}\r\nX-Slow: {}\r\n\r\n", Port(), std::string(40, 'x'));
    std::vector<int> slow;
    for (int sender = 0; sender < 16; ++sender) {
        slow.push_back(ConnectFrom("127.0.0.1", Port()));
        ASSERT_GE(slow.back(), 0);
    }
    std::atomic<std::size_t> sent = 0;
    std::atomic<bool> sending = true;
    std::thread sender([&] {
        for (size_t byte = 0; byte < request.size() && sending; ++byte) {
            for (const int descriptor : slow) {
                send(descriptor, &request[byte], 1, MSG_NOSIGNAL);
            }
            sent = byte + 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    });
    // Each slow request begun, and its next bytes on their way.
    while (sent < 2) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Every page is served while the slow requests still wait for their deadline, which would free whatever they
    // held: not one of them has been answered yet.
    const auto stillWaiting = [&] {
        return std::ranges::none_of(slow, [](int descriptor) {
            char byte = 0;
            return recv(descriptor, &byte, 1, MSG_PEEK | MSG_DONTWAIT) >= 0;
        });
    };
    for (int page = 0; page < 10; ++page) {
        EXPECT_GT(SlowestFetch(_services->Url(), 2), 0) << "every page was answered";
        EXPECT_TRUE(stillWaiting()) << "page " << page << " was answered only once the slow requests were let go";
    }
    // Each slow request is let go at its deadline, told why, though it still sends.
    for (const int descriptor : slow) {
        EXPECT_TRUE(AnswerOn(descriptor, std::chrono::milliseconds(6'000)).starts_with("HTTP/1.1 408"));
    }
    sending = false;
    sender.join();
    // A connection that begins no request goes after its idle time.
    const int idle = ConnectFrom("127.0.0.1", Port());
    const auto opened = std::chrono::steady_clock::now();
    EXPECT_EQ(AnswerOn(idle, std::chrono::milliseconds(3'000)), "");
    EXPECT_LT(std::chrono::steady_clock::now() - opened, std::chrono::milliseconds(2'000));
    for (const int descriptor : slow) {
        close(descriptor);
    }
    close(idle);
}

TEST_F(SdkServicesTest, AFloodOfConnectionsHoldsNoMoreThanItsBoundsAndANewClientIsServed) {
    Start(SdkServices::Options{.MostConnections = 64, .MostConnectionsPerSource = 16});
    ReadHelpTexts();
    Flood local({"127.0.0.1"}, Port());
    local.Open(100);
    EXPECT_LE(local.Held(), 16) << "one source holds its bound";
    EXPECT_GT(SlowestFetch(_services->Url(), 6), 0) << "a new client of that source is served";
    Flood many(FloodAddresses(8), Port());
    many.Open(400);
    local.Open(0);
    EXPECT_LE(local.Held() + many.Held(), 64) << "all sources together hold the bound in all";
    many.HoldAllItCan();
    const double slowest = SlowestFetch(_services->Url(), 20);
    EXPECT_GT(slowest, 0) << "served while the flood reopens what is closed";
    // Far within a request's ten seconds, on a machine however loaded.
    EXPECT_LT(slowest, 3.0);
}

TEST_F(SdkServicesTest, ABrowsersAndTheGamesWaysOfSendingAreServed) {
    // Several requests on one connection, one after another and sent together.
    const int connection = ConnectFrom("127.0.0.1", Port());
    const std::string host = fmt::format("Host: 127.0.0.1:{}\r\n", Port());
    const std::string two = "GET /v2/server_time HTTP/1.1\r\n" + host + "\r\nGET /need_consent HTTP/1.1\r\n" + host +
                            "Connection: close\r\n\r\n";
    send(connection, two.data(), two.size(), MSG_NOSIGNAL);
    const std::string answers = AnswerOn(connection, std::chrono::milliseconds(2'000));
    EXPECT_NE(answers.find("epoch_seconds"), std::string::npos);
    EXPECT_NE(answers.find("need_consent"), std::string::npos);
    close(connection);

    // A client that waits to be told to go on before it sends its body, as curl does for a large one.
    const std::string events = R"([{"name":"app_open"}])";
    const int waiting = ConnectFrom("127.0.0.1", Port());
    const std::string head = "POST /push-analytics-v2 HTTP/1.1\r\n" + host +
                             fmt::format("Content-Type: application/json\r\nExpect: 100-continue\r\n"
                                         "Content-Length: {}\r\nConnection: close\r\n\r\n",
                                         events.size());
    send(waiting, head.data(), head.size(), MSG_NOSIGNAL);
    EXPECT_EQ(AnswerOn(waiting, std::chrono::milliseconds(500)), "HTTP/1.1 100 Continue\r\n\r\n");
    send(waiting, events.data(), events.size(), MSG_NOSIGNAL);
    const std::string accepted = AnswerOn(waiting, std::chrono::milliseconds(2'000));
    EXPECT_TRUE(accepted.starts_with("HTTP/1.1 200")) << accepted;
    close(waiting);

    // A body in chunks, and a body larger than any request may be.
    const auto chunked = _client->Post(
        "/push-analytics-v2",
        [&](size_t offset, httplib::DataSink& sink) {
            sink.write(events.data() + offset, std::min<size_t>(5, events.size() - offset));
            if (offset + 5 >= events.size()) {
                sink.done();
            }
            return true;
        },
        "application/json");
    EXPECT_EQ(chunked ? chunked->status : 0, 200);
    EXPECT_EQ(Post("/push-analytics-v2", std::string(5 << 20, ' ')), 413);
    EXPECT_EQ(_services->Analytics().Files, 2);
    // A head that never ends is refused once it is longer than any request's.
    const int endless = ConnectFrom("127.0.0.1", Port());
    const std::string long_head = "GET /help HTTP/1.1\r\nX-Long: " + std::string(20'000, 'x');
    send(endless, long_head.data(), long_head.size(), MSG_NOSIGNAL);
    EXPECT_TRUE(AnswerOn(endless, std::chrono::milliseconds(2'000)).starts_with("HTTP/1.1 431"));
    close(endless);
}

/// Each route reads a body of its own size at most, told or sent in endless chunks, and a method that no route takes
/// is answered at once.
TEST_F(SdkServicesTest, EachRouteTakesABodyOfItsOwnSizeAndAnyOtherMethodIsNotAllowed) {
    const std::string host = fmt::format("Host: 127.0.0.1:{}\r\n", Port());
    const int endless = ConnectFrom("127.0.0.1", Port());
    const std::string head = "POST /push-analytics-v2 HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\n";
    send(endless, head.data(), head.size(), MSG_NOSIGNAL);
    const std::string chunk = fmt::format("{:x}\r\n{}\r\n", 64 * 1024, std::string(64 * 1024, ' '));
    std::size_t sent = 0;
    while (sent < (std::size_t{66} << 20) && send(endless, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0) {
        sent += chunk.size();
    }
    EXPECT_LT(sent, std::size_t{24} << 20) << "let go soon after its route's bound";
    close(endless);

    EXPECT_EQ(Post("/privacy_request", std::string(100'000, ' ')), 413);
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"GET /help HTTP/1.1\r\n" + host + "Content-Length: 10\r\n\r\n0123456789", "HTTP/1.1 413"},
        {"POST /push-analytics-v2 HTTP/1.1\r\n" + host + "Content-Length: 18446744073709551617\r\n\r\n",
         "HTTP/1.1 413"},
        {"PUT /api/settings HTTP/1.1\r\n" + host + "\r\n", "HTTP/1.1 405"},
        {"PATCH /privacy_request HTTP/1.1\r\n" + host + "Content-Length: 2\r\n\r\n{}", "HTTP/1.1 405"},
        {"DELETE /help HTTP/1.1\r\n" + host + "\r\n", "HTTP/1.1 405"},
    };
    for (const auto& [request, status] : refused) {
        const int connection = ConnectFrom("127.0.0.1", Port());
        send(connection, request.data(), request.size(), MSG_NOSIGNAL);
        const std::string answer = AnswerOn(connection, std::chrono::milliseconds(2'000));
        EXPECT_TRUE(answer.starts_with(status)) << request.substr(0, 30) << ": " << answer;
        close(connection);
    }
    EXPECT_EQ(Post("/push-analytics-v2", R"([{"name":"app_open"}])"), 200) << "and serves on";
}

/// Heads of as many lines as a 60 KiB head holds.
std::string ManyLines(std::size_t bytes) {
    std::string lines;
    for (int line = 0; lines.size() < bytes; ++line) {
        lines += fmt::format("X-Line-{}: {}\r\n", line, std::string(40, 'x'));
    }
    return lines;
}

/// What HTTP/1.1 does not allow, what would read one way here and another in a proxy in front, or what the services
/// could frame otherwise than the library that answers it, is answered at once rather than waited for until the
/// request's deadline: 400 for a body's length of no digits, a name with a space before its colon, a coding other than
/// chunks, a chunk's size that is not hexadecimal digits, lines that end with a bare LF or fold, two hosts, a NUL in a
/// header; 431 for a head too long, however it came; 413 for a body in chunks past its route's bound as soon as its
/// size is told.
TEST_F(SdkServicesTest, WhatHttpDoesNotAllowIsRefusedAtOnce) {
    const std::string host = fmt::format("Host: 127.0.0.1:{}\r\n", Port());
    const std::string post = "POST /push-analytics-v2 HTTP/1.1\r\n" + host;
    const std::string get = "GET /v2/server_time HTTP/1.1\r\n" + host;
    struct Case {
        std::string Request;
        std::string Status;
        /// What the answer says, where it is the service's own.
        std::string Says = {};
    };
    const std::vector<Case> cases = {
        {post + "Transfer-Encoding: gzip, chunked\r\n\r\n2\r\n[]\r\n0\r\n\r\n", "HTTP/1.1 400"},
        {post + "Transfer-Encoding: identity\r\n\r\n", "HTTP/1.1 400"},
        {post + "Transfer-Encoding : chunked\r\n\r\n", "HTTP/1.1 400"},
        {"POST /push-analytics-v2 HTTP/1.0\r\n" + host + "Transfer-Encoding: chunked\r\n\r\n", "HTTP/1.1 400"},
        {post + "Content-Length:\r\n\r\n", "HTTP/1.1 400"},
        {post + "Content-Length : 100\r\n\r\n", "HTTP/1.1 400"},
        {post + "Content-Length\t: 2\r\n\r\n[]", "HTTP/1.1 400"},
        {post + "Content-Length: +2\r\n\r\n[]", "HTTP/1.1 400"},
        {post + "Content-Length: 2, 2\r\n\r\n[]", "HTTP/1.1 400"},
        {post + "Transfer-Encoding: chunked\r\n\r\n-5\r\n[]\r\n0\r\n\r\n", "HTTP/1.1 400"},
        {post + "Transfer-Encoding: chunked\r\n\r\n2 zz\r\n[]\r\n0\r\n\r\n", "HTTP/1.1 400"},
        {post + "Transfer-Encoding: chunked\r\n\r\n2\r\n[]xx\r\n0\r\n\r\n", "HTTP/1.1 400"},
        {post + "Transfer-Encoding: chunked\r\n\r\n2\n[]\n0\n\n", "HTTP/1.1 400"},
        {post + "Transfer-Encoding: chunked\r\n\r\nffffffffffff\r\n", "HTTP/1.1 413"},
        {"GET /help HTTP/1.1\nHost: 127.0.0.1\n\n", "HTTP/1.1 400"},
        {"GET /help HTTP/1.1\r\n" + host + "Host: elsewhere.example\r\n\r\n", "HTTP/1.1 400"},
        {get + "Host : elsewhere.example\r\n\r\n", "HTTP/1.1 400"},
        {get + "X-Folded: a\r\n b\r\n\r\n", "HTTP/1.1 400"},
        {get + "NoColon\r\n\r\n", "HTTP/1.1 400"},
        {"GET  /v2/server_time HTTP/1.1\r\n" + host + "\r\n", "HTTP/1.1 400"},
        {"GET /v2/server\x7ftime HTTP/1.1\r\n" + host + "\r\n", "HTTP/1.1 400"},
        {"GET /v2/server_time HTTP/2.0\r\n" + host + "\r\n", "HTTP/1.1 400"},
        {"GET /help HTTP/1.1\r\n" + host + std::string("X-Name: a\0b\r\n\r\n", 15), "HTTP/1.1 400"},
        {get + ManyLines(60 * 1024) + "\r\n", "HTTP/1.1 431"},
        {get + "X-Long: " + std::string(9'000, 'x') + "\r\n\r\n", "HTTP/1.1 431"},
        {"GET /v2/server_time?" + std::string(9'000, 'x') + " HTTP/1.1\r\n" + host + "\r\n", "HTTP/1.1 414"},
        // What HTTP/1.1 does allow is served as it was framed: no length is a body of none, trailers follow the last
        // chunk, empty lines may come before a request, and a field may have no value.
        {post + "Connection: close\r\n\r\n", "HTTP/1.1 400", "An event file is a JSON array."},
        {post + "Connection: close\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n[]\r\n0\r\nX-Trailer: a\r\n\r\n",
         "HTTP/1.1 200", R"({"accepted":0})"},
        {"\r\n\r\n" + get + "Connection: close\r\n\r\n", "HTTP/1.1 200", "epoch_seconds"},
        {get + "X-Empty:\r\nConnection: close\r\n\r\n", "HTTP/1.1 200", "epoch_seconds"},
    };
    for (const auto& [request, status, says] : cases) {
        const int connection = ConnectFrom("127.0.0.1", Port());
        send(connection, request.data(), request.size(), MSG_NOSIGNAL);
        const auto sent = std::chrono::steady_clock::now();
        const std::string answer = AnswerOn(connection, std::chrono::milliseconds(3'000));
        EXPECT_TRUE(answer.starts_with(status)) << testing::PrintToString(request.substr(0, 200)) << ": " << answer;
        EXPECT_NE(answer.find(says), std::string::npos) << testing::PrintToString(request.substr(0, 200));
        EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(1'000))
            << testing::PrintToString(request.substr(0, 200));
        close(connection);
    }
    // Chunks as they should be, one with an extension, are still served.
    const std::string good = post + "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n"
                                    "Connection: close\r\n\r\n"
                                    "b;name=value\r\n[{\"name\":\"a\r\na\r\npp_open\"}]\r\n0\r\n\r\n";
    const int connection = ConnectFrom("127.0.0.1", Port());
    send(connection, good.data(), good.size(), MSG_NOSIGNAL);
    const std::string answer = AnswerOn(connection, std::chrono::milliseconds(3'000));
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer;
    close(connection);
}

/// A stranger keeps four connections of each head that could be framed in two ways, from one address, sending each
/// again as soon as it is answered: each is refused at once, and holds no worker from a player's pages meanwhile.
TEST_F(SdkServicesTest, HeadsThatCouldBeFramedTwoWaysHoldNoWorkerFromThePlayersPages) {
    ReadHelpTexts();
    const UnframedSenders stranger("127.0.5.1", Port(), 4);
    ASSERT_TRUE(Eventually([&] { return stranger.Sent() >= 100; }));
    const double slowest = SlowestFetch(_services->Url(), 20);
    EXPECT_GT(slowest, 0) << "every page was answered";
    EXPECT_LT(slowest, 1.0);
    EXPECT_GE(stranger.Answered(), stranger.Sent() - 24) << "each refused at once, none let go at its deadline";
}

} // namespace
} // namespace Corvel::Server

namespace Corvel::Server {
namespace {

/// The help page from the game's own texts, in each language, and from a catalogue that is not the game's.
TEST(HelpPage, ChoosesThePlayersLanguageAndSaysOnlyWhatTheTextsSay) {
    std::vector<std::string> told;
    const HelpPage shipped(Paths::Asset("text"), [&](std::string_view line) { told.emplace_back(line); });
    const struct {
        const char* Code;
        const char* Accepted;
        const char* Chosen;
    } choices[] = {
        {"fr", "", "fr"},
        {"PT_br", "", "pt-BR"},
        {"in", "", "id"},
        {"es-MX", "", "es-419"},
        {"es-ES", "", "es"},
        {"pt-PT", "", "pt"},
        {"", "xx, de-CH;q=0.9", "de"},
        {"xx", "", "en"},
        {"", "", "en"},
        {"../en", "", "en"},
    };
    for (const auto& choice : choices) {
        EXPECT_EQ(shipped.ChooseLanguage(choice.Code, choice.Accepted), choice.Chosen)
            << choice.Code << choice.Accepted;
    }
    const std::string hebrew = shipped.Render("he", "");
    EXPECT_NE(hebrew.find("<html lang=\"he\" dir=\"rtl\">"), std::string::npos);
    EXPECT_EQ(hebrew.find("HelpPage/"), std::string::npos);
    EXPECT_EQ(hebrew.find("{["), std::string::npos) << "every mark is filled";
    EXPECT_TRUE(told.empty()) << "the game ships every text of the page: " << (told.empty() ? "" : told[0]);
    // The save's folder where the server was told it, as text; else the one that the game uses unless told otherwise.
    EXPECT_NE(shipped.Render("en", "").find("<code dir=\"ltr\">~/.local/share/corvel</code>"), std::string::npos);
    const std::string toldWhere = HelpPage(Paths::Asset("text"), {}, "/home/a&b/<x>/corvel").Render("en", "");
    EXPECT_NE(toldWhere.find("<code dir=\"ltr\">/home/a&amp;b/&lt;x&gt;/corvel</code>"), std::string::npos);
    EXPECT_EQ(toldWhere.find("~/.local/share"), std::string::npos);

    // A text is text, never markup, and a term that a language lacks comes in English.
    const auto folder = std::filesystem::temp_directory_path() / ("corvel-help-" + Crypto::RandomUuid());
    std::filesystem::create_directories(folder / "en");
    std::filesystem::create_directories(folder / "xx");
    WritePrivateFile(folder / "languages.json",
                     R"([{"Name": "English", "Codes": ["en"]}, {"Name": "X", "Codes": ["xx"]}])");
    WritePrivateFile(folder / "en/help.json", R"({"HelpPage/Title": "Help", "HelpPage/Steer": "Steer"})");
    WritePrivateFile(folder / "xx/help.json", R"({"HelpPage/Title": "<script>alert(1)</script>"})");
    const std::string page = HelpPage(folder, [](std::string_view) {}).Render("xx", "");
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;"), std::string::npos);
    EXPECT_NE(page.find("<p>Steer</p>"), std::string::npos);
    std::filesystem::remove_all(folder);
}

/// With its English texts missing or damaged, or a language's cut short, the page shows what it has and never a term
/// in place of a text, and the host is told once.
TEST(HelpPage, TextsMissingOrDamagedAreLeftOutAndToldToTheHostOnce) {
    const auto folder = std::filesystem::temp_directory_path() / ("corvel-help-" + Crypto::RandomUuid());
    const auto write = [&](const std::string& file, const std::string& text) {
        std::filesystem::create_directories((folder / file).parent_path());
        WritePrivateFile(folder / file, text);
    };
    const std::string languages =
        R"([{"Name": "English", "Codes": ["en"]}, {"Name": "Deutsch", "Codes": ["de"]}, {"Name": "X", "Codes": ["xx"]}])";
    const std::string german = R"({"HelpPage/Title": "Hilfe", "HelpPage/Steer": "Lenken",
                                   "HelpPage/Keys": "Tasten unter {[SETTINGS]}", "HelpPage/Controls": "Steuerung"})";
    const struct {
        const char* Name;
        std::string English;
        const char* Told;
    } cases[] = {
        {"English missing", "", "xx/other.json and lacks texts in en (all), de (13 of 17)"},
        {"English damaged", R"({"HelpPage/Title": "Help", )",
         "en/help.json, xx/other.json and lacks texts in en (all), de (13 of 17)"},
        {"English cut short", R"({"HelpPage/Title": "Help", "HelpPage/Loop": "Loop"})",
         "xx/other.json and lacks texts in en (15 of 17), de (13 of 17)"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Name);
        std::filesystem::remove_all(folder);
        write("languages.json", languages);
        write("de/help.json", german);
        write("xx/other.json", "[1, 2");
        if (!each.English.empty()) {
            write("en/help.json", each.English);
        }
        std::vector<std::string> told;
        const HelpPage page(folder, [&](std::string_view line) { told.emplace_back(line); });
        for (const char* code : {"de", "en", "xx", ""}) {
            const std::string html = page.Render(code, "");
            EXPECT_EQ(html.find("HelpPage/"), std::string::npos) << code << html;
            EXPECT_EQ(html.find("Settings/"), std::string::npos) << code << html;
            EXPECT_EQ(html.find("{["), std::string::npos) << code << html;
            EXPECT_NE(html.find("<h1>"), std::string::npos) << code;
        }
        const std::string html = page.Render("de", "");
        EXPECT_NE(html.find("<h2>Steuerung</h2>\n<p>Lenken</p>\n"), std::string::npos) << html;
        EXPECT_EQ(html.find("Tasten"), std::string::npos) << "a paragraph whose button has no name is left out";
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0], fmt::format("the help page cannot read {}, xx (all); it shows the rest", each.Told));
    }
    std::filesystem::remove_all(folder);
}

TEST_F(SdkServicesTest, MangledRequestsAreAnsweredOrLetGoAndTheServicesServeOn) {
    Start(SdkServices::Options{.RequestTime = std::chrono::milliseconds(1'000),
                               .IdleTime = std::chrono::milliseconds(1'000)});
    ReadHelpTexts();
    const std::string host = fmt::format("Host: 127.0.0.1:{}\r\n", Port());
    std::vector<std::string> requests = {
        "GARBAGE\r\n\r\n",
        "\r\n\r\n",
        std::string("GET /help\0 HTTP/1.1\r\n", 22) + host + "\r\n",
        "GET /help HTTP/1.1\r\n" + host + "NoColon\r\n\r\n",
        "POST /push-analytics-v2 HTTP/1.1\r\n" + host + "Content-Length: -5\r\n\r\n[]",
        "POST /push-analytics-v2 HTTP/1.1\r\n" + host + "Content-Length: 99999999999999999999999\r\n\r\n",
        "POST /push-analytics-v2 HTTP/1.1\r\n" + host + "Content-Length: 2\r\nContent-Length: 9\r\n\r\n[]",
        "POST /push-analytics-v2 HTTP/1.1\r\n" + host + "Content-Length: 10\r\n\r\n[]",
        "POST /push-analytics-v2 HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\nzz\r\n[]\r\n0\r\n\r\n",
        "POST /push-analytics-v2 HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\nffffffffffffffff\r\n",
        "POST /push-analytics-v2 HTTP/1.1\r\n" + host + "Expect: 100-continue\r\nExpect: 100-continue\r\n" +
            "Content-Length: 5\r\n\r\n",
        "GET /help HTTP/1.1\r\n" + host + "\r\nGET /help HTTP/1.1\r\n" + host + "\r\nGARBAGE\r\n\r\n",
    };
    std::mt19937 random(7);
    for (int noise = 0; noise < 40; ++noise) {
        std::string bytes(random() % 2000, '\0');
        for (auto& byte : bytes) {
            byte = static_cast<char>(random());
        }
        requests.push_back(noise % 2 == 0 ? bytes : "GET /help HTTP/1.1\r\n" + host + bytes + "\r\n\r\n");
    }
    // All at once, each on a connection of its own.
    std::vector<std::thread> senders;
    std::vector<std::string> answers(requests.size());
    for (size_t index = 0; index < requests.size(); ++index) {
        senders.emplace_back([&, index] {
            const int connection = ConnectFrom("127.0.0.1", Port());
            send(connection, requests[index].data(), requests[index].size(), MSG_NOSIGNAL);
            const auto sent = std::chrono::steady_clock::now();
            answers[index] = AnswerOn(connection, std::chrono::milliseconds(4'000));
            EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(3'000))
                << "answered, or let go at its deadline: " << requests[index].substr(0, 80);
            close(connection);
        });
    }
    for (auto& sender : senders) {
        sender.join();
    }
    for (size_t index = 0; index < requests.size(); ++index) {
        EXPECT_TRUE(answers[index].empty() || answers[index].starts_with("HTTP/1.1 ")) << answers[index].substr(0, 80);
        EXPECT_FALSE(answers[index].starts_with("HTTP/1.1 200") && requests[index].starts_with("POST"))
            << testing::PrintToString(requests[index].substr(0, 200));
    }
    EXPECT_GT(SlowestFetch(_services->Url(), 4), 0);
    EXPECT_EQ(_services->Analytics().Files, 0) << "nothing mangled was kept";
}

TEST_F(SdkServicesTest, ServesTheHelpPageAsAWebPage) {
    const auto answer = _client->Get("/help?lang=ja");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(answer->body.find("<html lang=\"ja\""), std::string::npos);
}

} // namespace
} // namespace Corvel::Server
