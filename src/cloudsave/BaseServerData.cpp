/*
 * Keeps one saved record in step between memory, local storage and the backend. Values registered
 * by key are watched through the storage event, which ends in Save; Save counts the change and
 * raises OnSave. The counters and times in _sync let a merge judge whether the backend's copy is
 * newer, and TookBackendVersion and MarkSent bring them up to date after a download or an upload.
 * Members declared by name drive both the writing and the reading of the JSON, and undeclared ones
 * are kept and written back.
 */
#include "cloudsave/BaseServerData.h"

#include "core/logging/VandorLogger.h"
#include "core/storage/PreferencesSaver.h"
#include "core/storage/VandorStorage.h"
#include "core/time/TrustedTime.h"
#include "engine/data/DateTime.h"
#include "engine/data/Preferences.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {

std::string BaseServerData::VersionKey() const {
    const ServerDataType type = GetType();
    return fmt::format("{}{}.{}", Prefix, type.Namespace, type.Name);
}

void BaseServerData::SetVersion(std::optional<std::string> version) {
    _version = std::move(version);
    SaveVersionToPrefs();
}

// Writes no values itself: it marks the record as changed and lets the listeners of OnSave act.
// They are called last, so they see the new counts and times.
void BaseServerData::Save() {
    LastUpdateTime = TrustedTime::Timestamp();
    ++_sync.Changes;
    _sync.ChangedAt = MachineTime();
    NeedsServerSave = true;
    ++_saveCount;
    _isMissingLocalFallback = false;
    OnSave.Raise(Ref<BaseServerData>(*this));
}

// The first value of a key stays and a later one is refused. The map holds plain pointers, so a
// value must live as long as it is registered.
void BaseServerData::AddSyncedValue(IBaseSyncedValue& value) {
    if (_syncedValues.contains(value.Key())) {
        VandorLogger::LogWarning(fmt::format("Key {} already exists in the synced values dictionary.", value.Key()),
                                 LogCategory::General);
        return;
    }
    _syncedValues.emplace(value.Key(), &value);
}

void BaseServerData::ForceAddSyncedValue(IBaseSyncedValue& value) {
    _syncedValues.insert_or_assign(value.Key(), &value);
}

void BaseServerData::SaveSyncedValuesToLocalStorage(bool onlyMissingKeys) {
    for (const auto& [key, value] : _syncedValues) {
        if (!onlyMissingKeys || !VandorStorage::HasKey(key)) {
            value->SaveToLocalStorage();
        }
    }
}

void BaseServerData::SaveVersionToPrefs() {
    Preferences::SetString(VersionKey(), _version.value_or(""));
    PreferencesSaver::Save();
}

void BaseServerData::SetVersionFromPrefs() {
    _version = Preferences::GetString(VersionKey());
}

void BaseServerData::InitFromMissingLocalRaw() {
    // Defaults come first, so that what local storage holds is laid over them and not the reverse.
    // Save or AfterMerge clears the flag set below.
    InitFromDefaults();
    _isMissingLocalFallback = true;
    for (const auto& [key, value] : _syncedValues) {
        value->LoadFromLocalStorage();
    }
}

bool BaseServerData::HasLocalProgressForUpload() const {
    for (const auto& [key, value] : _syncedValues) {
        if (value->HasNonDefaultValue()) {
            return true;
        }
    }
    return false;
}

void BaseServerData::ClearSavedState() {
    for (const auto& [key, value] : _syncedValues) {
        VandorStorage::DeleteKey(key);
    }
    Preferences::DeleteKey(VersionKey());
}

void BaseServerData::OnLoaded() {
    // A second subscription would make one saved key count as two changes.
    if (_isSubscribed) {
        return;
    }
    _isSubscribed = true;
    VandorStorage::OnKeySaved.Subscribe(this, &BaseServerData::OnKeySaved);
}

void BaseServerData::CleanSubscriptions() {
    OnSave.Clear();
    if (_isSubscribed) {
        _isSubscribed = false;
        VandorStorage::OnKeySaved.Unsubscribe(this, &BaseServerData::OnKeySaved);
    }
}

void BaseServerData::OnKeySaved(const std::string& key) {
    HandleKeySaved(key);
}

bool BaseServerData::HandleKeySaved(const std::string& key) {
    if (!_syncedValues.contains(key)) {
        return false;
    }
    Save();
    return true;
}

void BaseServerData::AfterMerge() {
    _isMissingLocalFallback = false;
    SaveSyncedValuesToLocalStorage(false);
}

