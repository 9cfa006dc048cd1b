/*
 * Moves records between memory, their files and the backend, and settles conflicts by version. A
 * save writes the files first, then sends the pending records if it may; a record stays pending
 * while its NeedsServerSave is set. When a version condition fails, the writer starts a reader,
 * which merges the backend's copies and sends the results through a new writer. A load runs the
 * other way: files first, then the backend's copies. A writer or reader that is busy turns another
 * cloud call away by running its callback at once. Since storage can answer inside the call, state
 * is set before calling it and cleared before a completion runs.
 */
#include "cloudsave/storage/StorageWriterReader.h"

#include "core/logging/VandorLogger.h"
#include "core/time/TrustedTime.h"
#include "engine/data/Json.h"
#include "engine/data/Strings.h"

#include <fmt/format.h>

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <utility>

namespace Corvel {
namespace {

// The class name identifies a record everywhere here: in these lists, as its file name and as its
// backend key. If a list held a name twice, the first would be taken.
ServerDataList::const_iterator FindByName(const ServerDataList& records, std::string_view name) {
    return std::ranges::find_if(records,
                                [name](const Ref<BaseServerData>& record) { return record->ClassName() == name; });
}

void LogUnexpected(const std::string& message, LogCategory category) {
    // The exception is only built to be logged, not thrown, so the loop that met the odd key goes
    // on with the next one.
    VandorLogger::LogException(std::runtime_error(message), category);
}

/// Whether the record's values differ from those of the backend's copy at the record's own version: a change saved
/// here that never went up, as when the game quit within the write throttle or was killed before its write ended.
bool HoldsUnsentChanges(BaseServerData& record, const std::string& cloudRawData) {
    std::optional<Json> ours = Json::TryParse(record.ToJsonText(/*isForBackend=*/true));
    std::optional<Json> theirs = Json::TryParse(cloudRawData);
    // Text that does not parse to an object on both sides counts as no unsent change, so nothing
    // is uploaded on the strength of it.
    if (!ours || !theirs || !ours->IsObject() || !theirs->IsObject()) {
        return false;
    }
    // These members differ even when the values are the same. WriteToCloud makes the text before
    // it sets LastUpdateTime, and the version comes only with the answer: a copy sent with time
    // 100 may belong to a record that now says 160. Comparing them would make sent records look
    // changed.
    for (Json* copy : {&*ours, &*theirs}) {
        copy->Remove("Version");
        copy->Remove("LastUpdateTime");
        copy->Remove(BaseServerData::SyncMember);
    }
    return *ours != *theirs;
}

} // namespace

bool NakamaStorageWriter::CanWriteToCloud() const {
    // Readiness is asked as well, because the storage's own test covers only network, sign-in and
    // throttle, and a write sent while it is not ready would be queued.
    return _storage->IsReady() && _storage->CanWriteToCloud(false);
}

void NakamaStorageWriter::WriteToLocal(const ServerDataList& records) {
    for (const Ref<BaseServerData>& record : records) {
        _storage->WriteToLocal(std::string(record->ClassName()), record->ToJsonText());
    }
}

std::string NakamaStorageWriter::ResolveCloudWriteVersion(const BaseServerData& record) {
    // A record known at "v7" is sent with "v7", and the write holds only if the backend is still
    // there. Without a version, "*" makes the write fail if an object already exists, which leads
    // to a merge; only a record with the explicit permission goes without a condition.
    if (record.Version() && !record.Version()->empty()) {
        return *record.Version();
    }
    return record.AllowUnversionedCloudOverwrite() ? std::string() : std::string("*");
}

void NakamaStorageWriter::WriteToCloud(const ServerDataList& records, std::function<void()> finishCallback) {
    // The callback runs although nothing was sent, so it does not prove a write. Callers look at
    // each record's NeedsServerSave instead.
    if (_savingToCloud) {
        if (finishCallback) {
            finishCallback();
        }
        return;
    }
    _writingDatas = records;
    _writingSaveCounts.clear();
    _writingChanges.clear();
    // The lists hold references, so a record can change while its write is on the way. Both
    // counters are kept at the same index as the record, to compare when the answer comes.
    for (const Ref<BaseServerData>& record : _writingDatas) {
        _writingSaveCounts.push_back(record->SaveCount());
        _writingChanges.push_back(record->Changes());
    }
    _completion = std::move(finishCallback);
    std::vector<StorableObject> objects;
    for (const Ref<BaseServerData>& record : _writingDatas) {
        // One record that cannot be turned into text does not hold back the others. It gets no
        // acknowledgement, so it still needs a server save.
        try {
            objects.push_back({std::string(record->ClassName()), record->ToJsonText(/*isForBackend=*/true),
                               ResolveCloudWriteVersion(*record)});
            record->LastUpdateTime = TrustedTime::Timestamp();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "Could not write %s for the backend: %s\n", std::string(record->ClassName()).c_str(),
                         error.what());
        }
    }
    // Set before the call: an answer that came inside it would clear the flag, and setting it
    // afterwards would leave the writer busy for good. A write that only goes to the queue does
    // not count as being sent.
    _savingToCloud = _storage->IsReady();
    // The storage may queue the write until the session is back: the writer is held weakly meanwhile.
    const Handle<NakamaStorageWriter> self = *this;
    _storage->WriteToCloud(
        std::move(objects),
        [self](std::vector<Backend::CorvelStorageObjectAck> acks) {
            if (self) {
                self->OnDatasWrittenToCloud(acks);
            }
        },
        [self] {
            if (self) {
                self->OnVersionMismatch();
            }
        },
        [self] {
            if (self) {
                self->EndWriting();
            }
        });
}

