/*
 * Subscribes to the analytics manager's custom events for the lifetime of an instance and turns
 * each into one line of text, which the static queries search. The list is static and shared:
 * construction empties it, while destruction only unsubscribes, so the lines stay readable until
 * the next instance is built.
 */
#pragma once

#include "sdk/tracking/AnalyticsManager.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

/// The custom analytics events sent while it lives, each as its name followed by " key=value" for every property.
class TrackedEvents {
public:
    TrackedEvents() {
        Lines().clear();
        Sdk::AnalyticsManager::Events().OnTrackCustomEvent.Subscribe(&Record);
    }
    ~TrackedEvents() { Sdk::AnalyticsManager::Events().OnTrackCustomEvent.Unsubscribe(&Record); }

    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }

    // Matches any part of a line, so "level=1" is also found in "level=10".
    static bool Contains(std::string_view text) {
        return std::ranges::any_of(Lines(),
                                   [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    // Counts lines, not occurrences: a line that holds the text twice adds one.
    static long Count(std::string_view text) {
        return std::ranges::count_if(Lines(),
                                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

private:
    static void Record(const Sdk::CustomEventInfo& event) {
        std::string line = event.Name;
        for (const auto* properties : {&event.Properties, &event.ContextProperties}) {
            for (const auto& [key, value] : *properties) {
                line += " " + key + "=" + value.Dump();
            }
        }
        Lines().push_back(line);
    }
};

} // namespace Corvel