void BaseServerData::DeclareMember(std::string_view name, IBaseSyncedValue& value) {
    _members.push_back({std::string(name), &value, nullptr});
}

void BaseServerData::DeclareMapMember(std::string_view name, ISyncedMap& map) {
    _members.push_back({std::string(name), nullptr, &map});
}

std::int64_t BaseServerData::MachineTime() {
    return DateTime::UtcNow().ToUnixSeconds();
}

void BaseServerData::MergeBackendCopy(const BaseServerData& copy, std::optional<std::int64_t> serverTime,
                                      bool isMergeAccounts) {
    // The verdict holds for both merge steps and is dropped on success and on a throw alike, so
    // that no later comparison uses an outdated one.
    _isOtherNewer = IsBackendCopyNewer(serverTime, isMergeAccounts);
    try {
        MergeWith(&copy, isMergeAccounts);
        MergeUnknownMembers(copy);
    } catch (...) {
        _isOtherNewer.reset();
        throw;
    }
    _isOtherNewer.reset();
}

// Ours {A: 1} and theirs {A: 2, B: 3} give {A: 2, B: 3} if theirs is newer and {A: 1, B: 3} if
// not: a member we lack is taken either way.
void BaseServerData::MergeUnknownMembers(const BaseServerData& copy) {
    const bool isTheirsNewer = IsOlderThan(copy);
    for (const JsonMember& theirs : copy._unknownMembers) {
        const auto ours = std::ranges::find(_unknownMembers, theirs.Key, &JsonMember::Key);
        if (ours == _unknownMembers.end()) {
            _unknownMembers.push_back(theirs);
        } else if (isTheirsNewer) {
            ours->Value = theirs.Value;
        }
    }
}

std::optional<bool> BaseServerData::IsBackendCopyNewer(std::optional<std::int64_t> serverTime,
                                                       bool isMergeAccounts) const {
    // Another account's versions, or none, say nothing of this record's.
    if (isMergeAccounts || !_version || _version->empty() || !_sync.IsKnown) {
        // No answer is different from false: the order is then unknown, whereas false says that
        // the copy is not newer.
        return std::nullopt;
    }
    // The server wrote another version over the one that this record holds as it stands.
    if (!HasUnsentChanges()) {
        return true;
    }
    if (!serverTime || _sync.ServerTime == 0) {
        return std::nullopt;
    }
    // Both changed since that version. This machine's clock only measures how long after it ours changed.
    const std::int64_t oursOnTheServersClock = _sync.ServerTime + (_sync.ChangedAt - _sync.SyncedAt);
    // With ServerTime 1000, SyncedAt 5000 and ChangedAt 5030, ours counts as changed at 1030:
    // older than a copy of 1040, but not than one of 1030. The two machine times are subtracted
    // from each other, so a constant error in the local clock cancels out.
    return oursOnTheServersClock < *serverTime;
}

void BaseServerData::TookBackendVersion(std::optional<std::int64_t> serverTime, bool isHeldWhole) {
    const std::int64_t now = MachineTime();
    // 0 stands for a time not known; IsBackendCopyNewer then gives no verdict when both sides have
    // changed.
    _sync.ServerTime = serverTime.value_or(0);
    _sync.SyncedAt = now;
    _sync.IsKnown = true;
    if (isHeldWhole) {
        _sync.SentChanges = _sync.Changes;
        return;
    }
    // With 4 changes and 4 sent, the count goes to 5 so that the merged result is seen as unsent.
    // A record that already has unsent changes keeps its count and its earlier ChangedAt.
    if (!HasUnsentChanges()) {
        // What the merge kept of ours is not in the backend's copy until it goes up.
        ++_sync.Changes;
        _sync.ChangedAt = now;
    }
}

// The count is passed in because the record may change during the upload: sent at 7 and now at 8,
// it still has one change to send.
void BaseServerData::MarkSent(std::uint64_t changes, std::optional<std::int64_t> serverTime) {
    const std::int64_t now = MachineTime();
    // A server that names no time: its clock as this game last heard it, or as the copy last read places it, this
    // machine's clock measuring only the time since.
    if (serverTime) {
        _sync.ServerTime = *serverTime;
    } else if (TrustedTime::Trusted()) {
        _sync.ServerTime = TrustedTime::Timestamp();
    } else if (_sync.ServerTime != 0) {
        // From ServerTime 1000 at SyncedAt 5000, a call at 5060 gives 1060. This has to read
        // SyncedAt before the line below replaces it.
        _sync.ServerTime += now - _sync.SyncedAt;
    }
    _sync.SyncedAt = now;
    _sync.SentChanges = changes;
    _sync.IsKnown = true;
}