void NakamaStorageWriter::OnDatasWrittenToCloud(const std::vector<Backend::CorvelStorageObjectAck>& acks) {
    _savingToCloud = false;
    for (const Backend::CorvelStorageObjectAck& ack : acks) {
        const auto found = FindByName(_writingDatas, ack.Key);
        if (found == _writingDatas.end()) {
            LogUnexpected(
                fmt::format("[DataSaving:UnexpectedCloudWriteAck] Ack key {} did not match pending data.", ack.Key),
                LogCategory::DataSaving);
            continue;
        }
        // With a save count of 4 at the start and 5 now, the record was saved during the write: it
        // gets the new version, but NeedsServerSave stays set and the later change is still sent.
        // With 4 both times the flag is cleared.
        const auto index = found - _writingDatas.begin();
        (*found)->SetVersion(ack.Version);
        (*found)->MarkSent(_writingChanges[index],
                           ack.UpdateTimeUtc ? std::optional(ack.UpdateTimeUtc->ToUnixSeconds()) : std::nullopt);
        // A change made while the write was on its way has yet to go.
        if ((*found)->SaveCount() == _writingSaveCounts[index]) {
            (*found)->NeedsServerSave = false;
        }
        (*found)->ClearUnversionedCloudOverwrite();
    }
    // The acknowledgements changed the records, so their files are written again. This must come
    // before EndWriting, which empties the list.
    WriteToLocal(_writingDatas);
    EndWriting();
}

void NakamaStorageWriter::OnVersionMismatch() {
    // Still writing until the merge has gone up: a hard save meanwhile follows it, with the versions that it brings,
    // where one sent now would carry the versions that just lost and lose again.
    const auto reader = MakeRef<NakamaStorageReader>(_storage);
    // The reader's completion holds both the writer and the reader until EndReading moves it out,
    // so neither goes away during the merge. Its result is ignored: after a failed read the
    // records still need a server save and stay pending.
    const Ref<NakamaStorageWriter> self = *this;
    reader->ReadFromCloud(_writingDatas, [self, reader](bool) { self->EndWriting(); }, /*isMerge=*/false);
}

void NakamaStorageWriter::EndWriting() {
    _savingToCloud = false;
    _writingDatas.clear();
    _writingSaveCounts.clear();
    _writingChanges.clear();
    // Everything is cleared and the callback moved out before it runs, because it may start the
    // next write on this same writer. Clearing afterwards would wipe the lists of that new write.
    const std::function<void()> completion = std::move(_completion);
    _completion = nullptr;
    if (completion) {
        completion();
    }
}

