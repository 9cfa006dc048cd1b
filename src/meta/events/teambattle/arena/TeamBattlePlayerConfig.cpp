/*
 * Loads the team arena's two JSON files and answers colour questions by team. Both Get methods
 * read the same LoadedConfigs object, so the first call of either loads both files. The colour
 * getters differ only in the pair of fields that they hand to Pick.
 */
#include "meta/events/teambattle/arena/TeamBattlePlayerConfig.h"

#include "engine/data/JsonSerializer.h"
#include "engine/runtime/UntilShutdown.h"

#include <stdexcept>

namespace Corvel {
namespace {

constexpr const char* PlayerConfigPath = "config/team-battle/players.json";
constexpr const char* ArenaConfigPath = "config/team-battle/arena.json";

struct LoadedConfigs {
    TeamBattlePlayerConfig Players = JsonSerializer::LoadAsset<TeamBattlePlayerConfig>(PlayerConfigPath);
    TeamBattleArenaConfig Arena = JsonSerializer::LoadAsset<TeamBattleArenaConfig>(ArenaConfigPath);
};

Color Pick(TeamColor team, Color blue, Color red) {
    switch (team) {
    case TeamColor::Blue:
        return blue;
    case TeamColor::Red:
        return red;
    }
    // Reached when the value is neither enumerator, such as a cast from 2, which gives the text
    // "teamColor: 2".
    throw std::out_of_range("teamColor: " + std::to_string(static_cast<int>(team)));
}

} // namespace

const TeamBattlePlayerConfig& TeamBattlePlayerConfig::Get() {
    return Engine::UntilShutdown<LoadedConfigs>().Players;
}

const TeamBattleArenaConfig& TeamBattleArenaConfig::Get() {
    return Engine::UntilShutdown<LoadedConfigs>().Arena;
}

Color TeamBattlePlayerConfig::ColorOf(TeamColor team) const {
    return Pick(team, Blue, Red);
}

Color TeamBattlePlayerConfig::ShadowOf(TeamColor team) const {
    return Pick(team, BlueShadow, RedShadow);
}

Color TeamBattlePlayerConfig::HudOf(TeamColor team) const {
    return Pick(team, BlueHud, RedHud);
}

// A trail takes the NewVfx pair, not the TrailHeadCover pair.
Color TeamBattlePlayerConfig::TrailOf(TeamColor team) const {
    return Pick(team, BlueNewVfx, RedNewVfx);
}

Color TeamBattlePlayerConfig::AdditiveOf(TeamColor team) const {
    return Pick(team, BlueAdditive, RedAdditive);
}

} // namespace Corvel
