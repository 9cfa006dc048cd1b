/*
 * Picks the configuration text for one lab scenario and holds it in memory for other code to
 * fetch. TryApply drives the work: it clears the shared CohortState, reads and cleans the
 * manifest, looks up the scenario, then reads the configuration file the entry names. The
 * configuration, label and pinned flag are stored after all those steps succeed, so the accessors
 * do not expose a half-finished attempt. Each way out of TryApply writes one status line that
 * tells how far it got.
 */
#include "qa/testlab/TestLabCohortLoader.h"

#include "core/logging/VandorLogger.h"
#include "engine/data/FormatText.h"
#include "engine/data/Json.h"
#include "engine/data/Utf.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/UntilShutdown.h"

#include <algorithm>
#include <sstream>

namespace Corvel {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// A starting capacity that saves early reallocations; longer files simply grow past it.
constexpr std::size_t ReadBufferCapacity = 4096;

struct CohortState {
    bool IsPinned = false;
    // Set as soon as the number is accepted, so it remains after a failed attempt; IsPinned is the
    // field that tells whether a configuration is held.
    int ScenarioNumber = -1;
    std::string CohortLabel;
    std::string PinnedConfigJson;
};

CohortState& State() {
    return Engine::UntilShutdown<CohortState>();
}

/// One bake line; a count below zero or an empty text leaves its field out.
struct BakeStatus {
    std::string_view Status;
    std::string_view Manifest;
    std::string_view Config;
    int ManifestBytes = -1;
    int ConfigBytes = -1;
    int Entries = -1;
    std::string ManifestPath;
    std::string ConfigPath;
    std::string ConfigFile;
    std::string Cohort;
    std::string Reason;
};

// Builds the line from four fixed fields, then the optional ones in a fixed order. The scenario
// comes from the shared state, so TryApply must store it before reporting.
void EmitBakeStatus(const BakeStatus& status) {
    std::string line = FormatText("TESTLAB_COHORT|phase=bake|status={0}|scenario={1}|manifest={2}|config={3}",
                                  status.Status, State().ScenarioNumber, status.Manifest, status.Config);
    const auto addCount = [&line](std::string_view name, int count) {
        // Zero is a real count and is printed: a manifest with an empty list gives entries=0,
        // while one that failed to parse keeps -1 and has no entries field.
        if (count >= 0) {
            line += FormatText("|{0}={1}", name, count);
        }
    };
    const auto addText = [&line](std::string_view name, std::string_view text) {
        if (!text.empty()) {
            line += FormatText("|{0}={1}", name, text);
        }
    };
    addCount("manifest_bytes", status.ManifestBytes);
    addCount("config_bytes", status.ConfigBytes);
    addCount("entries", status.Entries);
    addText("manifest_path", status.ManifestPath);
    addText("config_path", status.ConfigPath);
    addText("config_file", status.ConfigFile);
    addText("cohort", status.Cohort);
    // Reasons can carry exception text, where a pipe or line break would split the record.
    // Cleaning a reason that was already cleaned changes nothing.
    addText("reason", TestLabCohortLoader::SanitizeLogToken(status.Reason));
    line += "|streaming_assets_root=" + Paths::Asset("").string();
    // Logged as Info with a TESTLAB prefix, which is what the bridge's log listener requires to
    // copy it.
    Log::Info(line);
}

void Warn(std::string_view message) {
    VandorLogger::LogWarning(message, LogCategory::AutoRun);
}

// Besides spaces, tabs and line ends, this covers the byte-order mark and NUL, so they are also
// removed when they sit among blanks at either end.
bool IsTrimmed(char32_t point) {
    return point == U'\uFEFF' || point == U'\0' || point == U' ' || point == U'\r' || point == U'\n' || point == U'\t';
}

} // namespace

bool TestLabCohortLoader::IsPinned() {
    return State().IsPinned;
}

int TestLabCohortLoader::ScenarioNumber() {
    return State().ScenarioNumber;
}

const std::string& TestLabCohortLoader::CohortLabel() {
    return State().CohortLabel;
}

const std::string& TestLabCohortLoader::PinnedConfigJson() {
    return State().PinnedConfigJson;
}

void TestLabCohortLoader::ResetState() {
    State() = {};
}

