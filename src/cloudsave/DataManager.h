#pragma once

#include "cloudsave/storage/StorageWriterReader.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvel {

/// The storage side that the data manager drives.
class IDataHandler {
public:
    using LoadCallback = std::function<void(bool cloudReadSucceeded)>;

    virtual ~IDataHandler() = default;
    virtual bool HasCloudPendingSaveDatas() const = 0;
    /// A backend write is on its way, and its answer is still to come.
    virtual bool IsSendingToCloud() const = 0;
    virtual void Load(ServerDataList& records, LoadCallback onComplete) = 0;
    virtual void HardLoad(ServerDataList& records, LoadCallback onComplete) = 0;
    virtual void Save(const ServerDataList& records) = 0;
    virtual void HardSave(const ServerDataList& records, bool allowUnversionedCloudOverwrite) = 0;
    virtual Ref<BaseServerData> CreateFromRawData(const ServerDataType& type, const std::string& rawData) = 0;
    virtual void OverrideLocalData(const std::vector<Backend::CorvelStorageObject>& objects) = 0;
    virtual void CleanLocalData() = 0;
};

/// Builds the storage with its writer and reader, over the game's backend storage service.
class NakamaDataHandler final : public Object, public IDataHandler {
public:
    explicit NakamaDataHandler(std::shared_ptr<ICloudSessionInfo> session);
    /// With the storage service given, for a test that brings its own.
    NakamaDataHandler(std::shared_ptr<ICloudSessionInfo> session,
                      std::shared_ptr<Backend::CorvelStorageService> storageService);

    bool HasCloudPendingSaveDatas() const override { return _writer->HasCloudPendingSaveDatas(); }
    bool IsSendingToCloud() const override { return _writer->IsSendingToCloud(); }
    void Load(ServerDataList& records, LoadCallback onComplete) override;
    void HardLoad(ServerDataList& records, LoadCallback onComplete) override;
    void Save(const ServerDataList& records) override { _writer->Save(records); }
    void HardSave(const ServerDataList& records, bool allowUnversionedCloudOverwrite) override {
        _writer->HardSave(records, allowUnversionedCloudOverwrite);
    }
    Ref<BaseServerData> CreateFromRawData(const ServerDataType& type, const std::string& rawData) override {
        return NakamaStorageReader::CreateFromRawData(type, rawData);
    }
    void OverrideLocalData(const std::vector<Backend::CorvelStorageObject>& objects) override;
    void CleanLocalData() override;
    void Dispose() { _writer->Dispose(); }

    NakamaStorage& Storage() const { return *_storage; }

private:
    Ref<NakamaStorage> _storage;
    Ref<DataWriter> _writer;
    Ref<DataReader> _reader;
};

/// The registry of the cloud-save records, and the one way to load, save, replace and forget them.
class DataManager final : public Object {
public:
    using Callback = std::function<void()>;

    static const std::vector<std::string_view> DynamicProgressKeyPrefixes;

    explicit DataManager(std::shared_ptr<IDataHandler> dataHandler) : _dataHandler(std::move(dataHandler)) {}

    const ServerDataList& DataToLoad() const { return _dataToLoad; }
    bool IsInitialized() const { return _isInitialized; }

    void AddDataToSystem(const Ref<BaseServerData>& record, Callback onLoadCallback = {});
    void LoadAll(Callback finishCallback);
    void HardLoadAll(Callback finishCallback);
    void AddDataToSave(const Ref<BaseServerData>& record);
    void AddAllDataToSave();
    void SavePendingData();
    void HardSaveAllData(bool allowUnversionedCloudOverwrite);
    Ref<BaseServerData> CreateFromRawData(const ServerDataType& type, const std::string& rawData) {
        return _dataHandler->CreateFromRawData(type, rawData);
    }
    void OverrideStorageAndCleanSystem(const std::vector<Backend::CorvelStorageObject>& newStorage);
    void CleanSystem();
    /// The computer left the account: the records' backend versions and local copies were that account's. The store
    /// keeps every value, and the next account's first save makes copies of its own.
    void ForgetTheAccountsCopies();
    void Dispose() { CleanSystem(); }
    void Deinit();

    static void ScheduleMissingLocalRecoveryUpload(BaseServerData& record);
    static void ClearRegisteredKeysByDynamicPrefix();

    const ServerDataList& DataToSave() const { return _dataToSave; }
    const std::shared_ptr<IDataHandler>& Handler() const { return _dataHandler; }

private:
    void OnLoaded(bool cloudReadSucceeded);

    ServerDataList _dataToLoad;
    std::map<std::string, Ref<BaseServerData>, std::less<>> _dataByTypes;
    ServerDataList _dataToSave;
    std::shared_ptr<IDataHandler> _dataHandler;
    bool _isInitialized = false;
    /// By position in the list, since a load replaces the records.
    std::vector<Callback> _loadDataCallbacks;
    bool _isHardReading = false;
};

/// Creates the fourteen records and registers them.
class ServerDataManager final : public Object {
public:
    explicit ServerDataManager(Ref<DataManager> dataManager) : _dataManager(std::move(dataManager)) {}

    void Init();
    void Deinit();
    const ServerDataList& Records() const { return _records; }

    template <class T>
    Ref<T> AddData() {
        Ref<T> record = MakeRef<T>();
        _dataManager->AddDataToSystem(record);
        _records.push_back(record);
        return record;
    }

private:
    Ref<DataManager> _dataManager;
    ServerDataList _records;
};

} // namespace Corvel
