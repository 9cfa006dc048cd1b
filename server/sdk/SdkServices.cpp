#include "server/sdk/SdkServices.h"

#include "engine/data/NameHash.h"
#include "engine/platform/Paths.h"
#include "server/core/Files.h"
#include "server/sdk/HelpPage.h"
#include "server/sdk/HttpGate.h"

#include <fmt/format.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <deque>
#include <fstream>
#include <mutex>
#include <optional>
#include <regex>
#include <set>
#include <stdexcept>
#include <vector>

namespace Corvel::Server {
namespace {

using Json = nlohmann::json;
namespace Fs = std::filesystem;

/// An event file of the game holds at most 50 events of a few kilobytes each.
constexpr size_t LargestUpload = 4 * 1024 * 1024;
constexpr size_t LargestRequest = 64 * 1024;
constexpr int BadRequest = 400;
constexpr int NotFound = 404;
constexpr const char* JsonType = "application/json";
/// Who may change the operator's files changes what is served; a file that is not JSON is passed over.
constexpr const char* PrivacySettingsFile = "privacy.json";
constexpr const char* ConfigurationFile = "remote-config.json";
constexpr const char* AbTestsFile = "ab-tests.json";
constexpr const char* CohortsClass = "Corvel.Features.Cohorts.FeatureCohortsConfig";

Json ReadOperatorFile(const Fs::path& file, Json fallback) {
    std::error_code error;
    if (!Fs::exists(file, error)) {
        return fallback;
    }
    Json parsed = Json::parse(ReadWholeFile(file), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        fmt::print(stderr, "corvel-server: {} is no JSON object and is passed over\n", file.string());
        return fallback;
    }
    return parsed;
}

bool IsValidEmail(const std::string& address) {
    static const std::regex pattern(
        R"(^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*@)"
        R"(([A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?\.)+[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?$)");
    return address.size() <= 254 && std::regex_match(address, pattern);
}

/// Longer event names than any of the game's are counted with the others.
constexpr size_t LongestEventName = 64;
/// A value of a record that the privacy service keeps, such as an id or a version, is at most this long.
constexpr size_t LongestKeptValue = 256;
constexpr int Forbidden = 403;
constexpr int Misdirected = 421;
constexpr int Unavailable = 503;

std::string Shortened(std::string text) {
    if (text.size() > LongestKeptValue) {
        text.resize(LongestKeptValue);
    }
    return text;
}

/// The number of an event file's name, `NNNNNNNN.json`.
std::optional<int64_t> EventFileNumber(const Fs::path& file) {
    const std::string stem = file.stem().string();
    if (file.extension() != ".json" || stem.empty() ||
        !std::ranges::all_of(stem, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::stoll(stem);
}

/// The names by which a request reaches these services: a name that a web page controls may lead to loopback too, and
/// is answered with nothing.
bool IsOwnHost(std::string_view host, const std::string& listening, int port) {
    const std::string suffix = fmt::format(":{}", port);
    if (!host.ends_with(suffix)) {
        return false;
    }
    host.remove_suffix(suffix.size());
    return host == listening || host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

void Append(const Fs::path& file, const Json& line) {
    std::ofstream out(file, std::ios::app);
    Fs::permissions(file, Fs::perms::owner_read | Fs::perms::owner_write);
    out << line.dump() << '\n';
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

/// A text field of a JSON object, or nothing when it is missing or not a text.
std::string TextOf(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

void Answer(httplib::Response& response, const Json& body, int status = 200) {
    response.status = status;
    response.set_content(body.dump(), JsonType);
}

} // namespace

struct SdkServices::State {
    Options Settings;
    Fs::path Folder;
    std::unique_ptr<HttpGate> Http;
    std::string Url;
    mutable std::mutex Mutex;
    AnalyticsCounts Counts;
    /// The summaries of the counts made so far, and the latest written, under a lock of its own.
    int64_t SummariesMade = 0;
    std::mutex SummaryMutex;
    int64_t SummaryWritten = 0;
    /// Read once: the game's texts change only with an update.
    std::unique_ptr<HelpPage> Help;
    /// The event files kept, oldest first, with their sizes.
    std::deque<std::pair<Fs::path, std::uintmax_t>> Kept;
    std::uintmax_t KeptBytes = 0;
    int Port = 0;
    /// Whether the log said that a record is full, once a run for each.
    std::set<std::string> ToldFull;

    Fs::path AnalyticsFolder() const { return Folder / "analytics"; }
    Fs::path PrivacyFolder() const { return Folder / "privacy"; }
    int64_t Now() const {
        return Settings.Clock ? Settings.Clock()
                              : std::chrono::duration_cast<std::chrono::seconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count();
    }

    // The game chooses its cohort from the configuration it is served, so the weights are the server's to change.
    void SeedConfiguration() const {
        const Fs::path served = Folder / ConfigurationFile;
        std::error_code error;
        if (Fs::exists(served, error)) {
            return;
        }
        const Fs::path shipped =
            Settings.ShippedConfiguration.empty() ? Paths::Asset("config/remote.json") : Settings.ShippedConfiguration;
        const Json configuration = ReadOperatorFile(shipped, Json::object());
        Json seed = Json::object();
        if (const auto cohorts = configuration.find(CohortsClass); cohorts != configuration.end()) {
            seed[CohortsClass] = *cohorts;
        }
        WritePrivateFile(served, seed.dump(2));
    }

    void LoadCounts() {
        const Json summary = ReadOperatorFile(AnalyticsFolder() / "summary.json", Json::object());
        Counts.Files = summary.value("files", int64_t{0});
        Counts.Events = summary.value("events", int64_t{0});
        if (const auto names = summary.find("by_name"); names != summary.end() && names->is_object()) {
            for (const auto& [name, count] : names->items()) {
                Counts.ByName[name] = count.is_number_integer() ? count.get<int64_t>() : 0;
            }
        }
    }

    void LoadKept() {
        std::vector<std::pair<int64_t, Fs::directory_entry>> files;
        std::error_code error;
        for (const auto& entry : Fs::directory_iterator(AnalyticsFolder(), error)) {
            if (const auto number = EventFileNumber(entry.path()); number && entry.is_regular_file(error)) {
                files.emplace_back(*number, entry);
            }
        }
        std::ranges::sort(files, {}, [](const auto& file) { return file.first; });
        for (const auto& [number, entry] : files) {
            Keep(entry.path(), entry.file_size(error));
        }
    }

    /// Takes in a file that is now kept, and lets the oldest go past what all may take.
    void Keep(const Fs::path& file, std::uintmax_t bytes) {
        Kept.emplace_back(file, bytes);
        KeptBytes += bytes;
        while (KeptBytes > Settings.MostAnalyticsBytes && Kept.size() > 1) {
            std::error_code error;
            Fs::remove(Kept.front().first, error);
            KeptBytes -= Kept.front().second;
            Kept.pop_front();
        }
    }

    /// The name that an event is counted under.
    std::string CountedName(const std::string& name) const {
        const size_t named = Counts.ByName.size() - (Counts.ByName.contains(OtherEvents) ? 1 : 0);
        const bool fits = name.size() <= LongestEventName && (Counts.ByName.contains(name) || named < MostEventNames);
        return fits ? name : OtherEvents;
    }

    /// Adds a line to one of the privacy service's records, unless the record is full; then the log says so once.
    bool AppendRecord(const Fs::path& file, const Json& line) {
        std::error_code error;
        const auto size = Fs::exists(file, error) ? Fs::file_size(file, error) : 0;
        if (size > Settings.MostPrivacyBytes) {
            if (ToldFull.insert(file.string()).second) {
                fmt::print(stderr, "corvel-server: {} holds {} bytes and takes no more; answer and empty it\n",
                           file.string(), size);
            }
            return false;
        }
        Append(file, line);
        return true;
    }

    Json Summary() const { return {{"files", Counts.Files}, {"events", Counts.Events}, {"by_name", Counts.ByName}}; }

    // The privacy service: consent is asked of everyone, unless the operator's privacy.json says otherwise.
    void NeedConsent(const httplib::Request&, httplib::Response& response) const {
        const Json settings = ReadOperatorFile(Folder / PrivacySettingsFile, Json::object());
        Json texts = Json::object();
        if (const std::string policy = settings.value("privacy_policy_url", ""); !policy.empty()) {
            texts["privacy_policy_url"] = policy;
        }
        Answer(response, {{"need_consent", settings.value("is_gdpr", true)},
                          {"already_consent", false},
                          {"embargoed_country", false},
                          {"country_code", settings.value("country_code", "")},
                          {"ads_consent", false},
                          {"analytics_consent", false},
                          {"texts", texts},
                          {"is_gdpr", settings.value("is_gdpr", true)},
                          {"privacy_version", settings.value("privacy_version", "1")},
                          {"is_ccpa", false},
                          {"ads_enforcement", false},
                          {"adjust_enforcement", false},
                          {"zot_enforcement", false},
                          {"consent_version", 0}});
    }

    void ConsentInsights(const httplib::Request& request, httplib::Response& response) {
        Json line = {{"received", Now()}};
        for (const char* key : {"bundle_id", "user", "popup_version", "ads_consent", "analytics_consent", "app_version",
                                "locale", "quorvin_user_id"}) {
            line[key] = Shortened(request.get_param_value(key));
        }
        const std::lock_guard lock(Mutex);
        if (!AppendRecord(PrivacyFolder() / "consents.jsonl", line)) {
            Answer(response, {{"error", "The privacy service takes no more for now."}}, Unavailable);
            return;
        }
        Answer(response, Json::object());
    }

    // A request to delete or to send a copy of a player's data, kept for whoever answers it.
    void PrivacyRequest(const httplib::Request& request, httplib::Response& response) {
        const Json body = Json::parse(request.body, nullptr, /*allow_exceptions=*/false);
        const std::string action = body.is_object() ? TextOf(body, "action") : "";
        const std::string email = body.is_object() ? TextOf(body, "email") : "";
        if ((action != "delete" && action != "access") || !IsValidEmail(email)) {
            Answer(response, {{"success", "false"}, {"errorMessage", "The request is incomplete."}}, BadRequest);
            return;
        }
        const Json line = {{"received", Now()},
                           {"action", action},
                           {"email", email},
                           {"quorvin_user_id", Shortened(TextOf(body, "quorvin_user_id"))},
                           {"bundleId", Shortened(TextOf(body, "bundleId"))}};
        const std::lock_guard lock(Mutex);
        if (!AppendRecord(PrivacyFolder() / "requests.jsonl", line)) {
            Answer(response, {{"success", "false"}, {"errorMessage", "The privacy service takes no more for now."}},
                   Unavailable);
            return;
        }
        Answer(response, {{"success", "true"}, {"errorMessage", ""}});
    }

    // The analytics gateway: each file is kept whole, as the game sent it, and counted.
    void PushAnalytics(const httplib::Request& request, httplib::Response& response) {
        const Json events = Json::parse(request.body, nullptr, /*allow_exceptions=*/false);
        if (!events.is_array()) {
            Answer(response, {{"error", "An event file is a JSON array."}}, BadRequest);
            return;
        }
        for (const Json& event : events) {
            if (!event.is_object() || !event.contains("name") || !event["name"].is_string()) {
                Answer(response, {{"error", "Each event is an object with a name."}}, BadRequest);
                return;
            }
        }
        // The files are written outside the lock, which the other pushes and the privacy service share: one name is
        // taken under it, and the summary made, then written by one push at a time, the latest only.
        int64_t number = 0;
        {
            const std::lock_guard lock(Mutex);
            number = ++Counts.Files;
        }
        const Fs::path file = AnalyticsFolder() / fmt::format("{:08}.json", number);
        WritePrivateFile(file, request.body);
        std::string summary;
        int64_t made = 0;
        {
            const std::lock_guard lock(Mutex);
            Keep(file, request.body.size());
            for (const Json& event : events) {
                ++Counts.Events;
                ++Counts.ByName[CountedName(event["name"].get<std::string>())];
            }
            summary = Summary().dump(2);
            made = ++SummariesMade;
        }
        {
            const std::lock_guard lock(SummaryMutex);
            if (made > SummaryWritten) {
                WritePrivateFile(AnalyticsFolder() / "summary.json", summary);
                SummaryWritten = made;
            }
        }
        Answer(response, {{"accepted", events.size()}});
    }

    void ShowAnalytics(const httplib::Request&, httplib::Response& response) const {
        const std::lock_guard lock(Mutex);
        Answer(response, Summary());
    }

    std::string Configuration(const std::string& userId) const {
        Json classes = ReadOperatorFile(Folder / ConfigurationFile, Json::object());
        const Json tests = ReadOperatorFile(Folder / AbTestsFile, Json::object()).value("tests", Json::array());
        std::vector<std::string> testIds;
        std::vector<std::string> cohortIds;
        std::vector<std::string> cohortNames;
        for (const Json& test : tests) {
            const Json* chosen = ChooseCohort(test, userId);
            if (chosen == nullptr) {
                continue;
            }
            testIds.push_back(test.value("id", ""));
            cohortIds.push_back(chosen->value("id", ""));
            cohortNames.push_back(chosen->value("name", chosen->value("id", "")));
            if (const auto overlay = chosen->find("classes"); overlay != chosen->end() && overlay->is_object()) {
                classes.update(*overlay);
            }
        }
        if (!testIds.empty()) {
            classes["Quorvin_Config"] =
                Json::array({{{"ConfigurationId", "local"},
                              {"AbTestIds", fmt::format("{}", fmt::join(testIds, ","))},
                              {"CohortIds", fmt::format("{}", fmt::join(cohortIds, ","))},
                              {"CohortNames", fmt::format("{}", fmt::join(cohortNames, ","))}}});
        }
        return classes.dump();
    }

    /// By weight, the same for a player every time: the player's id and the test's decide.
    static const Json* ChooseCohort(const Json& test, const std::string& userId) {
        const Json cohorts = test.value("cohorts", Json::array());
        int64_t total = 0;
        for (const Json& cohort : cohorts) {
            total += std::max<int64_t>(cohort.value("weight", int64_t{0}), 0);
        }
        if (total <= 0 || userId.empty()) {
            return nullptr;
        }
        int64_t ticket = static_cast<int64_t>(HashName(userId + ":" + test.value("id", "")) % total);
        for (const Json& cohort : test["cohorts"]) {
            ticket -= std::max<int64_t>(cohort.value("weight", int64_t{0}), 0);
            if (ticket < 0) {
                return &cohort;
            }
        }
        return nullptr;
    }

    void ServeConfiguration(const httplib::Request& request, httplib::Response& response) const {
        response.set_content(Configuration(request.get_param_value("user_id")), JsonType);
    }
};

SdkServices::SdkServices(Options options) : _state(std::make_unique<State>()) {
    _state->Settings = std::move(options);
    _state->Folder = _state->Settings.DataFolder / "sdk";
    CreatePrivateFolder(_state->Settings.DataFolder);
    CreatePrivateFolder(_state->Folder);
    CreatePrivateFolder(_state->AnalyticsFolder());
    CreatePrivateFolder(_state->PrivacyFolder());
    _state->LoadCounts();
    _state->LoadKept();
    _state->SeedConfiguration();
    _state->Help = std::make_unique<HelpPage>(_state->Settings.TextFolder.empty() ? Paths::Asset("text")
                                                                                  : _state->Settings.TextFolder,
                                              HelpPage::Tell{}, _state->Settings.SaveFolder);
}

SdkServices::~SdkServices() {
    if (_state->Http) {
        _state->Http->Stop();
    }
}

void SdkServices::Listen() {
    State& state = *_state;
    state.Http = std::make_unique<HttpGate>(HttpGate::Bounds{.Connections = state.Settings.MostConnections,
                                                             .PerSource = state.Settings.MostConnectionsPerSource,
                                                             .RequestTime = state.Settings.RequestTime,
                                                             .IdleTime = state.Settings.IdleTime,
                                                             .Standings = state.Settings.Standings});
    HttpGate& http = *state.Http;
    // A web page in the player's browser can send requests to loopback, by this address or by a name of its own that
    // leads here: only requests addressed to these services by their own name are answered, and a page of another
    // origin reaches the help page alone, since a request that reads may write here too. The game's own requests say
    // where they come from in neither header.
    http.set_pre_routing_handler([&state](const httplib::Request& request, httplib::Response& response) {
        using Handled = httplib::Server::HandlerResponse;
        if (!IsOwnHost(request.get_header_value("Host"), state.Settings.Host, state.Port)) {
            Answer(response, {{"error", "Not addressed to this service."}}, Misdirected);
            return Handled::Handled;
        }
        const std::string origin = request.get_header_value("Origin");
        const std::string site = request.get_header_value("Sec-Fetch-Site");
        const bool isFromElsewhere =
            (!origin.empty() && origin != state.Url) || site == "cross-site" || site == "same-site";
        if (isFromElsewhere && request.path != "/help") {
            Answer(response, {{"error", "Not from this service's own pages."}}, Forbidden);
            return Handled::Handled;
        }
        return Handled::Unhandled;
    });
    http.Get("/need_consent", [&state](const auto& request, auto& response) { state.NeedConsent(request, response); });
    http.Get("/consent_insights",
             [&state](const auto& request, auto& response) { state.ConsentInsights(request, response); });
    http.Post("/privacy_request", LargestRequest,
              [&state](const auto& request, auto& response) { state.PrivacyRequest(request, response); });
    http.Post("/push-analytics-v2", LargestUpload,
              [&state](const auto& request, auto& response) { state.PushAnalytics(request, response); });
    http.Get("/analytics", [&state](const auto& request, auto& response) { state.ShowAnalytics(request, response); });
    http.Get("/v2/server_time",
             [&state](const auto&, auto& response) { Answer(response, {{"epoch_seconds", state.Now()}}); });
    http.Get("/api/settings",
             [&state](const auto& request, auto& response) { state.ServeConfiguration(request, response); });
    http.Get("/help", [&state](const httplib::Request& request, httplib::Response& response) {
        response.set_content(
            state.Help->Render(request.get_param_value("lang"), request.get_header_value("Accept-Language")),
            "text/html; charset=utf-8");
    });
    http.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.status == NotFound) {
            Answer(response, {{"error", "No such service."}}, NotFound);
        }
    });
    state.Port = http.Bind(state.Settings.Host, state.Settings.Port);
    state.Url = fmt::format("http://{}:{}", state.Settings.Host, state.Port);
    http.Serve();
}

const std::string& SdkServices::Url() const {
    return _state->Url;
}

SdkServices::AnalyticsCounts SdkServices::Analytics() const {
    const std::lock_guard lock(_state->Mutex);
    return _state->Counts;
}

std::string SdkServices::ConfigurationFor(const std::string& userId) const {
    return _state->Configuration(userId);
}

} // namespace Corvel::Server