bool NakamaStorageReader::CanReadFromCloud() const {
    // Covers throttle and network but not readiness; a read tried while the storage is not ready
    // ends through its error callback.
    return !_readingFromCloud && _storage->CanReadFromCloud(false);
}

void NakamaStorageReader::ReadFromLocal(ServerDataList& records) {
    for (Ref<BaseServerData>& record : records) {
        const std::optional<std::string> text = _storage->ReadFromLocal(std::string(record->ClassName()));
        // Only values that came from a readable file are offered to the store, and only for keys
        // it lacks. A record that was just rebuilt has nothing to add.
        if (CreateFromRawData(record, text)) {
            record->SaveSyncedValuesToLocalStorage(/*onlyMissingKeys=*/true);
        }
    }
}

bool NakamaStorageReader::CreateFromRawData(Ref<BaseServerData>& record, const std::optional<std::string>& rawData) {
    // No file, an empty file, text that could not be decoded and a JSON null are all treated
    // alike: the record already in place is filled by its own fallback.
    if (!rawData || rawData->empty() || Strings::Trim(*rawData) == "null") {
        record->InitFromMissingLocalRaw();
        return false;
    }
    try {
        // Read into a new object, which replaces the old one only when both steps have worked. If
        // either throws, `record` still points to the registered object for the fallback below.
        Ref<BaseServerData> read = BaseServerData::FromJsonText(record->GetType(), *rawData);
        read->SetVersionFromPrefs();
        record = std::move(read);
        return true;
    } catch (const std::exception& error) {
        const ServerDataType type = record->GetType();
        VandorLogger::LogError(
            fmt::format("Data {}.{} json {} parse error\n {}", type.Namespace, type.Name, *rawData, error.what()),
            LogCategory::Nakama);
        record->InitFromMissingLocalRaw();
        return false;
    }
}

Ref<BaseServerData> NakamaStorageReader::CreateFromRawData(const ServerDataType& type,
                                                           const std::optional<std::string>& rawData) {
    // Starts from a fresh record of the type, so text that cannot be parsed gives a record in its
    // fallback state rather than an exception.
    Ref<BaseServerData> record = type.Create();
    CreateFromRawData(record, rawData);
    return record;
}

void NakamaStorageReader::ReadFromCloud(const ServerDataList& records, Completion onComplete, bool isMerge) {
    if (_readingFromCloud) {
        if (onComplete) {
            onComplete(false);
        }
        return;
    }
    // All of this is set before the storage is called, since a storage that is not ready, a
    // missing user id or an empty key list makes it fail inside the call, and EndReading then
    // needs the completion.
    _isMergeAccounts = isMerge;
    _readingFromCloud = true;
    _loadingDatas = records;
    _completion = std::move(onComplete);
    std::vector<std::string> keys;
    keys.reserve(records.size());
    for (const Ref<BaseServerData>& record : records) {
        keys.emplace_back(record->ClassName());
    }
    // A strong reference, so the reader lives until the storage has answered even if its creator
    // has let go of it.
    const Ref<NakamaStorageReader> self = *this;
    _storage->ReadFromCloud(
        std::move(keys),
        [self](std::vector<Backend::CorvelStorageObject> objects) { self->OnDatasReadFromCloud(objects); },
        [self] { self->OnReadFromCloudFailed(); });
}

