#pragma once

#include "engine/data/DateTime.h"
#include "engine/math/Color.h"
#include "engine/object/Object.h"

#include <string>
#include <vector>

namespace Corvel {

/// The look of one team's badge.
struct TeamBadgeItems {
    bool IsBlue = false;
    Color UIColor;
    std::string TeamSprite;
    std::string GlowSprite;
    std::string PaintParticlesTexture;
};

/// The names and badges of the two teams.
class TeamBattleTeamModel final : public Object {
public:
    static constexpr std::string_view AssetKey = "TeamBattle/TeamModel";

    std::vector<TeamBadgeItems> BadgeItems;

    /// Empty when the model has none of that colour.
    const TeamBadgeItems* GetTeamBadgeItems(bool isBlue) const;
    static std::string TeamBlueName();
    static std::string TeamRedName();
    /// The team's own name in the current language: "Team Red", "Röda laget".
    static std::string GetTeamName(bool isBlue);
    static bool IsOurTeamBlue();
    static std::string OurTeamName();
    /// "You are joining Team Red...", for the player's team.
    static std::string GetJoiningTeamText();
    /// The crowd of the battle that ends then: "{0}K PLAYERS", {0} from 10 to 29.
    static std::string GetTotalPlayersText(DateTime battleEnd);
    /// The model that ships with the game.
    static Ref<TeamBattleTeamModel> Shipped();
};

} // namespace Corvel
