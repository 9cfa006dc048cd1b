#include "meta/events/teambattle/TeamBattleTeamModel.h"

#include "engine/math/Random.h"
#include "engine/text/Localization.h"
#include "meta/events/teambattle/TeamBattleController.h"

#include <algorithm>
#include <cctype>

namespace Corvel {

namespace {

// One text for each team, so that each language puts the colour where its grammar wants it and agrees it with the
// word for a team: "Röda laget", "Команда червоних", "הקבוצה האדומה".
constexpr std::string_view RedTeamTerm = "TeamBattle/RedTeam";
constexpr std::string_view BlueTeamTerm = "TeamBattle/BlueTeam";
constexpr std::string_view JoiningRedTerm = "TeamBattle/JoiningRed";
constexpr std::string_view JoiningBlueTerm = "TeamBattle/JoiningBlue";

bool IsBlank(const std::string& text) {
    return std::ranges::all_of(text, [](unsigned char c) { return std::isspace(c) != 0; });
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
    const std::string text = Localization::Translate(isBlue ? BlueTeamTerm : RedTeamTerm);
    // Texts are kept in reading order, so a right-to-left language needs no fixing here.
    return IsBlank(text) ? "Team " + (isBlue ? TeamBlueName() : TeamRedName()) : text;
}

bool TeamBattleTeamModel::IsOurTeamBlue() {
    return TeamBattleController::Team() == TeamBattleController::BlueTeam;
}

std::string TeamBattleTeamModel::OurTeamName() {
    return TeamBattleController::Team() == TeamBattleController::RedTeam ? TeamRedName() : TeamBlueName();
}

std::string TeamBattleTeamModel::GetJoiningTeamText() {
    const bool red = TeamBattleController::Team() == TeamBattleController::RedTeam;
    const std::string text = Localization::Translate(red ? JoiningRedTerm : JoiningBlueTerm);
    return IsBlank(text) ? "You are joining Team " + OurTeamName() + "..." : text;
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