CloudMergeAction NakamaStorageReader::ApplyCloudObjectToLocal(BaseServerData& record, const std::string& cloudRawData,
                                                              const std::string& cloudVersion,
                                                              std::optional<std::int64_t> cloudUpdateTime,
                                                              bool isMergeAccounts) {
    // An absent version equals an absent one; the backend always names one.
    if (record.Version().value_or("") == cloudVersion) {
        const bool isUnsent = HoldsUnsentChanges(record, cloudRawData);
        record.TookBackendVersion(cloudUpdateTime, /*isHeldWhole=*/!isUnsent);
        return isUnsent ? CloudMergeAction::UploadUnsent : CloudMergeAction::NoChange;
    }
    const Ref<BaseServerData> copy = CreateFromRawData(record.GetType(), cloudRawData);
    if (cloudUpdateTime) {
        copy->LastUpdateTime = *cloudUpdateTime;
    }
    CloudMergeAction action = CloudMergeAction::UploadMerged;
    // Decided before the merge, while the record still shows only what this device had. A record
    // rebuilt without a file and without progress of its own has nothing to give the backend, so
    // the result is only saved locally.
    if (record.IsMissingLocalFallback() && !record.NeedsServerSave) {
        action = record.HasLocalProgressForUpload() ? CloudMergeAction::UploadMerged : CloudMergeAction::SaveLocalOnly;
    }
    // Ordered by the server's versions and clock: this machine's clock may run ahead of it by a day.
    record.MergeBackendCopy(*copy, cloudUpdateTime, isMergeAccounts);
    // The record takes the backend's version after the merge, so the upload that follows carries
    // the condition that now holds.
    record.SetVersion(cloudVersion);
    record.TookBackendVersion(cloudUpdateTime, /*isHeldWhole=*/action == CloudMergeAction::SaveLocalOnly);
    return action;
}

// Sorts each returned object by the action its merge calls for. A registered record for which the
// backend returned no object is not touched or uploaded here.
void NakamaStorageReader::OnDatasReadFromCloud(const std::vector<Backend::CorvelStorageObject>& objects) {
    ServerDataList merged;
    ServerDataList localOnly;
    ServerDataList upload;
    for (const Backend::CorvelStorageObject& object : objects) {
        const auto found = FindByName(_loadingDatas, object.Key);
        if (found == _loadingDatas.end()) {
            LogUnexpected(fmt::format("[DataSaving:UnexpectedCloudReadObject] Cloud key {} is not registered locally.",
                                      object.Key),
                          LogCategory::Nakama);
            continue;
        }
        std::optional<std::int64_t> updateTime;
        if (object.UpdateTimeUtc) {
            updateTime = object.UpdateTimeUtc->ToUnixSeconds();
        }
        const CloudMergeAction action =
            ApplyCloudObjectToLocal(**found, object.Value, object.Version, updateTime, _isMergeAccounts);
        if (action == CloudMergeAction::NoChange) {
            continue;
        }
        if (action == CloudMergeAction::UploadUnsent) {
            // Nothing to merge: the backend's copy is the one that this record grew from.
            upload.push_back(*found);
            continue;
        }
        merged.push_back(*found);
        (action == CloudMergeAction::SaveLocalOnly ? localOnly : upload).push_back(*found);
    }
    // A second pass, so that when the first AfterMerge runs, every merged record already has its
    // new values.
    for (const Ref<BaseServerData>& record : merged) {
        record->AfterMerge();
    }
    // A new writer is needed: after a version mismatch the writer that began this read still
    // counts as writing and would turn the upload away.
    const auto writer = MakeRef<NakamaStorageWriter>(_storage);
    if (!localOnly.empty()) {
        writer->WriteToLocal(localOnly);
    }
    // Without an upload the read ends now. Otherwise it ends when the write does, and still
    // reports success if that write fails, since the answer is about the read.
    if (upload.empty()) {
        EndReading(true);
        return;
    }
    const Ref<NakamaStorageReader> self = *this;
    // The callback holds its own writer, which keeps it alive although the storage knows it only
    // by a weak handle; EndWriting breaks the circle.
    writer->WriteToCloud(upload, [self, writer] { self->EndReading(true); });
}

void NakamaStorageReader::EndReading(bool cloudReadSucceeded) {
    _readingFromCloud = false;
    _isMergeAccounts = false;
    _loadingDatas.clear();
    // The reader is free again before the completion runs, so that the completion can start
    // another read on it.
    const Completion completion = std::move(_completion);
    _completion = nullptr;
    if (completion) {
        completion(cloudReadSucceeded);
    }
}

DataWriter::DataWriter(Ref<NakamaStorage> storage) : _writer(MakeRef<NakamaStorageWriter>(std::move(storage))) {}

