#pragma once

#include "engine/object/Event.h"

#include <string>

namespace Corvel::Sdk {

/// Values that the SDK's modules share: some for this run, and texts that are kept in a file between runs.
class Blackboard {
public:
    static bool GetFlag(const std::string& key);
    static void SetFlag(const std::string& key, bool value);
    /// Raised with each new value of the flag.
    static Event<bool>& FlagChanged(const std::string& key);
    static void ClearSessionCache();

    static std::string GetPersistent(const std::string& key);
    static void SetPersistent(const std::string& key, const std::string& value);
    /// Also deletes every key of the preference store.
    static void ClearPersistentCache();
};

} // namespace Corvel::Sdk
