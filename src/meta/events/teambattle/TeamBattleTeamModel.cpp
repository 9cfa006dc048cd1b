#include "meta/events/teambattle/TeamBattleTeamModel.h"

#include "engine/math/Random.h"
#include "engine/text/Localization.h"
#include "meta/events/teambattle/TeamBattleController.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr std::string_view TeamParameter = "{[Team_param]}";

bool IsBlank(const std::string& text) {
    return std::ranges::all_of(text, [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string ReplaceTeam(std::string text, const std::string& team) {
    for (std::size_t at = text.find(TeamParameter); at != std::string::npos; at = text.find(TeamParameter, at)) {
        text.replace(at, TeamParameter.size(), team);
        at += team.size();
    }
    return text;
}

} // namespace

const TeamBadgeItems* TeamBattleTeamModel::GetTeamBadgeItems(bool isBlue) const {
    const auto found = std::ranges::find(BadgeItems, isBlue, &TeamBadgeItems::IsBlue);
    return found == BadgeItems.end() ? nullptr : &*found;
}

std::string TeamBattleTeamModel::TeamBlueName() {
    return Localization::Translate("Blue");
}

std::string TeamBattleTeamModel::TeamRedName() {
    return Localization::Translate("Red");
}

std::string TeamBattleTeamModel::GetTeamName(bool isBlue) {
    const std::string team = isBlue ? TeamBlueName() : TeamRedName();
    std::string text = Localization::Translate("CustomTeamName", {{"Team_param", team}});
    if (IsBlank(text)) {
        text = "Team " + team;
    }
    // Texts are kept in reading order, so a right-to-left language needs no fixing here.
    return ReplaceTeam(text, team);
}

bool TeamBattleTeamModel::IsOurTeamBlue() {
    return TeamBattleController::Team() == TeamBattleController::BlueTeam;
}

std::string TeamBattleTeamModel::OurTeamName() {
    return TeamBattleController::Team() == TeamBattleController::RedTeam ? TeamRedName() : TeamBlueName();
}

std::string TeamBattleTeamModel::GetJoiningTeamText() {
    const std::string fallback = "You are joining Team " + OurTeamName() + "...";
    std::string text = Localization::Translate("JoiningTeam", {{"Team_param", OurTeamName()}});
    if (IsBlank(text)) {
        text = fallback;
    }
    text = ReplaceTeam(text, OurTeamName());
    return IsBlank(text) ? fallback : text;
}

std::string TeamBattleTeamModel::GetTotalPlayersText(DateTime battleEnd) {
    std::string players = Localization::Translate("Players");
    if (IsBlank(players)) {
        players = "PLAYERS";
    }
    // Drawn from the battle itself, so that a player who looks again finds the same crowd until the next battle.
    RandomStream random(static_cast<uint64_t>(battleEnd.Ticks()) ^ static_cast<uint32_t>(TeamBattleController::Seed()));
    return std::to_string(random.Range(10, 30)) + "K " + Localization::ToUpper(players);
}

Ref<TeamBattleTeamModel> TeamBattleTeamModel::Shipped() {
    auto model = MakeRef<TeamBattleTeamModel>();
    model->BadgeItems = {
        {.IsBlue = true,
         .UIColor = Color::Hex(0x3E9BFF),
         .TeamSprite = "team-blue",
         .GlowSprite = "particles/glow",
         .PaintParticlesTexture = "particles/drop"},
        {.IsBlue = false,
         .UIColor = Color::Hex(0xFF6161),
         .TeamSprite = "team-red",
         .GlowSprite = "particles/glow",
         .PaintParticlesTexture = "particles/drop"},
    };
    return model;
}

} // namespace Corvel
