#pragma once

#include "engine/data/Json.h"
#include "engine/data/OrderedMap.h"
#include "sdk/tracking/EventProperties.h"

#include <string>
#include <vector>

namespace Corvel::Sdk {

/// Context parameters that every event carries, unless it has its own value.
class GlobalContext {
public:
    /// Starts with the stored parameters.
    GlobalContext();

    void Add(const std::string& key, Json value) { _parameters[key] = std::move(value); }
    /// Also stores it for later runs.
    void AddCache(const std::string& key, const std::string& value);
    const EventProperties& GetParameters() const { return _parameters; }
    void Reset() { _parameters.clear(); }
    static void DeleteAllCachedValues();

private:
    EventProperties _parameters;
};

/// Context parameters of named events, which replace any other value.
class EventSpecificContext {
public:
    void Add(const std::string& key, const Json& value, const std::vector<std::string>& eventNames);
    /// Null when the event has none.
    const EventProperties* GetEventParameters(const std::string& eventName) const {
        return _parameters.TryGet(eventName);
    }

private:
    OrderedMap<std::string, EventProperties> _parameters;
};

} // namespace Corvel::Sdk
