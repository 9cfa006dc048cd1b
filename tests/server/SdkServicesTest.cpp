#include "server/sdk/SdkServices.h"

#include "engine/platform/Paths.h"
#include "server/core/Crypto.h"
#include "server/core/Files.h"
#include "server/sdk/HelpPage.h"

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

    void Start() {
        _services.reset();
        _services = std::make_unique<SdkServices>(
            SdkServices::Options{.DataFolder = _folder, .Clock = [] { return int64_t{1798000000}; }});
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
