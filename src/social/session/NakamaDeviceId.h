#pragma once

#include <string>

namespace Corvel {

/// The device id under which the game keeps its data for the backend.
class NakamaDeviceId {
public:
    static std::string Current();
    /// Before the packages start: notes a fresh install, and carries an older build's device id over.
    static void SeedBeforeSdkBoot();
};

/// What the game's older backend integration left in the preference store.
class LegacyNakamaKeys {
public:
    static constexpr const char* LoginStateKey = "nakama.login_state";

    static void DeleteAll();
};

} // namespace Corvel
