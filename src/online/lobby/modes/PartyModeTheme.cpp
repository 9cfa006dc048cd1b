/*
 * Maps each mode to its look, writes the text of how many play, and remembers which modes were
 * picked. The theme getters all go through GetEntry and fall back to white, the mode's name or an
 * empty optional when there is no entry. The picks live in VandorStorage under one key per mode,
 * which the discovery methods share.
 */
#include "online/lobby/modes/PartyModeTheme.h"

#include "core/storage/VandorStorage.h"
#include "engine/data/Enum.h"
#include "engine/text/Localization.h"
#include "online/party/GameModeConfig.h"
#include "online/party/GameModeUtils.h"
#include "online/simulation/model/RuntimeConfig.h"
#include "online/simulation/teams/TeamBattleSeatUtils.h"
#include "ui/kit/Theme.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

// PaintBrawl's label uses this number and reads nothing from the configuration, giving "1v5" in
// English.
constexpr int PaintBrawlOpponents = 5;
/// What stands between the teams' numbers, as the language writes it.
constexpr std::string_view VersusTerm = "Multiplayer/pa_versus";

// The mode's name is part of the stored key. If that name changed, earlier picks would no longer
// be found and the mode would count as new again.
std::string SelectedKey(MultiplayerGameMode mode) {
    return PartyModeDiscovery::SelectedKeyPrefix + Enum::Name(mode);
}

} // namespace

// Built on the first call and kept until the program ends, so callers may hold its address, as the
// pill does. A mode added to the game needs an entry here, or it shows the fallbacks.
const PartyModeTheme& PartyModeTheme::Default() {
    static const PartyModeTheme theme({
        {.Mode = MultiplayerGameMode::PaintBrawl,
         .DisplayName = "Multiplayer/pa_mode_paintbrawl",
         .Icon = "paint",
         .OptionIllustration = "brush",
         .TintColor = Kit::Tones::Neutral.face,
         .LipColor = Kit::Tones::Neutral.shade,
         .LobbyBackground = AssetReference("Party/Backdrop/PaintBrawl"),
         .ExplainerPanel = AssetReference("Party/Explainer/PaintBrawl")},
        {.Mode = MultiplayerGameMode::TeamBattle,
         .DisplayName = "Multiplayer/pa_mode_teambattle",
         .Icon = "swords",
         .OptionIllustration = "shield",
         .TintColor = Kit::Tones::Danger.face,
         .LipColor = Kit::Tones::Danger.shade,
         .LobbyBackground = AssetReference("Party/Backdrop/TeamBattle"),
         .ExplainerPanel = AssetReference("Party/Explainer/TeamBattle")},
    });
    return theme;
}

// The first entry for a mode wins. The pointer leads into the theme's own list and lasts as long
// as the theme does.
const PartyModeTheme::Entry* PartyModeTheme::GetEntry(MultiplayerGameMode mode) const {
    for (const Entry& entry : _entries) {
        if (entry.Mode == mode) {
            return &entry;
        }
    }
    return nullptr;
}

Color PartyModeTheme::GetTint(MultiplayerGameMode mode) const {
    const Entry* entry = GetEntry(mode);
    return entry ? entry->TintColor : Colors::White;
}

Color PartyModeTheme::GetLipColor(MultiplayerGameMode mode) const {
    const Entry* entry = GetEntry(mode);
    return entry ? entry->LipColor : Colors::White;
}

// There are two fallbacks to the mode's name: one for a missing entry or empty term, the other
// handed to TranslateOr with the term.
std::string PartyModeTheme::GetDisplayName(MultiplayerGameMode mode) const {
    const Entry* entry = GetEntry(mode);
    return entry && !entry->DisplayName.empty() ? Localization::TranslateOr(entry->DisplayName, Enum::Name(mode))
                                                : Enum::Name(mode);
}

// An empty key counts as no icon, so callers have one case to test. The illustration below follows
// the same rule.
std::optional<std::string> PartyModeTheme::GetIcon(MultiplayerGameMode mode) const {
    const Entry* entry = GetEntry(mode);
    return entry && !entry->Icon.empty() ? std::optional(entry->Icon) : std::nullopt;
}

std::optional<std::string> PartyModeTheme::GetOptionIllustration(MultiplayerGameMode mode) const {
    const Entry* entry = GetEntry(mode);
    return entry && !entry->OptionIllustration.empty() ? std::optional(entry->OptionIllustration) : std::nullopt;
}

// Only a missing entry gives nullopt; a reference left at its default is still returned, and the
// same goes for the explainer.
std::optional<AssetReference> PartyModeTheme::GetLobbyBackground(MultiplayerGameMode mode) const {
    const Entry* entry = GetEntry(mode);
    return entry ? std::optional(entry->LobbyBackground) : std::nullopt;
}

std::optional<AssetReference> PartyModeTheme::GetExplainerPanel(MultiplayerGameMode mode) const {
    const Entry* entry = GetEntry(mode);
    return entry ? std::optional(entry->ExplainerPanel) : std::nullopt;
}

// No configuration gives an empty text. Every mode other than TeamBattle gets the one against five
// label.
std::string PartyModeLabels::GetPlayerCount(const Simulation::RuntimeConfig* config) {
    if (!config) {
        return {};
    }
    if (config->GameMode != Simulation::MultiplayerGameMode::TeamBattle) {
        return fmt::format("1{}{}", Localization::Translate(VersusTerm), PaintBrawlOpponents);
    }
    // Zero or less means the configuration leaves the number open, and the simulation's default
    // stands in. Each number falls back on its own, so a set team count can go with the default
    // team size.
    const int teams = config->TeamBattleTeamCount > 0 ? config->TeamBattleTeamCount
                                                      : Simulation::TeamBattleSettings::DefaultTeamCount;
    const int perTeam = config->TeamBattlePlayersPerTeam > 0 ? config->TeamBattlePlayersPerTeam
                                                             : Simulation::TeamBattleSettings::DefaultPlayersPerTeam;
    return BuildVersusLabel(perTeam, teams);
}

// The term goes before each number but the first: 2 players in 3 teams builds "2", then "2v2",
// then "2v2v2". A single team gives just its number.
std::string PartyModeLabels::BuildVersusLabel(int playersPerTeam, int teamCount) {
    // "3v3" in English, "3 contre 3" in French.
    const std::string versus = Localization::Translate(VersusTerm);
    std::string label;
    for (int team = 0; team < teamCount; ++team) {
        label += (team == 0 ? "" : versus) + std::to_string(playersPerTeam);
    }
    return label;
}

// A key that was never written reads as false, so a mode is new until MarkPicked stores it.
bool PartyModeDiscovery::ShowsNewBadge(MultiplayerGameMode mode) {
    return !VandorStorage::GetBool(SelectedKey(mode), false);
}

// Storage is written on the first pick only; later picks change nothing.
void PartyModeDiscovery::MarkPicked(MultiplayerGameMode mode) {
    if (ShowsNewBadge(mode)) {
        VandorStorage::SetBool(SelectedKey(mode), true);
    }
}

// Goes through the enabled modes only, so a disabled mode that was never picked doesn't count.
bool PartyModeDiscovery::HasNewMode() {
    std::vector<const GameModeConfig*> modes;
    GameModeUtils::FillEnabledModesByPriority(modes);
    for (const GameModeConfig* config : modes) {
        if (ShowsNewBadge(config->GameMode)) {
            return true;
        }
    }
    return false;
}

} // namespace Corvel
