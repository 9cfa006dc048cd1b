/*
 * Builds the default two-team look and answers colour and emblem lookups against one shared theme
 * slot. Lookups by entity first turn the entity into a team id, then join the lookups by id, which
 * read the theme by index. The colour lookups write their output even on failure, white in that
 * case, so a caller can use it without checking the result. The scene component installs its theme
 * on wake; while the slot is empty, lookups fail.
 */
#include "online/views/common/TeamColors.h"

#include "core/logging/VandorLogger.h"
#include "engine/art/Art.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "online/simulation/Frame.h"
#include "online/simulation/teams/TeamUtils.h"
#include "online/views/common/ViewHelpers.h"
#include "ui/kit/Theme.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Corvel::Online {

using namespace Simulation;

namespace {

// Derives a whole look from three colours and an emblem name. Highlight and name text are the base
// moved 35% and 25% towards white. Gradient comes from the kit's theme and is the same for both
// teams, while ResultsGradient follows the base.
TeamTheme MakeTeam(Color base, Color shade, Color bright, std::string_view emblem) {
    TeamTheme team;
    team.Base = base;
    team.Bright = bright;
    team.Deep = shade;
    team.Highlight = Lerp(base, Colors::White, 0.35f);
    team.NameText = Lerp(base, Colors::White, 0.25f);
    team.WinGlow = bright;
    team.ResultsPanel = base;
    team.ResultsHighlight = bright;
    team.Emblem = Art::Get(emblem);
    team.Gradient = {Kit::Theme::SeaTop, Lerp(Kit::Theme::SeaTop, Kit::Theme::SeaBottom, 0.5f), Kit::Theme::SeaBottom};
    team.ResultsGradient = {Lerp(base, Colors::White, 0.45f), base, shade};
    return team;
}

/// A cool court of soft tiles, told apart from the cream of the other arenas; it repeats across the arena.
Ref<Texture> CreateArenaTexture() {
    constexpr int Side = 256;
    // An even tile count keeps the checkerboard unbroken across the repeat: column 7 and the
    // wrapped column 0 have opposite parity.
    constexpr int Tiles = 8;
    constexpr int TileSide = Side / Tiles;
    constexpr float Seam = 1.5f;
    constexpr Color32 Light = Color::Hex(0xF3F6FA);
    constexpr Color32 Dark = Color::Hex(0xE7ECF4);
    constexpr Color32 SeamColor = Color::Hex(0xFAFBFD);
    std::vector<std::uint8_t> pixels;
    pixels.reserve(Side * Side * 4);
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            const bool dark = ((x / TileSide) + (y / TileSide)) % 2 == 1;
            // Distance in texels to the nearest side of the tile. With a seam of 1.5, offsets 0,
            // 1, 30 and 31 of the 32 are seam, so neighbouring tiles form a line four texels wide.
            const float edge = static_cast<float>(
                std::min({x % TileSide, y % TileSide, TileSide - 1 - x % TileSide, TileSide - 1 - y % TileSide}));
            const Color32 tile = dark ? Dark : Light;
            const Color32 color = edge < Seam ? SeamColor : tile;
            pixels.insert(pixels.end(), {color.r, color.g, color.b, 255});
        }
    }
    auto texture = MakeRef<Texture>(Side, Side);
    texture->SetPixels(0, 0, Side, Side, pixels);
    texture->SetWrap(TextureWrap::Repeat);
    texture->SetFilter(TextureFilter::Trilinear);
    texture->ReleasePixelsOnceUploaded();
    return texture;
}

} // namespace

Ref<TeamBattleTheme> TeamBattleTheme::CreateDefault() {
    auto theme = MakeRef<TeamBattleTheme>();
    theme->ArenaTexture = CreateArenaTexture();
    // Team 0 is blue, as the team battle's banners say.
    theme->Teams.push_back(MakeTeam(Color::Hex(0x3E9BFF), Color::Hex(0x2268C9), Color::Hex(0x8CC8FF), "team-blue"));
    // Position in the list is the team id, so this entry is team 1 and the order of these calls
    // matters.
    theme->Teams.push_back(MakeTeam(Color::Hex(0xFF6161), Color::Hex(0xC93A47), Color::Hex(0xFF9A8A), "team-red"));
    return theme;
}

// An id outside the list, negative included, gives null. The pointer goes into the Teams vector,
// so growing or replacing that vector can leave it dangling.
const TeamTheme* TeamBattleTheme::TryGetTeam(int teamId) const {
    return teamId >= 0 && teamId < std::ssize(Teams) ? &Teams[static_cast<std::size_t>(teamId)] : nullptr;
}

Ref<TeamBattleTheme>& TeamColors::ThemeSlot() {
    static Ref<TeamBattleTheme> theme;
    return theme;
}

bool& TeamColors::MissingThemeLogged() {
    static bool logged = false;
    return logged;
}

void TeamColors::EnsureTheme(const Ref<TeamBattleTheme>& theme) {
    if (!ThemeSlot() && theme) {
        ThemeSlot() = theme;
    }
}

void TeamColors::ResetStatics() {
    ThemeSlot().Reset();
    MissingThemeLogged() = false;
}

const TeamTheme* TeamColors::TryGetTheme(int teamId) {
    if (!ThemeSlot()) {
        // The exchange returns the old flag while setting it, so only the first miss logs until
        // ResetStatics clears it.
        if (!std::exchange(MissingThemeLogged(), true)) {
            VandorLogger::LogError("TeamColors has no theme installed, team visuals will fall back to white");
        }
        return nullptr;
    }
    // An id that the installed theme lacks also gives null, but without a log.
    return ThemeSlot()->TryGetTeam(teamId);
}

