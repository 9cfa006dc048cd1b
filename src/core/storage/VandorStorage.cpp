/*
 * Keeps game values in the preference store next to an index of the keys written through here, so
 * that DeleteStorage can remove them without a list from elsewhere. The setters end in Write,
 * which stores the value, adds a new key to the index, asks PreferencesSaver for a flush and then
 * raises OnKeySaved. The index is read on first use or by Initialize, and is shared by all the
 * functions.
 */
#include "core/storage/VandorStorage.h"

#include "core/storage/PreferencesSaver.h"
#include "economy/CurrenciesController.h"
#include "engine/data/Preferences.h"
#include "engine/data/Strings.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"

#include <fmt/format.h>

#include <optional>

namespace Corvel {
namespace {

constexpr std::string_view IndexKey = "VandorStorage.SavedKeys";

std::optional<VandorStorage::KeySet> savedKeys;

// Starts from an empty set each time, so a second load replaces the index instead of merging into
// it.
void LoadSavedKeys() {
    Engine::AtShutdown([] { savedKeys.reset(); });
    savedKeys.emplace();
    if (Preferences::HasKey(IndexKey)) {
        for (std::string& key : Strings::Split(Preferences::GetString(IndexKey), ",")) {
            savedKeys->insert(std::move(key));
        }
    }
}

VandorStorage::KeySet& Index() {
    if (!savedKeys) {
        LoadSavedKeys();
    }
    return *savedKeys;
}

void WriteIndex() {
    Preferences::SetString(IndexKey, fmt::format("{}", fmt::join(Index(), ",")));
}

template <class Value>
void Write(std::string_view key, Value value, void (*set)(std::string_view, Value)) {
    // The index is stored as one comma-joined string: a key "a,b" would be read back as two keys,
    // "a" and "b". The check comes first, so a refused key leaves nothing behind.
    if (key.find(',') != key.npos) {
        throw std::invalid_argument("The key cannot contain commas");
    }
    set(key, value);
    // Only a key new to the set rewrites the index; overwriting a known key costs no second write.
    if (Index().emplace(key).second) {
        WriteIndex();
    }
    PreferencesSaver::Save();
    // Raised last, so a listener that reads the key gets the new value.
    VandorStorage::OnKeySaved.Raise(std::string(key));
}

} // namespace

Event<std::string> VandorStorage::OnKeySaved;

void VandorStorage::Initialize() {
    Log::Info("Initializing VandorStorage");
    LoadSavedKeys();
}

int VandorStorage::GetInt(std::string_view key, int defaultValue) {
    return Preferences::GetInt(key, defaultValue);
}
float VandorStorage::GetFloat(std::string_view key, float defaultValue) {
    return Preferences::GetFloat(key, defaultValue);
}
std::string VandorStorage::GetString(std::string_view key, std::string_view defaultValue) {
    return Preferences::GetString(key, defaultValue);
}
bool VandorStorage::GetBool(std::string_view key, bool defaultValue) {
    // Only a stored 1 reads as true; a 2 written by SetInt reads as false.
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}
void VandorStorage::SetInt(std::string_view key, int value) {
    Write(key, value, Preferences::SetInt);
}
void VandorStorage::SetFloat(std::string_view key, float value) {
    Write(key, value, Preferences::SetFloat);
}
void VandorStorage::SetString(std::string_view key, std::string_view value) {
    Write(key, value, Preferences::SetString);
}
void VandorStorage::SetBool(std::string_view key, bool value) {
    SetInt(key, value ? 1 : 0);
}
bool VandorStorage::HasKey(std::string_view key) {
    return Preferences::HasKey(key);
}
// Returns the live set, not a copy: calling DeleteKey on the current key inside a loop over it
// would invalidate the iterator.
const VandorStorage::KeySet& VandorStorage::SavedKeys() {
    return Index();
}

void VandorStorage::DeleteKey(std::string_view key) {
    Preferences::DeleteKey(key);
    if (Index().erase(std::string(key)) > 0) {
        WriteIndex();
    }
}

void VandorStorage::DeleteStorage() {
    // Empties the index and walks the old set, which lives until the loop ends. Keys put into
    // Preferences without this class are not in it and remain.
    for (const std::string& key : std::exchange(Index(), {})) {
        Preferences::DeleteKey(key);
    }
    Preferences::DeleteKey(IndexKey);
    CurrenciesController::ClearCache();
}

void VandorStorage::Save() {
    PreferencesSaver::Save();
}

} // namespace Corvel
