#pragma once

#include "engine/assets/AssetReference.h"
#include "engine/math/Color.h"
#include "online/party/MultiplayerGameMode.h"

#include <optional>
#include <string>
#include <vector>

namespace Corvel {

namespace Simulation {
struct RuntimeConfig;
}

/// How each party mode looks in the lobby: its name, pictures and colours, and the templates of its backdrop and of
/// its explainer.
class PartyModeTheme {
public:
    struct Entry {
        MultiplayerGameMode Mode = MultiplayerGameMode::PaintBrawl;
        /// A term of the string tables.
        std::string DisplayName;
        /// Keys of sprites.
        std::string Icon;
        std::string OptionIllustration;
        Color TintColor = Colors::White;
        Color LipColor = Colors::White;
        AssetReference LobbyBackground;
        AssetReference ExplainerPanel;
    };

    /// The game's own theme.
    static const PartyModeTheme& Default();

    explicit PartyModeTheme(std::vector<Entry> entries) : _entries(std::move(entries)) {}

    const Entry* GetEntry(MultiplayerGameMode mode) const;
    Color GetTint(MultiplayerGameMode mode) const;
    Color GetLipColor(MultiplayerGameMode mode) const;
    /// Translated; the mode's own name when the theme has none.
    std::string GetDisplayName(MultiplayerGameMode mode) const;
    std::optional<std::string> GetIcon(MultiplayerGameMode mode) const;
    std::optional<std::string> GetOptionIllustration(MultiplayerGameMode mode) const;
    std::optional<AssetReference> GetLobbyBackground(MultiplayerGameMode mode) const;
    std::optional<AssetReference> GetExplainerPanel(MultiplayerGameMode mode) const;

private:
    std::vector<Entry> _entries;
};

/// The texts of how many play, in the language's words: "1v5", "3v3", "2v2v2"; "1 contre 5" in French.
class PartyModeLabels {
public:
    static std::string GetPlayerCount(const Simulation::RuntimeConfig* config);
    /// Empty for no teams.
    static std::string BuildVersusLabel(int playersPerTeam, int teamCount);
};

/// Which modes the player has picked once, so that the others can be marked new.
class PartyModeDiscovery {
public:
    static constexpr const char* SelectedKeyPrefix = "party_mode_selected_";

    static bool ShowsNewBadge(MultiplayerGameMode mode);
    static void MarkPicked(MultiplayerGameMode mode);
    /// Whether an enabled mode is still new.
    static bool HasNewMode();
};

} // namespace Corvel
