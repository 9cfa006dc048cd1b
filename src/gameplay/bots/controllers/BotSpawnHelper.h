#pragma once

namespace Corvel {

/// When bots may spawn and move. The gameplay configuration decides, once the player is far enough along for it.
class BotSpawnHelper {
public:
    static bool SpawnBotsFirstLaunch();
    static bool SpawnBotsPostFirstLaunch();
    static bool PauseBotsDuringRevive();
    static bool PauseBotsAfterGame();

    static bool IsDisabledBotsFeatureEnabled();
    /// Games, conquered countries or sessions.
    static int GetDisabledBotsFTAValue();
};

} // namespace Corvel
