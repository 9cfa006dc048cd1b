#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Corvel {

/// Stages the remote configuration that a lab scenario is measured with: it finds the scenario in the cohort manifest
/// shipped with the game, reads that entry's configuration file and keeps its text until the remote-configuration
/// loader asks for it. Each attempt reports itself as one TESTLAB_COHORT line.
class TestLabCohortLoader {
public:
    static constexpr std::string_view ManifestPath = "TestLabCohorts/testlab-cohorts.json";
    static constexpr std::string_view Folder = "TestLabCohorts/";

    /// What the manifest says of one scenario.
    struct ManifestEntry {
        std::optional<std::string> ConfigFile;
        std::optional<std::string> CohortLabel;
        int EntryCount = -1;
    };

    /// True when a configuration was staged.
    static bool TryApply(int scenario);

    static bool IsPinned();
    static int ScenarioNumber();
    /// Empty when nothing is staged.
    static const std::string& CohortLabel();
    static const std::string& PinnedConfigJson();

    static void ResetState();

    /// A shipped file as text with its line ends made "\n" and none at the end; nothing, with the reason in `error`
    /// when it could not be read, or without one when it is empty.
    static std::optional<std::string> ReadStreamingAssetText(std::string_view relativePath, std::string& error);
    /// Fills `entry` and answers true when the manifest lists the scenario; otherwise `error` says why not.
    static bool TryResolveManifestEntry(std::string_view json, int scenario, ManifestEntry& entry, std::string& error);
    /// Without a byte-order mark or surrounding blanks.
    static std::string SanitizeJsonText(std::string_view text);
    /// Safe inside a field of a pipe-separated line.
    static std::string SanitizeLogToken(std::string_view value);
};

} // namespace Corvel
