#pragma once

#include "cloudsave/data/SyncedValues.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

class BaseServerData;

/// Which record a text belongs to, and how to make a fresh one of it.
struct ServerDataType {
    std::string_view Name;
    std::string_view Namespace;
    Ref<BaseServerData> (*Create)() = nullptr;

    bool operator==(const ServerDataType& other) const { return Name == other.Name; }
};

/// A map member of a record: synced values whose keys are found at run time.
class ISyncedMap {
public:
    virtual ~ISyncedMap() = default;
    virtual std::vector<IBaseSyncedValue*> Entries() const = 0;
    virtual IBaseSyncedValue& GetOrCreate(const std::string& key) = 0;
};

template <class V>
class SyncedMap final : public ISyncedMap {
public:
    std::vector<IBaseSyncedValue*> Entries() const override {
        std::vector<IBaseSyncedValue*> entries;
        entries.reserve(_values.size());
        for (const auto& [key, value] : _values) {
            entries.push_back(value.get());
        }
        return entries;
    }
    IBaseSyncedValue& GetOrCreate(const std::string& key) override { return Add(key); }

    /// Null when there is no entry.
    V* Find(std::string_view key) const {
        const auto found = _values.find(key);
        return found == _values.end() ? nullptr : found->second.get();
    }
    V& Add(const std::string& key) {
        auto& slot = _values[key];
        if (!slot) {
            slot = std::make_unique<V>(key);
        }
        return *slot;
    }
    const std::map<std::string, std::unique_ptr<V>, std::less<>>& Values() const { return _values; }
    std::size_t Size() const { return _values.size(); }

private:
    std::map<std::string, std::unique_ptr<V>, std::less<>> _values;
};

/// One record of the cloud save: a group of the key/value store's keys that travels as one JSON text, to its local file
/// and to its backend object. The store stays the truth: the values are read from it whenever the text is made.
class BaseServerData : public Object {
public:
    static constexpr std::string_view Prefix = "Corvel_BaseServerData_";
    /// The member of this device's own file that says how its copy stands to the backend's.
    static constexpr std::string_view SyncMember = "Sync";

    /// Raised by `Save`.
    Event<Ref<BaseServerData>> OnSave;

    virtual ServerDataType GetType() const = 0;
    std::string_view ClassName() const { return GetType().Name; }
    /// The preference key of the backend version.
    std::string VersionKey() const;

    virtual void MergeWith(const BaseServerData* other, bool isMergeAccounts) = 0;
    virtual void OnLoaded();
    virtual void AfterMerge();
    virtual void SetVersionFromPrefs();
    virtual bool HasLocalProgressForUpload() const;
    virtual void InitFromDefaults() {}
    virtual bool HandleKeySaved(const std::string& key);

    const std::optional<std::string>& Version() const { return _version; }
    /// Also stores it under the version key.
    void SetVersion(std::optional<std::string> version);
    std::int64_t LastUpdateTime = 0;
    bool NeedsServerSave = false;
    /// Grows with each save: a write's answer leaves the record pending if it changed again while the write was on
    /// its way.
    std::uint64_t SaveCount() const { return _saveCount; }
    /// Grows with each save, across starts: kept in this device's file.
    std::uint64_t Changes() const { return _sync.Changes; }
    /// Some save made here is not in the backend's copy of the record's version.
    bool HasUnsentChanges() const { return _sync.Changes != _sync.SentChanges; }
    bool AllowUnversionedCloudOverwrite() const { return _allowUnversionedCloudOverwrite; }
    bool IsMissingLocalFallback() const { return _isMissingLocalFallback; }

    void Save();
    void AddSyncedValue(IBaseSyncedValue& value);
    void ForceAddSyncedValue(IBaseSyncedValue& value);
    bool HasSyncedValue(std::string_view key) const { return _syncedValues.contains(key); }
    /// Writes the record's values into the store: all of them, or only those that it lacks.
    virtual void SaveSyncedValuesToLocalStorage(bool onlyMissingKeys);
    void SaveVersionToPrefs();
    void InitFromMissingLocalRaw();
    void ClearSavedState();
    void CleanSubscriptions();
    void AllowNextUnversionedCloudOverwrite() { _allowUnversionedCloudOverwrite = true; }
    void ClearUnversionedCloudOverwrite() { _allowUnversionedCloudOverwrite = false; }

