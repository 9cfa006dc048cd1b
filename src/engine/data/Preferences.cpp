/*
 * Keeps the preferences in memory and writes them to one JSON file. The first access loads them
 * through `Store`, changes raise its `Revision`, and a save writes the text and notes in
 * `PreferenceFile` which revision the file now has. Comparing the two tells whether anything is
 * unsaved. The file object has a mutex and is shared with background writes, while the store and
 * the change count have no lock, so background work gets a copy of the store.
 */
#include "engine/data/Preferences.h"

#include "engine/async/Threads.h"
#include "engine/data/Json.h"
#include "engine/data/Strings.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/ShutdownEvent.h"

#include <fmt/format.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>

namespace Corvel {
namespace {

using PreferenceValue = std::variant<int, float, std::string>;
using PreferenceValues = std::map<std::string, PreferenceValue, std::less<>>;

// The form of a number decides its type: 3 is read as an `int` and 3.0 as a `float`. Any other
// value is asked for as a string.
PreferenceValues ParseValues(std::string_view text) {
    const Json document = Json::Parse(text);
    if (!document.IsObject()) {
        document.ThrowMismatch("an object");
    }
    PreferenceValues values;
    for (const auto& [key, value] : document.Members()) {
        if (value.IsInteger()) {
            values[key] = value.AsInt();
        } else if (value.IsNumber()) {
            values[key] = value.AsFloat();
        } else {
            values[key] = value.AsString();
        }
    }
    return values;
}

/// The file has a value to a line. One that still ends in its comma is whole, whatever happened to the others.
PreferenceValues SalvageValues(std::string_view text) {
    PreferenceValues values;
    for (const std::string& line : Strings::Split(text, "\n")) {
        try {
            if (line.ends_with(',')) {
                // Each line is made into an object of its own, so a broken one costs just itself.
                // `merge` keeps the value found first for a repeated key.
                values.merge(ParseValues('{' + line.substr(0, line.size() - 1) + '}'));
            }
        } catch (const JsonError&) {
            // The damage has been reported once, for the whole file.
        }
    }
    return values;
}

// One value to a line is what `SalvageValues` relies on, and escaped line breaks keep it so.
std::string PrintValues(const PreferenceValues& values) {
    std::string text = "{";
    for (const auto& [key, value] : values) {
        text += text.size() == 1 ? "\n  " : ",\n  ";
        Json::AppendQuoted(text, key);
        text += ": " + std::visit([](const auto& each) { return Json(each).Dump(); }, value);
    }
    return text + "\n}\n";
}

/// The file on disk. Both threads write it, so revisions keep an older text from replacing a newer one.
class PreferenceFile {
public:
    PreferenceValues Read() {
        // Declared outside the `try`, so that text that was read but did not parse can still be
        // salvaged.
        std::optional<std::string> text;
        try {
            text = Files::ReadIfExists(_path);
            return text ? ParseValues(*text) : PreferenceValues();
        } catch (const std::runtime_error& error) {
            SetAside(error.what());
        }
        PreferenceValues salvaged = SalvageValues(text.value_or(""));
        // Written at once because the new store starts at revision 0, which the file counts as
        // held: without a change, no save would write these values.
        if (!salvaged.empty() && !_mustBeKept) {
            Log::Guard([&] { Files::Replace(_path, PrintValues(salvaged), FileVisibility::OwnerOnly); });
        }
        return salvaged;
    }

    bool Holds(std::uint64_t revision) const { return _revision >= revision; }

    void Write(std::string_view text, std::uint64_t revision) {
        const std::scoped_lock lock(_mutex);
        // Asked under the lock: when a background write of revision 4 waits behind revision 5, it
        // finds 5 here and gives up.
        if (Holds(revision) || _mustBeKept) {
            return;
        }
        try {
            Files::Replace(_path, text, FileVisibility::OwnerOnly);
            // Set only after success, so a failed write leaves the changes unsaved and the next
            // save tries again.
            _revision = revision;
            if (_failure) {
                _failure.reset();
                Log::Info("The preferences are saved again");
            }
        } catch (const FileError& error) {
            // A full disk fails every write until space is freed: once is news, the rest is noise.
            if (!_failure) {
                Log::Error(fmt::format("The preferences were not saved: {}", error.what()));
                MainThread::Post([reason = std::string(error.what())] { Preferences::SavingFailed().Raise(reason); });
            }
            _failure = error.what();
        }
    }

