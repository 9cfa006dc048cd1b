#pragma once

namespace Corvel {

/// When bots may spawn and move.
// TODO(gameplay/bots): follow the gameplay configuration
class BotSpawnHelper {
public:
    static bool SpawnBotsFirstLaunch() { return true; }
    static bool SpawnBotsPostFirstLaunch() { return true; }
    static bool PauseBotsDuringRevive() { return false; }
    static bool PauseBotsAfterGame() { return false; }
};

} // namespace Corvel
