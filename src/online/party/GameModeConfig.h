#pragma once

#include "features/FeatureConfig.h"
#include "online/party/MultiplayerGameMode.h"

#include <string>

namespace Corvel {

/// What the configurations of the online modes share: the match's tunables and its map rotation.
struct GameModeConfig : GatedFeatureConfig {
    int MatchDuration = 60;
    float PlayerMoveSpeed = 10.f;
    float SpeedIncreaseOnKill = 0.5f;
    bool EdgeSlideEnabled = true;
    /// The handicap of bots on a human's side.
    float FriendlyBotHandicap = 0.f;
    bool HandicapAwarenessEnabled = true;
    /// The lobby lists the enabled modes from the lowest priority up.
    int Priority = 0;
    /// Party trophies for the first and the last place of a match.
    int TrophiesFirst = 9;
    int TrophiesLast = 3;
    int RespawnTime = 3;
    /// The maps of the rotation: [{"sh": shape, "size": 12..100, "w": weight, "p": players}].
    std::string MapsJson = R"([{"sh":"circle_128","size":30,"w":100,"p":6}])";
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, MatchDuration, PlayerMoveSpeed, SpeedIncreaseOnKill, EdgeSlideEnabled,
                          FriendlyBotHandicap, HandicapAwarenessEnabled, Priority, TrophiesFirst, TrophiesLast,
                          RespawnTime, MapsJson)

    /// Which mode this configures; set by each mode's configuration.
    MultiplayerGameMode GameMode = MultiplayerGameMode::PaintBrawl;
};

} // namespace Corvel
