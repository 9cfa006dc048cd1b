#pragma once

#include "engine/data/Fields.h"

#include <string>
#include <vector>

namespace Corvel {

/// The progressions that testers can swap in. `DefaultProgress` is the player's own.
enum class SaveStateIds {
    DefaultProgress = 0,
    FreshInstall = 10,
    Onboarded = 20,
    EarlyProgression = 30,
    MediumProgression = 40,
    AdvancedProgression = 50,
    CompletedProgression = 60,
    WorldLeague = 70,
    AutoRunSession = 80,
};

/// One stored value of a test progression: a save-state property of the delegate, and its text.
struct SaveStatePropertyEntry {
    std::string name;
    std::string value;

    CORVEL_FIELDS(name, value)
};

/// What one domain's stored values are in one test progression.
struct SaveStateSchema {
    SaveStateIds stateId = SaveStateIds::DefaultProgress;
    std::vector<SaveStatePropertyEntry> properties;

    CORVEL_FIELDS(stateId, properties)
};

} // namespace Corvel
