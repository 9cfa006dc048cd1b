/*
 * Declares one delegate class per game domain, each adding just a constructor and, in places, key
 * constants to the shared base. The constructors register the stored values, and the type map
 * makes the classes by name from the configuration. A new domain therefore needs a class here, an
 * entry in that map and one in the configuration.
 */
#pragma once

#include "qa/savestate/BaseSaveStateDelegate.h"

#include <string_view>

// The domains of the game that the save-state tool swaps, each as the stored values that make up its progress. The
// values are copied as text; what they mean belongs to the feature that owns each key.
namespace Corvel {

class AchievementsSaveStateDelegate final : public BaseSaveStateDelegate {
public:
    // Also the start of the date prefix below, so a search by this prefix alone finds the date
    // keys as well.
    static constexpr std::string_view RareSkinKeyPrefix = "rsm_";
    static constexpr std::string_view RareSkinDateKeyPrefix = "rsm_latest_day_";

    AchievementsSaveStateDelegate();
};

class CharactersSaveStateDelegate final : public BaseSaveStateDelegate {
public:
    CharactersSaveStateDelegate();
};

class CurrencySaveStateDelegate final : public BaseSaveStateDelegate {
public:
    CurrencySaveStateDelegate();
};

class EventsSaveStateDelegate final : public BaseSaveStateDelegate {
public:
    EventsSaveStateDelegate();
};

class FirstWeekSaveStateDelegate final : public BaseSaveStateDelegate {
public:
    FirstWeekSaveStateDelegate();
};

class JourneySaveStateDelegate final : public BaseSaveStateDelegate {
public:
    JourneySaveStateDelegate();
};

class MissionsV2SaveStateDelegate final : public BaseSaveStateDelegate {
public:
    MissionsV2SaveStateDelegate();
};

class MultiplayerSaveStateDelegate final : public BaseSaveStateDelegate {
public:
    MultiplayerSaveStateDelegate();
};

class PlayerSaveStateDelegate final : public BaseSaveStateDelegate {
public:
    PlayerSaveStateDelegate();
};

class RedeemableCodesSaveStateDelegate final : public BaseSaveStateDelegate {
public:
    RedeemableCodesSaveStateDelegate();
};

class SkinsSaveStateDelegate final : public BaseSaveStateDelegate {
public:
    SkinsSaveStateDelegate();
};

class StatisticsSaveStateDelegate final : public BaseSaveStateDelegate {
public:
    // Names an entry in the engine's preferences, so it is read and written through
    // IntPreferencesSaveStateValue.
    static constexpr std::string_view SessionCountKey = "QUORVIN_ANALYTICS_SESSION_COUNT";

    StatisticsSaveStateDelegate();
};

class WorldLeagueSaveStateDelegate final : public BaseSaveStateDelegate {
public:
    WorldLeagueSaveStateDelegate();
};

// The largest set of values, mixing text, whole numbers, flags, a fraction and a 64-bit date.
class WorldSaveStateDelegate final : public BaseSaveStateDelegate {
public:
    WorldSaveStateDelegate();
};

} // namespace Corvel
