#pragma once

#include "engine/data/Json.h"
#include "engine/data/OrderedMap.h"

#include <optional>
#include <string>
#include <vector>

namespace Corvel::Sdk {

/// The parameters of an analytics event, in the order in which they are sent: `{{"level", 3}, {"won", true}}`.
using EventProperties = OrderedMap<std::string, Json>;

enum class AnalyticsProvider { QuorvinAnalytics, FirebaseAnalytics, Adjust, Amplitude };
using AnalyticsProviders = std::vector<AnalyticsProvider>;

/// Adds the value unless it is absent, which an empty text is too.
template <class T>
void AddIfNotNull(EventProperties& properties, const std::string& key, const std::optional<T>& value) {
    if (value) {
        properties[key] = *value;
    }
}

inline void AddIfNotNull(EventProperties& properties, const std::string& key, const std::string& value) {
    if (!value.empty()) {
        properties[key] = value;
    }
}

} // namespace Corvel::Sdk
