/*
 * Formats times, keeps small records in the preferences as JSON, and adds to a set of signals just
 * the values that are known.
 */
#pragma once

#include "engine/data/DateTime.h"
#include "engine/data/JsonSerializer.h"
#include "engine/data/Preferences.h"

namespace Corvel::Sdk::Qel {

/// What the collectors of signals share.
struct QelSignalsHelper {
    static std::string DateText(DateTime time) {
        // The Z is a literal in the format, so the time must be converted to UTC first or a local
        // time would be labelled as UTC.
        return time.ToUniversalTime().ToString("yyyy-MM-dd'T'HH:mm:ss.fff'Z'");
    }

    /// A default one when it is missing or damaged.
    template <class T>
    static T Load(std::string_view key) {
        return JsonSerializer::TryDeserialize<T>(Preferences::GetString(key)).value_or(T());
    }

    template <class T>
    static void Store(std::string_view key, const T& value) {
        Preferences::SetString(key, JsonSerializer::Serialize(value));
    }

    static void AddIfSet(Json& signals, std::string_view key, const std::string& text) {
        if (!text.empty()) {
            signals.Set(key, text);
        }
    }

    template <class T>
    static void AddIfSet(Json& signals, std::string_view key, const std::optional<T>& value) {
        // Tests for presence, not truth: a held false or 0 is still written.
        if (value) {
            signals.Set(key, *value);
        }
    }
};

} // namespace Corvel::Sdk::Qel