// Accepts 0 and above. A false result leaves nothing pinned, and the caller can carry on with the
// default configuration.
bool TestLabCohortLoader::TryApply(int scenario) {
    // Comes first so that a failed attempt cannot leave an earlier scenario's configuration
    // pinned.
    ResetState();
    if (scenario < 0) {
        EmitBakeStatus({.Status = "failed", .Manifest = "skipped", .Config = "skipped", .Reason = "invalid_scenario"});
        return false;
    }
    State().ScenarioNumber = scenario;
    const std::string manifestPath(ManifestPath);
    std::string readError;
    const std::optional<std::string> read = ReadStreamingAssetText(manifestPath, readError);
    if (!read) {
        Warn("Firebase Test Lab: no cohort manifest found — using QN defaults.");
        EmitBakeStatus({.Status = "failed",
                        .Manifest = "missing",
                        .Config = "skipped",
                        .ManifestPath = manifestPath,
                        .Reason = readError.empty() ? "manifest_not_found" : readError});
        return false;
    }

    const std::string manifest = SanitizeJsonText(*read);
    // Measured after trimming and line-end conversion, so it can differ from the size of the file.
    const int manifestBytes = Utf::Length16(manifest);
    ManifestEntry entry;
    std::string error;
    // The entry is also read on failure, because EntryCount is filled in before the search. A
    // manifest of three entries without this scenario reports entries=3.
    if (!TryResolveManifestEntry(manifest, scenario, entry, error)) {
        Warn("Firebase Test Lab: invalid cohort manifest — " + error);
        EmitBakeStatus({.Status = "failed",
                        .Manifest = "invalid",
                        .Config = "skipped",
                        .ManifestBytes = manifestBytes,
                        .Entries = entry.EntryCount,
                        .ManifestPath = manifestPath,
                        .Reason = error});
        return false;
    }
    // Reached when the scenario does have an entry, but its ConfigFile is absent, not a string, or
    // empty.
    if (!entry.ConfigFile || entry.ConfigFile->empty()) {
        Warn(FormatText("Firebase Test Lab: no cohort entry for scenario {0} — using QN defaults.", scenario));
        EmitBakeStatus({.Status = "failed",
                        .Manifest = "found",
                        .Config = "skipped",
                        .ManifestBytes = manifestBytes,
                        .Entries = entry.EntryCount,
                        .ManifestPath = manifestPath,
                        .Reason = "scenario_not_in_manifest"});
        return false;
    }

    // Folder ends with a slash, so "a.json" gives "TestLabCohorts/a.json". Backslashes in the
    // manifest's name are converted by the reader, while the status line shows them as written.
    const std::string configPath = std::string(Folder) + *entry.ConfigFile;
    const std::optional<std::string> config = ReadStreamingAssetText(configPath, readError);
    if (!config) {
        Warn(FormatText("Firebase Test Lab: missing config file '{0}' for scenario {1}.", *entry.ConfigFile, scenario));
        EmitBakeStatus({.Status = "failed",
                        .Manifest = "found",
                        .Config = "missing",
                        .ManifestBytes = manifestBytes,
                        .Entries = entry.EntryCount,
                        .ManifestPath = manifestPath,
                        .ConfigPath = configPath,
                        .ConfigFile = *entry.ConfigFile,
                        .Cohort = entry.CohortLabel.value_or(""),
                        .Reason = readError.empty() ? "config_not_found" : readError});
        return false;
    }

    CohortState& state = State();
    // The text is cleaned but not parsed here, so a status of ok says that the file was read, not
    // that its content is valid JSON.
    state.PinnedConfigJson = SanitizeJsonText(*config);
    state.IsPinned = true;
    // An entry without a usable label still gets a name: scenario 3 becomes "scenario_3".
    state.CohortLabel =
        entry.CohortLabel && !entry.CohortLabel->empty() ? *entry.CohortLabel : FormatText("scenario_{0}", scenario);
    Warn(FormatText("Firebase Test Lab: cohort config staged for scenario {0} ({1}).", scenario, state.CohortLabel));
    EmitBakeStatus({.Status = "ok",
                    .Manifest = "found",
                    .Config = "found",
                    .ManifestBytes = manifestBytes,
                    .ConfigBytes = Utf::Length16(state.PinnedConfigJson),
                    .Entries = entry.EntryCount,
                    .ManifestPath = manifestPath,
                    .ConfigPath = configPath,
                    .ConfigFile = *entry.ConfigFile,
                    .Cohort = state.CohortLabel});
    return true;
}

