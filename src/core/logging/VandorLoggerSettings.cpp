/*
 * Lists the category names for lookup and derives the cached texts of each category's settings.
 */
#include "core/logging/VandorLoggerSettings.h"

#include "engine/data/Enum.h"

namespace Corvel {

CORVEL_ENUM_VALUES(LogCategory, General, Analytics, Assets, Ads, Player, Zone, Missions, Events, IAP, Debugger,
                   Features, Powers, AutoRun, Audio, Async, UI, Pools, Buffers, Particles, Performance,
                   GapAnalyzerBuffers, Tutorial, Bots, Multiplayer, Nakama, DataSaving, Gameplay, Playground, World,
                   DifficultyTuning, CustomShapes, CollisionSystem)

void VandorLoggerSettings::UpdateCache() {
    // The caches do not follow later edits: after a change of Category or Color, or a new entry,
    // this has to run again.
    for (VandorLoggerCategoryConfig& config : CategoryConfigs) {
        config.CachedCategoryName = Enum::Name(config.Category);
        config.CachedHtmlColorTag = "<color=#" + config.Color.ToHex() + ">";
    }
}

} // namespace Corvel
