#include "server/sdk/SdkServices.h"

#include "engine/platform/Paths.h"
#include "server/core/Crypto.h"
#include "server/core/Files.h"
#include "server/sdk/HelpPage.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace Corvel::Server {
namespace {

using Json = nlohmann::json;

class SdkServicesTest : public testing::Test {
protected:
    SdkServicesTest() { Start(); }
    ~SdkServicesTest() override { std::filesystem::remove_all(_folder); }

    void Start(std::uintmax_t mostAnalyticsBytes = std::uintmax_t{256} << 20,
               std::uintmax_t mostPrivacyBytes = std::uintmax_t{64} << 20) {
        _services.reset();
        _services = std::make_unique<SdkServices>(SdkServices::Options{.DataFolder = _folder,
                                                                       .Clock = [] { return int64_t{1798000000}; },
                                                                       .MostAnalyticsBytes = mostAnalyticsBytes,
                                                                       .MostPrivacyBytes = mostPrivacyBytes});
        _services->Listen();
        _client = std::make_unique<httplib::Client>(_services->Url());
    }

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

} // namespace
} // namespace Corvel::Server

namespace Corvel::Server {
namespace {

/// The help page from the game's own texts, in each language, and from a catalogue that is not the game's.
TEST(HelpPage, ChoosesThePlayersLanguageAndSaysOnlyWhatTheTextsSay) {
    const HelpPage shipped(Paths::Asset("text"));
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

    // A text is text, never markup, and a term that a language lacks comes in English.
    const auto folder = std::filesystem::temp_directory_path() / ("corvel-help-" + Crypto::RandomUuid());
    std::filesystem::create_directories(folder / "en");
    std::filesystem::create_directories(folder / "xx");
    WritePrivateFile(folder / "languages.json",
                     R"([{"Name": "English", "Codes": ["en"]}, {"Name": "X", "Codes": ["xx"]}])");
    WritePrivateFile(folder / "en/help.json", R"({"HelpPage/Title": "Help", "HelpPage/Steer": "Steer"})");
    WritePrivateFile(folder / "xx/help.json", R"({"HelpPage/Title": "<script>alert(1)</script>"})");
    const std::string page = HelpPage(folder).Render("xx", "");
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;"), std::string::npos);
    EXPECT_NE(page.find("<p>Steer</p>"), std::string::npos);
    std::filesystem::remove_all(folder);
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
