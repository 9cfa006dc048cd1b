/*
 * Keeps two sets of shared values, each in one object that the static methods reach through
 * Engine::UntilShutdown. Flags live in memory only, and setting one raises its event if the value
 * differs from before. Texts are loaded from a JSON file when their object is constructed, read
 * from memory after that, and written back whole at each change.
 */
#include "sdk/Blackboard.h"

#include "engine/data/JsonSerializer.h"
#include "engine/data/Preferences.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/UntilShutdown.h"

#include <filesystem>
#include <map>
#include <utility>

namespace Corvel::Sdk {
namespace {

using Texts = std::map<std::string, std::string>;

std::filesystem::path StorePath() {
    return Paths::Data("QuorvinCache/blackboard.json");
}

struct SessionValues {
    std::map<std::string, bool> Flags;
    std::map<std::string, Event<bool>> Changes;
};

struct PersistentValues {
    PersistentValues() {
        Log::Guard([this] { Load(); });
    }

    void Load() {
        // A file that does not exist reads as an empty object, so a first run is not taken for
        // damage.
        if (auto stored = JsonSerializer::TryDeserialize<Texts>(Files::ReadIfExists(StorePath()).value_or("{}"))) {
            Values = std::move(*stored);
        } else {
            Log::Warning("The SDK's saved values are damaged, and were set aside as " +
                         Files::SetAside(StorePath()).string());
        }
    }

    Texts Values;
};

} // namespace

bool Blackboard::GetFlag(const std::string& key) {
    return Engine::UntilShutdown<SessionValues>().Flags[key];
}

void Blackboard::SetFlag(const std::string& key, bool value) {
    // An unknown key starts as false, so setting a new flag to false raises nothing, while setting
    // it to true does.
    if (std::exchange(Engine::UntilShutdown<SessionValues>().Flags[key], value) != value) {
        FlagChanged(key).Raise(value);
    }
}

Event<bool>& Blackboard::FlagChanged(const std::string& key) {
    return Engine::UntilShutdown<SessionValues>().Changes[key];
}

void Blackboard::ClearSessionCache() {
    // Flags fall back to false without an event, and subscriptions stay in place.
    Engine::UntilShutdown<SessionValues>().Flags.clear();
}

std::string Blackboard::GetPersistent(const std::string& key) {
    const Texts& values = Engine::UntilShutdown<PersistentValues>().Values;
    const auto found = values.find(key);
    return found == values.end() ? "" : found->second;
}

void Blackboard::SetPersistent(const std::string& key, const std::string& value) {
    // An unknown key reads as an empty text, so saving an empty text under a new key writes
    // nothing.
    if (GetPersistent(key) == value) {
        return;
    }
    Texts& values = Engine::UntilShutdown<PersistentValues>().Values;
    values[key] = value;
    Log::Guard([&] { Files::Replace(StorePath(), JsonSerializer::Serialize(values)); });
}

void Blackboard::ClearPersistentCache() {
    // The map must go along with the file, or the next SetPersistent would write the old texts
    // back.
    Engine::UntilShutdown<PersistentValues>().Values.clear();
    Files::Delete(StorePath());
    Preferences::DeleteAll();
}

} // namespace Corvel::Sdk
