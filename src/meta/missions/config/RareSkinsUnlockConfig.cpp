/*
 * Supplies the built-in values for unlocking rare skins. The constructor copies the mission list
 * into LegacyCharactersJson as unparsed text and switches the feature on, while the other fields
 * keep the defaults from their declarations.
 */
#include "meta/missions/config/RareSkinsUnlockConfig.h"

namespace Corvel {

namespace {

// Eight kinds of mission have three records each, with goals that rise within a kind, such as 1, 3
// and 7 for consecutive days. Each Id and each SkinId occurs once, and WATERMELON, the default
// skin, is absent because no mission may reward it. Keys here begin with capitals, and skin ids
// mix cases, as in TeddyBear and SKULL, so copy them exactly.
constexpr const char* DefaultMissions = R"([
{"Id":"consecutive_1","Mission":"skins_play_day_consecutively","Goal":1,"SkinId":"VOITURE"},
{"Id":"consecutive_2","Mission":"skins_play_day_consecutively","Goal":3,"SkinId":"TeddyBear"},
{"Id":"consecutive_3","Mission":"skins_play_day_consecutively","Goal":7,"SkinId":"SKULL"},
{"Id":"play_games_1","Mission":"skins_play_games","Goal":3,"SkinId":"DONUT"},
{"Id":"play_games_2","Mission":"skins_play_games","Goal":15,"SkinId":"Whale"},
{"Id":"play_games_3","Mission":"skins_play_games","Goal":30,"SkinId":"ALIEN_GREEN"},
{"Id":"revives_1","Mission":"skins_revives","Goal":1,"SkinId":"MUMMY"},
{"Id":"revives_2","Mission":"skins_revives","Goal":5,"SkinId":"Snails"},
{"Id":"revives_3","Mission":"skins_revives","Goal":15,"SkinId":"WC"},
{"Id":"kills_1","Mission":"skins_kills","Goal":10,"SkinId":"LICORNE"},
{"Id":"kills_2","Mission":"skins_kills","Goal":15,"SkinId":"VACHE"},
{"Id":"kills_3","Mission":"skins_kills","Goal":300,"SkinId":"COBRA"},
{"Id":"powerups_1","Mission":"skins_powerups","Goal":30,"SkinId":"CANARD"},
{"Id":"powerups_2","Mission":"skins_powerups","Goal":60,"SkinId":"PQ"},
{"Id":"powerups_3","Mission":"skins_powerups","Goal":120,"SkinId":"AVION"},
{"Id":"towers_1","Mission":"skins_towers","Goal":5,"SkinId":"GHOST"},
{"Id":"towers_2","Mission":"skins_towers","Goal":50,"SkinId":"PENGUIN"},
{"Id":"towers_3","Mission":"skins_towers","Goal":150,"SkinId":"SANTA"},
{"Id":"countries_1","Mission":"skins_countries","Goal":1,"SkinId":"BRAIN"},
{"Id":"countries_2","Mission":"skins_countries","Goal":3,"SkinId":"DINO"},
{"Id":"countries_3","Mission":"skins_countries","Goal":10,"SkinId":"GLOBE"},
{"Id":"chests_1","Mission":"skins_chest_opens","Goal":6,"SkinId":"PIGGY"},
{"Id":"chests_2","Mission":"skins_chest_opens","Goal":12,"SkinId":"PIRATE"},
{"Id":"chests_3","Mission":"skins_chest_opens","Goal":24,"SkinId":"MIMIC"}
])";

} // namespace

RareSkinsUnlockConfig::RareSkinsUnlockConfig() : LegacyCharactersJson(DefaultMissions) {
    // Assigned in the body because IsEnabled belongs to a base class.
    IsEnabled = true;
}

} // namespace Corvel