Json BaseServerData::SyncJson() const {
    return Json::MakeObject({{"Changes", static_cast<std::int64_t>(_sync.Changes)},
                             {"SentChanges", static_cast<std::int64_t>(_sync.SentChanges)},
                             {"ServerTime", _sync.ServerTime},
                             {"SyncedAt", _sync.SyncedAt},
                             {"ChangedAt", _sync.ChangedAt}});
}

void BaseServerData::ReadSync(const Json* sync) {
    if (!sync || !sync->IsObject()) {
        // Text written for the backend carries no such member, so a record read from it has no
        // sync state and IsKnown says so.
        _sync = {};
        _sync.IsKnown = false;
        return;
    }
    const auto number = [sync](std::string_view name) -> std::int64_t {
        const Json* value = sync->Find(name);
        return value && value->IsInteger() ? value->AsInt64() : 0;
    };
    _sync.Changes = static_cast<std::uint64_t>(number("Changes"));
    _sync.SentChanges = static_cast<std::uint64_t>(number("SentChanges"));
    _sync.ServerTime = number("ServerTime");
    _sync.SyncedAt = number("SyncedAt");
    _sync.ChangedAt = number("ChangedAt");
    _sync.IsKnown = true;
}

std::string BaseServerData::ToJsonText(bool isForBackend) {
    Json json = Json::MakeObject();
    for (const Member& member : _members) {
        if (member.Value) {
            json.Set(member.Name, member.Value->ToJson());
            continue;
        }
        Json entries = Json::MakeObject();
        for (IBaseSyncedValue* entry : member.Map->Entries()) {
            entries.Set(entry->Key(), entry->ToJson());
        }
        json.Set(member.Name, std::move(entries));
    }
    for (const JsonMember& unknown : _unknownMembers) {
        json.Set(unknown.Key, unknown.Value);
    }
    json.Set("Version", _version ? Json(*_version) : Json(nullptr));
    json.Set("LastUpdateTime", LastUpdateTime);
    if (!isForBackend) {
        // This state relates this machine's copy to the server's, so it stays in the local text.
        json.Set(SyncMember, SyncJson());
    }
    return json.Dump();
}

Ref<BaseServerData> BaseServerData::FromJsonText(const ServerDataType& type, std::string_view text) {
    Ref<BaseServerData> record = type.Create();
    record->ReadJson(text);
    return record;
}

/// Each key of the object becomes an entry of the map, synced from then on.
void BaseServerData::ReadMap(ISyncedMap& map, const Json& object) {
    if (!object.IsObject()) {
        object.ThrowMismatch("an object");
    }
    for (const JsonMember& entry : object.Members()) {
        map.GetOrCreate(entry.Key).FromJson(entry.Value);
    }
    for (IBaseSyncedValue* entry : map.Entries()) {
        // Entries from an earlier read are registered already; AddSyncedValue would log a warning
        // and refuse them.
        ForceAddSyncedValue(*entry);
    }
}

bool BaseServerData::IsDeclared(std::string_view name) const {
    // The names that ToJsonText adds by itself count as declared too, or ReadJson would also keep
    // them as unknown members.
    return name == "Version" || name == "LastUpdateTime" || name == SyncMember ||
           std::ranges::find(_members, name, &Member::Name) != _members.end();
}

void BaseServerData::ReadJson(std::string_view text) {
    const Json json = Json::Parse(text);
    if (!json.IsObject()) {
        json.ThrowMismatch("an object");
    }
    _unknownMembers.clear();
    for (const JsonMember& member : json.Members()) {
        if (!IsDeclared(member.Key)) {
            _unknownMembers.push_back(member);
        }
    }
    for (const Member& member : _members) {
        const Json* value = json.Find(member.Name);
        // A member absent from the text keeps its present value.
        if (!value) {
            continue;
        }
        if (member.Value) {
            member.Value->FromJson(*value);
        } else {
            ReadMap(*member.Map, *value);
        }
    }
    if (const Json* lastUpdate = json.Find("LastUpdateTime"); lastUpdate && !lastUpdate->IsNull()) {
        LastUpdateTime = lastUpdate->AsInt64();
    }
    ReadSync(json.Find(SyncMember));
    if (const Json* version = json.Find("Version")) {
        // SetVersion also writes to preferences, so reading a text that has a version replaces the
        // stored one.
        SetVersion(version->IsNull() ? std::optional<std::string>() : version->AsString());
    }
}

} // namespace Corvel
