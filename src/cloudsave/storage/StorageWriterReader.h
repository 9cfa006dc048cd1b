#pragma once

#include "cloudsave/BaseServerData.h"
#include "cloudsave/storage/NakamaStorage.h"

#include <functional>
#include <string_view>
#include <vector>

namespace Corvel {

using ServerDataList = std::vector<Ref<BaseServerData>>;

/// What a load does with a record once it has read the backend's copy. `UploadUnsent`: the backend holds the copy that
/// this device last sent, and the record has changed since without the change reaching the backend.
enum class CloudMergeAction { NoChange = 0, SaveLocalOnly = 1, UploadMerged = 2, UploadUnsent = 3 };

/// Writes records to their files and to the backend with version conditions; a failed condition is read, merged and
/// written again.
class NakamaStorageWriter final : public Object {
public:
    explicit NakamaStorageWriter(Ref<NakamaStorage> storage) : _storage(std::move(storage)) {}

    bool CanWriteToCloud() const;
    /// A backend write of this writer is on its way, or the read and merge of one that lost the race.
    bool IsWriting() const { return _savingToCloud; }
    void WriteToLocal(const ServerDataList& records);
    static std::string ResolveCloudWriteVersion(const BaseServerData& record);
    void WriteToCloud(const ServerDataList& records, std::function<void()> finishCallback);

private:
    void OnDatasWrittenToCloud(const std::vector<Backend::CorvelStorageObjectAck>& acks);
    void OnVersionMismatch();
    void EndWriting();

    Ref<NakamaStorage> _storage;
    std::function<void()> _completion;
    ServerDataList _writingDatas;
    /// Each record's save count as the write began.
    std::vector<std::uint64_t> _writingSaveCounts;
    /// And its changes, which the backend holds once it has answered.
    std::vector<std::uint64_t> _writingChanges;
    bool _savingToCloud = false;
};

/// Fills records from their files, then merges the backend's copies into them.
class NakamaStorageReader final : public Object {
public:
    using Completion = std::function<void(bool cloudReadSucceeded)>;

    explicit NakamaStorageReader(Ref<NakamaStorage> storage) : _storage(std::move(storage)) {}

    bool CanReadFromCloud() const;
    /// Each position ends holding the record read from its file, or the registered one rebuilt from the store.
    void ReadFromLocal(ServerDataList& records);
    /// In place: replaces `record` by the one read, and answers whether the text was read.
    static bool CreateFromRawData(Ref<BaseServerData>& record, const std::optional<std::string>& rawData);
    static Ref<BaseServerData> CreateFromRawData(const ServerDataType& type, const std::optional<std::string>& rawData);
    void ReadFromCloud(const ServerDataList& records, Completion onComplete, bool isMerge);
    static CloudMergeAction ApplyCloudObjectToLocal(BaseServerData& record, const std::string& cloudRawData,
                                                    const std::string& cloudVersion,
                                                    std::optional<std::int64_t> cloudUpdateTime, bool isMergeAccounts);

private:
    void OnDatasReadFromCloud(const std::vector<Backend::CorvelStorageObject>& objects);
    void OnReadFromCloudFailed() { EndReading(false); }
    void EndReading(bool cloudReadSucceeded);

    Ref<NakamaStorage> _storage;
    ServerDataList _loadingDatas;
    Completion _completion;
    bool _readingFromCloud = false;
    bool _isMergeAccounts = false;
};

/// The save pipeline: records wait here until the backend has acknowledged them.
class DataWriter final : public Object {
public:
    explicit DataWriter(Ref<NakamaStorage> storage);

    bool HasCloudPendingSaveDatas() const { return !_cloudPending.empty(); }
    /// A backend write is on the wire, or follows one that is. A write that waits for the session to come back is not.
    bool IsSendingToCloud() const { return _writer->IsWriting() || !_hardSaveAfterWrite.empty(); }
    void Save(const ServerDataList& records);
    /// While a write is on its way, the backend write follows it.
    void HardSave(const ServerDataList& records, bool allowUnversionedCloudOverwrite);
    void RemoveCloudPendingToSaveDatas();
    void Dispose() {
        _cloudPending.clear();
        _hardSaveAfterWrite.clear();
    }

private:
    void AddPending(const ServerDataList& records);
    void AfterWrite();

    Ref<NakamaStorageWriter> _writer;
    /// The records saved since their last write. One that a write has carried since it was saved (a merge's own
    /// write-back) is not sent again.
    ServerDataList _cloudPending;
    /// The records of a hard save that came while a write was on its way.
    ServerDataList _hardSaveAfterWrite;
    bool _isHardSaving = false;
};

/// The load pipeline.
class DataReader final : public Object {
public:
    explicit DataReader(Ref<NakamaStorage> storage);

    void Load(ServerDataList& records, NakamaStorageReader::Completion onComplete);
    void HardLoad(ServerDataList& records, NakamaStorageReader::Completion onComplete);
    NakamaStorageReader& Reader() const { return *_reader; }

private:
    Ref<NakamaStorageReader> _reader;
};

} // namespace Corvel
