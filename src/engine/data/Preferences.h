#pragma once

#include "engine/object/Event.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

/// The key/value store of integers, floats and texts that lasts between runs. It is read from the data directory on
/// first use, and changes reach the disk only on saving and at the engine's shutdown. A key holds one value: asking for
/// another type answers the default. Main thread only.
class Preferences {
public:
    static bool HasKey(std::string_view key);
    static std::vector<std::string> Keys();
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    /// Writes the changes, if there are any, before it returns. A failure is logged, and the next call tries again.
    static bool Save();
    /// The same without holding up the frame for the disk.
    static void SaveInBackground();
    /// Writes them all, changed or not: for a file that was taken away while the game ran.
    static bool SaveAgain();
    /// Why the last write failed, while no write has succeeded since; nothing while the store reaches the disk.
    static std::optional<std::string> SaveFailure();
    /// Raised on the main thread when a write fails after the last one succeeded (or after the first read), with
    /// the reason: once for a spell of failures, however many writes it takes until one succeeds again.
    static Event<std::string>& SavingFailed();

    /// Forgets what is in memory, unsaved changes included, as a restart would.
    static void Unload();

    /// Grows with every change to what is in memory, unloading included, and never goes back: a value read from here
    /// can be kept until this moves.
    static std::uint64_t Changes();
};

} // namespace Corvel
