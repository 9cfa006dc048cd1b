#pragma once

#include "chests/ChestType.h"
#include "engine/math/Color.h"

#include <optional>
#include <string>

namespace Corvel {

/// One of the six racers.
struct KillToWinPlayerModel {
    static constexpr int NotFinished = 6;
    static constexpr int OwnPicture = -100;

    /// 0 for the local player, 1 to 5 for the opponents; also the racer's index.
    int playerId = 0;
    Color color = Colors::White;
    /// The finishing place from 0, or `NotFinished`.
    int finished = NotFinished;
    int pictureId = 0;
    int killCount = 0;
    /// What the event screen showed last.
    int pseudoKillCount = 0;

    bool IsLocalPlayer() const { return playerId == 0; }
    bool HasFinished() const { return finished != NotFinished; }
};

/// The prize of one of the first three places.
struct KillToWinPrizeModel {
    int coins = 0;
    int gems = 0;
    /// Empty for none.
    std::string skin;
    std::optional<ChestType> chestType;
};

} // namespace Corvel