void DataWriter::AddPending(const ServerDataList& records) {
    for (const Ref<BaseServerData>& record : records) {
        // Compared by class name, so a record saved several times between two writes waits only
        // once. The text is made when the write starts, so it carries the latest values.
        if (record->NeedsServerSave && FindByName(_cloudPending, record->ClassName()) == _cloudPending.end()) {
            _cloudPending.push_back(record);
        }
    }
}

void DataWriter::Save(const ServerDataList& records) {
    AddPending(records);
    _writer->WriteToLocal(records);
    // The files are written on each save, the backend only when the throttle allows. Until then
    // the records stay in `_cloudPending` and go with a later save.
    if (_cloudPending.empty() || !_writer->CanWriteToCloud()) {
        return;
    }
    // A strong reference will do here, unlike in HardSave: CanWriteToCloud has just confirmed that
    // the storage is ready, so this write does not wait in its queue.
    const Ref<DataWriter> self = *this;
    _writer->WriteToCloud(_cloudPending, [self] { self->AfterWrite(); });
}

void DataWriter::HardSave(const ServerDataList& records, bool allowUnversionedCloudOverwrite) {
    AddPending(records);
    if (allowUnversionedCloudOverwrite) {
        // Applies to all pending records, including those left from earlier saves.
        for (const Ref<BaseServerData>& record : _cloudPending) {
            record->AllowNextUnversionedCloudOverwrite();
        }
    }
    _writer->WriteToLocal(records);
    if (_isHardSaving) {
        return;
    }
    if (_writer->IsWriting()) {
        // The write on its way carries the records as they were when it began, and its answer takes them off the
        // pending list: this one follows it, so that a change made since goes too, as the quit's last save must.
        for (const Ref<BaseServerData>& record : records) {
            if (FindByName(_hardSaveAfterWrite, record->ClassName()) == _hardSaveAfterWrite.end()) {
                _hardSaveAfterWrite.push_back(record);
            }
        }
        return;
    }
    if (_cloudPending.empty()) {
        return;
    }
    _isHardSaving = true;
    // A write may wait in the storage's queue for as long as the session is away: it must not keep its writer alive.
    const Handle<DataWriter> self = *this;
    _writer->WriteToCloud(_cloudPending, [self] {
        if (!self) {
            return;
        }
        self->_isHardSaving = false;
        self->AfterWrite();
    });
}

void DataWriter::AfterWrite() {
    RemoveCloudPendingToSaveDatas();
    // This also runs when the writer turned a save away because it was busy; the second test then
    // leaves the waiting records for the end of the real write.
    if (!_hardSaveAfterWrite.empty() && !_writer->IsWriting()) {
        // The list is emptied before the call, because HardSave may add to it again. The overwrite
        // permission need not be repeated: it was set on the records themselves.
        HardSave(std::exchange(_hardSaveAfterWrite, {}), /*allowUnversionedCloudOverwrite=*/false);
    }
}

void DataWriter::RemoveCloudPendingToSaveDatas() {
    // Goes by each record's flag, not by whether the write succeeded, so records that failed or
    // changed during the write stay for the next one.
    std::erase_if(_cloudPending, [](const Ref<BaseServerData>& record) { return !record->NeedsServerSave; });
}

DataReader::DataReader(Ref<NakamaStorage> storage) : _reader(MakeRef<NakamaStorageReader>(std::move(storage))) {}

void DataReader::Load(ServerDataList& records, NakamaStorageReader::Completion onComplete) {
    _reader->ReadFromLocal(records);
    // The records are already filled from their files here, so false means that the load ended
    // with local data only. `onComplete` is called without a test and must not be empty.
    if (!_reader->CanReadFromCloud()) {
        onComplete(false);
        return;
    }
    _reader->ReadFromCloud(records, std::move(onComplete), /*isMerge=*/false);
}

void DataReader::HardLoad(ServerDataList& records, NakamaStorageReader::Completion onComplete) {
    _reader->ReadFromLocal(records);
    // Goes to the backend without asking about throttle or network, and has the copies merged as
    // those of another account. If a read is already running, it answers false after the files
    // have been read.
    _reader->ReadFromCloud(records, std::move(onComplete), /*isMerge=*/true);
}

} // namespace Corvel