    std::optional<std::string> Failure() {
        const std::scoped_lock lock(_mutex);
        return _failure;
    }

private:
    void SetAside(std::string_view reason) {
        try {
            Log::Error(fmt::format("The preferences are damaged ({}) and are kept as {}", reason,
                                   Files::SetAside(_path).string()));
        } catch (const FileError& error) {
            // The file could not be moved away, so `Write` leaves it untouched from here on and
            // `Save` reports false once there are changes.
            _mustBeKept = true;
            Log::Error(
                fmt::format("The preferences cannot be read ({}) and will not be saved: {}", reason, error.what()));
        }
    }

    const std::filesystem::path _path = Paths::Data("preferences.json");
    std::mutex _mutex;
    std::atomic<std::uint64_t> _revision = 0;
    bool _mustBeKept = false;
    /// Guarded by the mutex.
    std::optional<std::string> _failure;
};

// `File` must stay above `Values`, which is read through it. A copy takes the values as they are
// but shares the file, with its mutex and revision.
struct PreferenceStore {
    std::shared_ptr<PreferenceFile> File = std::make_shared<PreferenceFile>();
    PreferenceValues Values = File->Read();
    std::uint64_t Revision = 0;
};

std::unique_ptr<PreferenceStore> loadedStore;
std::uint64_t changes = 0;

PreferenceStore& Store() {
    if (!loadedStore) {
        loadedStore = std::make_unique<PreferenceStore>();
        Engine::AtShutdown([] {
            Preferences::Save();
            Preferences::Unload();
        });
    }
    return *loadedStore;
}

// Looks at `loadedStore` itself, so that asking, or saving with nothing loaded, does not read the
// file.
bool HasChanges() {
    return loadedStore && !loadedStore->File->Holds(loadedStore->Revision);
}

template <class T>
const T* FindValue(std::string_view key) {
    const auto found = Store().Values.find(key);
    // Null as well for a value of another type, so `GetFloat` gives its default for a key set by
    // `SetInt`.
    return found == Store().Values.end() ? nullptr : std::get_if<T>(&found->second);
}

template <class T>
void SetValue(std::string_view key, T value) {
    // Setting the same value again changes nothing and causes no write, but the same number as
    // another type does count.
    if (const T* current = FindValue<T>(key); !current || *current != value) {
        Store().Values.insert_or_assign(std::string(key), std::move(value));
        ++Store().Revision;
        ++changes;
    }
}

} // namespace

bool Preferences::HasKey(std::string_view key) {
    return Store().Values.contains(key);
}

std::vector<std::string> Preferences::Keys() {
    std::vector<std::string> keys;
    for (const auto& [key, value] : Store().Values) {
        keys.push_back(key);
    }
    return keys;
}

int Preferences::GetInt(std::string_view key, int defaultValue) {
    const int* value = FindValue<int>(key);
    return value ? *value : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    const float* value = FindValue<float>(key);
    return value ? *value : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* value = FindValue<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, int value) {
    SetValue(key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    SetValue(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    SetValue(key, std::string(value));
}

void Preferences::DeleteKey(std::string_view key) {
    const std::size_t erased = Store().Values.erase(std::string(key));
    Store().Revision += erased;
    changes += erased;
}

void Preferences::DeleteAll() {
    Store().Values.clear();
    ++Store().Revision;
    ++changes;
}

bool Preferences::Save() {
    if (HasChanges()) {
        Store().File->Write(PrintValues(Store().Values), Store().Revision);
    }
    // `Write` returns nothing, so success shows in the file's revision.
    return !HasChanges();
}

bool Preferences::SaveAgain() {
    // A revision that the file has not seen yet, so that the same values are written once more.
    ++Store().Revision;
    return Save();
}

void Preferences::SaveInBackground() {
    if (HasChanges()) {
        // Captures a copy of the store, so later changes do not reach this write; their higher
        // revision keeps them unsaved.
        Background::Run([store = Store()] { store.File->Write(PrintValues(store.Values), store.Revision); }).Forget();
    }
}

std::optional<std::string> Preferences::SaveFailure() {
    return loadedStore ? loadedStore->File->Failure() : std::nullopt;
}

Event<std::string>& Preferences::SavingFailed() {
    return Engine::EventUntilShutdown<Preferences, std::string>();
}

void Preferences::Unload() {
    // A waiting write holds the old `PreferenceFile`, whose mutex a newly loaded store would not
    // share, so background work is drained first.
    Background::Drain();
    loadedStore.reset();
    ++changes;
}

std::uint64_t Preferences::Changes() {
    return changes;
}

} // namespace Corvel