// Expects text already cleaned by SanitizeJsonText. The error strings are short tokens because
// TryApply puts them in the status line as the reason.
bool TestLabCohortLoader::TryResolveManifestEntry(std::string_view json, int scenario, ManifestEntry& entry,
                                                  std::string& error) {
    entry = {};
    error.clear();
    if (json.empty()) {
        error = "manifest_empty";
        return false;
    }
    // Checks the very first character, so a leading blank or byte-order mark would be refused
    // here.
    if (json.front() != '{') {
        error = "manifest_json_prefix_invalid";
        return false;
    }
    Json root;
    try {
        root = Json::Parse(json);
    } catch (const JsonError& failure) {
        error = "manifest_parse_error:" + SanitizeLogToken(failure.what());
        return false;
    }
    // A root that is no object, a missing or non-array Entries and an empty array all end with the
    // same error and a count of 0.
    const Json* entries = root.IsObject() ? root.Find("Entries") : nullptr;
    if (entries == nullptr || !entries->IsArray() || entries->Items().empty()) {
        entry.EntryCount = 0;
        error = "manifest_no_entries";
        return false;
    }
    entry.EntryCount = static_cast<int>(entries->Items().size());
    // The first matching entry wins; later duplicates of the same scenario are not looked at.
    for (const Json& item : entries->Items()) {
        const Json* number = item.IsObject() ? item.Find("Scenario") : nullptr;
        // A scenario that is no whole number cannot be the one asked for.
        if (number == nullptr || !number->IsInteger() || number->AsInt64() != scenario) {
            continue;
        }
        const Json* file = item.Find("ConfigFile");
        const Json* label = item.Find("Label");
        // A value of the wrong type is treated as absent. The entry still counts as found, and
        // TryApply decides what a missing file name means.
        entry.ConfigFile = file != nullptr && file->IsString() ? std::optional(file->AsString()) : std::nullopt;
        entry.CohortLabel = label != nullptr && label->IsString() ? std::optional(label->AsString()) : std::nullopt;
        return true;
    }
    error = "scenario_not_in_manifest";
    return false;
}

std::optional<std::string> TestLabCohortLoader::ReadStreamingAssetText(std::string_view relativePath,
                                                                       std::string& error) {
    error.clear();
    std::string path(relativePath);
    // Lets a path written with backslashes resolve on platforms where only the forward slash
    // separates folders.
    std::ranges::replace(path, '\\', '/');
    try {
        std::istringstream lines(Files::Read(Paths::Asset(path)));
        std::string text;
        text.reserve(ReadBufferCapacity);
        bool isFirst = true;
        // getline removes "\n" and the check below removes a "\r" before it, so "a\r\nb\r\n"
        // becomes "a\nb".
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            // The separator depends on a flag, not on whether the text is empty, so leading blank
            // lines survive: "\na" stays "\na".
            text += isFirst ? "" : "\n";
            text += line;
            isFirst = false;
        }
        return text.empty() ? std::nullopt : std::optional(std::move(text));
    } catch (const std::exception& failure) {
        error = "android_asset_read:" + SanitizeLogToken(failure.what());
        return std::nullopt;
    }
}

// Trims whole code points, so a multi-byte character is not cut. A byte-order mark followed by "
// {} \r\n" yields "{}".
std::string TestLabCohortLoader::SanitizeJsonText(std::string_view text) {
    if (text.starts_with(ByteOrderMark)) {
        text.remove_prefix(ByteOrderMark.size());
    }
    const std::u32string points = Utf::ToCodePoints(text);
    std::size_t begin = 0;
    std::size_t end = points.size();
    while (begin < end && IsTrimmed(points[begin])) {
        ++begin;
    }
    // Stops at begin, so text made up of blanks becomes an empty string, which
    // TryResolveManifestEntry reports as manifest_empty.
    while (end > begin && IsTrimmed(points[end - 1])) {
        --end;
    }
    return Utf::FromCodePoints(std::u32string_view(points).substr(begin, end - begin));
}

// Replaces character for character, so the length stays the same: "a|b\nc" becomes "a_b c".
std::string TestLabCohortLoader::SanitizeLogToken(std::string_view value) {
    std::string token(value);
    std::ranges::replace(token, '|', '_');
    std::ranges::replace(token, '\r', ' ');
    std::ranges::replace(token, '\n', ' ');
    return token;
}

} // namespace Corvel
