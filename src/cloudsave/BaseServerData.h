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
    bool AllowUnversionedCloudOverwrite() const { return _allowUnversionedCloudOverwrite; }
    bool IsMissingLocalFallback() const { return _isMissingLocalFallback; }

    void Save();
    void AddSyncedValue(IBaseSyncedValue& value);
    void ForceAddSyncedValue(IBaseSyncedValue& value);
    bool HasSyncedValue(std::string_view key) const { return _syncedValues.contains(key); }
    void SaveSyncedValuesToLocalStorage(bool onlyMissingKeys);
    void SaveVersionToPrefs();
    void InitFromMissingLocalRaw();
    void ClearSavedState();
    void CleanSubscriptions();
    void AllowNextUnversionedCloudOverwrite() { _allowUnversionedCloudOverwrite = true; }
    void ClearUnversionedCloudOverwrite() { _allowUnversionedCloudOverwrite = false; }

    /// The record's text; every value is read from the store first.
    std::string ToJsonText();
    /// A fresh record of the type read from `text`; throws `JsonError` on any token it cannot take.
    static Ref<BaseServerData> FromJsonText(const ServerDataType& type, std::string_view text);

protected:
    /// Declares a member of the JSON form, in the order it is written.
    void DeclareMember(std::string_view name, IBaseSyncedValue& value);
    void DeclareMapMember(std::string_view name, ISyncedMap& map);
    /// Declares and registers.
    void Bind(std::string_view name, IBaseSyncedValue& value) {
        DeclareMember(name, value);
        AddSyncedValue(value);
    }
    /// True when the other copy's change is newer than ours.
    bool IsOlderThan(const BaseServerData& other) const { return LastUpdateTime < other.LastUpdateTime; }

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

    std::optional<std::string> _version;
    std::map<std::string, IBaseSyncedValue*, std::less<>> _syncedValues;
    std::vector<Member> _members;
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
