/*
 * Keeps the parameters that get added to events, and stores some of them in preferences for later
 * runs. One key holds a JSON list of names and each name has a value key of its own. The list is
 * the only index: a value whose name is missing from it is neither loaded nor deleted.
 */
#include "sdk/analytics-client/EventContext.h"

#include "engine/data/Fields.h"
#include "engine/data/JsonSerializer.h"
#include "engine/data/Preferences.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

namespace Corvel::Sdk {
namespace {

constexpr std::string_view KeyListKey = "GlobalContext_CachedParameters";

struct CachedKeys {
    std::vector<std::string> keys;

    CORVEL_FIELDS(keys)
};

CachedKeys LoadKeys() {
    return JsonSerializer::TryDeserialize<CachedKeys>(Preferences::GetString(KeyListKey, "{}")).value_or(CachedKeys());
}

std::string ValueKey(std::string_view key) {
    // For the key "lang" this gives "GlobalContext_CachedParameters_Key_lang".
    return fmt::format("{}_Key_{}", KeyListKey, key);
}

} // namespace

GlobalContext::GlobalContext() {
    for (const std::string& key : LoadKeys().keys) {
        AddIfNotNull(_parameters, key, Preferences::GetString(ValueKey(key)));
    }
}

void GlobalContext::AddCache(const std::string& key, const std::string& value) {
    Add(key, value);
    // The list is rewritten only for a new name, so it holds no duplicates; a known name just gets
    // its new value below.
    if (CachedKeys cached = LoadKeys(); std::ranges::find(cached.keys, key) == cached.keys.end()) {
        cached.keys.push_back(key);
        Preferences::SetString(KeyListKey, JsonSerializer::Serialize(cached));
    }
    Preferences::SetString(ValueKey(key), value);
    Preferences::SaveInBackground();
}

void GlobalContext::DeleteAllCachedValues() {
    for (const std::string& key : LoadKeys().keys) {
        Preferences::DeleteKey(ValueKey(key));
    }
    // Goes last, since the loop needs the list to find the value keys.
    Preferences::DeleteKey(KeyListKey);
}

void EventSpecificContext::Add(const std::string& key, const Json& value, const std::vector<std::string>& eventNames) {
    for (const std::string& name : eventNames) {
        _parameters[name][key] = value;
    }
}

} // namespace Corvel::Sdk
