/*
 * Swaps a fixed table of stored preferences to the values a lab run needs and later puts the
 * earlier ones back. For each key, two helper entries in the same storage hold whether it existed
 * and what it was. A separate applied flag tells whether those helpers hold a saved state, and it
 * decides both whether saving is skipped and whether restoring does anything.
 */
#include "qa/testlab/TestLabPrefsStorage.h"

#include "core/storage/VandorStorage.h"

#include <array>
#include <variant>

namespace Corvel {
namespace {

using SessionValue = std::variant<bool, int, std::string_view>;

// The type held in Value also selects the storage call for reading, saving and restoring the key,
// so it must match the type under which the game stores that key.
struct SessionPreference {
    std::string_view Key;
    SessionValue Value;
};

// Apply and restore both walk this table. The second key is the recorder's own RecorderActiveKey,
// so applying the table turns the metrics recorder on.
const std::array<SessionPreference, 6> SessionPreferences{{
    {"Corvel.Performance.AutoRunActive", true},
    {"Corvel.Performance.TestLabRecorder", true},
    {"Quorvin.Tallix.Privacy.AdsConsent", 1},
    {"Quorvin.Tallix.Privacy.AnalyticsConsent", 1},
    {"Quorvin.Tallix.Privacy.IsOverSixteen", 1},
    {"Quorvin.Tallix.Privacy.PrivacyVersion", std::string_view("999")},
}};

void SavePrevious(const SessionPreference& preference) {
    const std::string_view key = preference.Key;
    // Remembers absence as well as value. A key that was not there is marked as missing, and
    // restoring then deletes it instead of leaving a default value behind.
    VandorStorage::SetBool(TestLabPrefsStorage::PreviousExistsKey(key), VandorStorage::HasKey(key));
    const std::string valueKey = TestLabPrefsStorage::PreviousValueKey(key);
    // Only the type of the table's value is used here; the value that gets saved is the one in
    // storage.
    std::visit(
        [&]<class T>(const T&) {
            if constexpr (std::is_same_v<T, bool>) {
                VandorStorage::SetBool(valueKey, VandorStorage::GetBool(key));
            } else if constexpr (std::is_same_v<T, int>) {
                VandorStorage::SetInt(valueKey, VandorStorage::GetInt(key));
            } else {
                VandorStorage::SetString(valueKey, VandorStorage::GetString(key));
            }
        },
        preference.Value);
}

void SetSessionValue(const SessionPreference& preference) {
    std::visit(
        [&]<class T>(const T& value) {
            if constexpr (std::is_same_v<T, bool>) {
                VandorStorage::SetBool(preference.Key, value);
            } else if constexpr (std::is_same_v<T, int>) {
                VandorStorage::SetInt(preference.Key, value);
            } else {
                VandorStorage::SetString(preference.Key, value);
            }
        },
        preference.Value);
}

void RestorePrevious(const SessionPreference& preference) {
    const std::string_view key = preference.Key;
    const std::string existsKey = TestLabPrefsStorage::PreviousExistsKey(key);
    const std::string valueKey = TestLabPrefsStorage::PreviousValueKey(key);
    if (!VandorStorage::GetBool(existsKey)) {
        VandorStorage::DeleteKey(key);
    } else {
        std::visit(
            [&]<class T>(const T&) {
                if constexpr (std::is_same_v<T, bool>) {
                    VandorStorage::SetBool(key, VandorStorage::GetBool(valueKey));
                } else if constexpr (std::is_same_v<T, int>) {
                    VandorStorage::SetInt(key, VandorStorage::GetInt(valueKey));
                } else {
                    VandorStorage::SetString(key, VandorStorage::GetString(valueKey));
                }
            },
            preference.Value);
    }
    // The helper entries go once the key has its earlier state back, so none are left over in the
    // player's storage.
    VandorStorage::DeleteKey(existsKey);
    VandorStorage::DeleteKey(valueKey);
}

} // namespace

std::string TestLabPrefsStorage::PreviousValueKey(std::string_view key) {
    return "Corvel.Performance.TestLab.Previous." + std::string(key) + ".Value";
}

std::string TestLabPrefsStorage::PreviousExistsKey(std::string_view key) {
    return "Corvel.Performance.TestLab.Previous." + std::string(key) + ".Exists";
}

void TestLabPrefsStorage::ApplyForSession() {
    // A run cut off before its restore keeps what was saved before it, so that the player's own values come back.
    if (!VandorStorage::GetBool(AppliedKey)) {
        for (const SessionPreference& preference : SessionPreferences) {
            SavePrevious(preference);
        }
        VandorStorage::SetBool(AppliedKey, true);
    }
    // Set on every call, even when the flag was already there, so that a repeated run starts from
    // the full set of lab values.
    for (const SessionPreference& preference : SessionPreferences) {
        SetSessionValue(preference);
    }
    VandorStorage::Save();
}

void TestLabPrefsStorage::Restore() {
    // Without the flag there is no saved state, and going on could delete preferences that no lab
    // run had changed.
    if (!VandorStorage::GetBool(AppliedKey)) {
        return;
    }
    for (const SessionPreference& preference : SessionPreferences) {
        RestorePrevious(preference);
    }
    // The flag goes last, after every key has been handled, and from then on a new run saves
    // afresh.
    VandorStorage::DeleteKey(AppliedKey);
    VandorStorage::Save();
}

void TestLabPrefsStorage::CleanupStaleIfNeeded() {
    if (VandorStorage::GetBool(AppliedKey)) {
        Restore();
    }
}

} // namespace Corvel