    /// The record's text; every value is read from the store first. The backend's copy leaves out what this device
    /// keeps of how its copy stands to the backend's.
    std::string ToJsonText(bool isForBackend = false);
    /// A fresh record of the type read from `text`; throws `JsonError` on any token it cannot take.
    static Ref<BaseServerData> FromJsonText(const ServerDataType& type, std::string_view text);
    /// The members of the text that this build does not know, as a newer one wrote them: kept as they are and written
    /// again, so that the newer game finds them wherever this one saved the record.
    const std::vector<JsonMember>& UnknownMembers() const { return _unknownMembers; }

    /// Merges the backend's copy, written at the server's `serverTime`, into this record. Which of the two is newer is
    /// told by the server: a record that holds nothing unsent since its version is older than any other version of it;
    /// one that does is placed on the server's clock by how long after its version it changed, on this machine's. The
    /// times of the two copies are compared only where neither tells: across two accounts, a record of no version, a
    /// file from a build that kept no such account.
    void MergeBackendCopy(const BaseServerData& copy, std::optional<std::int64_t> serverTime, bool isMergeAccounts);
    /// The record has taken the version of the backend's copy written at the server's `serverTime`, when it is known;
    /// `isHeldWhole` when that copy holds the record as it stands.
    void TookBackendVersion(std::optional<std::int64_t> serverTime, bool isHeldWhole);
    /// A write's answer: the backend holds the record as it was after `changes` saves, written at the server's
    /// `serverTime` when it says.
    void MarkSent(std::uint64_t changes, std::optional<std::int64_t> serverTime);
    /// Whether the backend's copy, written at `serverTime`, is newer than this record; nothing when only the copies'
    /// own times can tell.
    std::optional<bool> IsBackendCopyNewer(std::optional<std::int64_t> serverTime, bool isMergeAccounts) const;

protected:
    /// Declares a member of the JSON form, in the order it is written.
    void DeclareMember(std::string_view name, IBaseSyncedValue& value);
    void DeclareMapMember(std::string_view name, ISyncedMap& map);
    /// Declares and registers.
    void Bind(std::string_view name, IBaseSyncedValue& value) {
        DeclareMember(name, value);
        AddSyncedValue(value);
    }
    /// True when the other copy's change is newer than ours: as the server orders them during a merge of the backend's
    /// copy, and by the copies' times otherwise.
    bool IsOlderThan(const BaseServerData& other) const {
        return _isOtherNewer ? *_isOtherNewer : LastUpdateTime < other.LastUpdateTime;
    }

private:
    struct Member {
        std::string Name;
        IBaseSyncedValue* Value = nullptr;
        ISyncedMap* Map = nullptr;
    };

    void OnKeySaved(const std::string& key);
    /// Throws; leaves the version alone until every member has been read.
    void ReadJson(std::string_view text);
    void ReadMap(ISyncedMap& map, const Json& object);
    bool IsDeclared(std::string_view name) const;
    /// Takes the copy's unknown members that this record lacks, and the others too where the copy is the newer.
    void MergeUnknownMembers(const BaseServerData& copy);

    /// How this device's copy stands to the backend's, in this device's file only.
    struct SyncState {
        std::uint64_t Changes = 0;
        /// Of the changes, those that the backend's copy at the version holds.
        std::uint64_t SentChanges = 0;
        /// The server's time of the write of that copy, in Unix seconds; 0 when it is not known.
        std::int64_t ServerTime = 0;
        /// This machine's clock when that copy was written or read, and at the latest change.
        std::int64_t SyncedAt = 0;
        std::int64_t ChangedAt = 0;
        /// False for a file of a build that did not keep it.
        bool IsKnown = true;
    };

    static std::int64_t MachineTime();
    Json SyncJson() const;
    void ReadSync(const Json* sync);

    std::optional<std::string> _version;
    SyncState _sync;
    std::optional<bool> _isOtherNewer;
    std::map<std::string, IBaseSyncedValue*, std::less<>> _syncedValues;
    std::vector<Member> _members;
    std::vector<JsonMember> _unknownMembers;
    bool _allowUnversionedCloudOverwrite = false;
    bool _isMissingLocalFallback = false;
    bool _isSubscribed = false;
    std::uint64_t _saveCount = 0;
};

/// Gives a record its type and its factory.
template <class Derived>
class ServerData : public BaseServerData {
public:
    static ServerDataType Type() {
        return {Derived::Name, Derived::Namespace, []() -> Ref<BaseServerData> { return MakeRef<Derived>(); }};
    }
    ServerDataType GetType() const override { return Type(); }
};

} // namespace Corvel