namespace {

// The member pointer picks which colour to read, so the getters by id differ only in the field
// they pass.
bool Pick(const TeamTheme* theme, Color TeamTheme::* field, Color& color) {
    color = theme ? theme->*field : Colors::White;
    return theme != nullptr;
}

} // namespace

bool TeamColors::TryGet(int teamId, Color& color) {
    return Pick(TryGetTheme(teamId), &TeamTheme::Base, color);
}
bool TeamColors::TryGetBright(int teamId, Color& color) {
    return Pick(TryGetTheme(teamId), &TeamTheme::Bright, color);
}
bool TeamColors::TryGetDeep(int teamId, Color& color) {
    return Pick(TryGetTheme(teamId), &TeamTheme::Deep, color);
}
bool TeamColors::TryGetHighlight(int teamId, Color& color) {
    return Pick(TryGetTheme(teamId), &TeamTheme::Highlight, color);
}
bool TeamColors::TryGetNameText(int teamId, Color& color) {
    return Pick(TryGetTheme(teamId), &TeamTheme::NameText, color);
}
bool TeamColors::TryGetWinGlow(int teamId, Color& color) {
    return Pick(TryGetTheme(teamId), &TeamTheme::WinGlow, color);
}
bool TeamColors::TryGetResultsPanel(int teamId, Color& color) {
    return Pick(TryGetTheme(teamId), &TeamTheme::ResultsPanel, color);
}
bool TeamColors::TryGetResultsHighlight(int teamId, Color& color) {
    return Pick(TryGetTheme(teamId), &TeamTheme::ResultsHighlight, color);
}

// A theme entry without an emblem fails like a missing team, with the output cleared.
bool TeamColors::TryGetEmblem(int teamId, Ref<Sprite>& emblem) {
    const TeamTheme* theme = TryGetTheme(teamId);
    emblem = theme ? theme->Emblem : nullptr;
    return emblem != nullptr;
}

// The rules check comes first, so a PlayerTeam component yields no team while team rules are off.
std::optional<int> TeamColors::TeamOfPlayer(const Frame& frame, Entity player) {
    if (!TeamUtils::UsesTeamRules(frame)) {
        return std::nullopt;
    }
    const auto* team = frame.TryGet<PlayerTeam>(player);
    return team ? std::optional(team->TeamId) : std::nullopt;
}

bool TeamColors::TryGetForEntity(const Frame& frame, Entity player, Color& color) {
    // Set before the lookup, because the && below skips TryGet, and with it the write, when there
    // is no team.
    color = Colors::White;
    const auto team = TeamOfPlayer(frame, player);
    return team && TryGet(*team, color);
}

bool TeamColors::TryGetBright(const Frame& frame, Entity player, Color& color) {
    color = Colors::White;
    const auto team = TeamOfPlayer(frame, player);
    return team && TryGetBright(*team, color);
}

bool TeamColors::TryGetNameText(const Frame& frame, Entity player, Color& color) {
    color = Colors::White;
    const auto team = TeamOfPlayer(frame, player);
    return team && TryGetNameText(*team, color);
}

const TeamTheme* TeamColors::TryGetTheme(const Frame& frame, Entity player) {
    const auto team = TeamOfPlayer(frame, player);
    return team ? TryGetTheme(*team) : nullptr;
}

bool TeamColors::TryGetForLinkedEntity(const Frame& frame, Entity entity, Color& color) {
    color = Colors::White;
    const auto* link = frame.TryGet<PlayerEntityLink>(entity);
    return link && TryGetForEntity(frame, link->PlayerEntity, color);
}

bool TeamColors::TryGetForZone(const Frame& frame, Entity zone, Color& color) {
    // A zone's own team is used without asking whether team rules apply. An id that the theme
    // lacks ends here with white and false; the link is not tried.
    if (const auto* team = frame.TryGet<ZoneTeam>(zone)) {
        return TryGet(team->TeamId, color);
    }
    return TryGetForLinkedEntity(frame, zone, color);
}

bool TeamColors::TryGetTeamIdForLinkedEntity(const Frame& frame, Entity entity, int& teamId) {
    teamId = -1;
    const auto* link = frame.TryGet<PlayerEntityLink>(entity);
    const auto team = link ? TeamOfPlayer(frame, link->PlayerEntity) : std::nullopt;
    if (team) {
        teamId = *team;
    }
    return team.has_value();
}

void TeamBattleThemeInitializer::OnWake() {
    if (!_theme) {
        VandorLogger::LogError("TeamBattleThemeInitializer has no theme assigned");
        return;
    }
    // Clears the static slot at engine shutdown; otherwise its reference would keep the theme
    // alive until static destruction.
    Engine::AtShutdown(&TeamColors::ResetStatics);
    Engine::AtShutdown(&SpectatorViewOptions::ResetStatics);
    // Replaces any theme already installed, unlike EnsureTheme. The checks after it only log, so
    // an incomplete theme stays in use.
    TeamColors::SetTheme(_theme);
    if (_theme->Teams.size() < 2) {
        VandorLogger::LogError("TeamBattleTheme needs entries for both teams");
    }
    for (std::size_t index = 0; index < _theme->Teams.size(); ++index) {
        if (!_theme->Teams[index].Emblem) {
            VandorLogger::LogError(fmt::format("TeamBattleTheme entry {} has no emblem assigned", index));
        }
    }
}

} // namespace Corvel::Online
