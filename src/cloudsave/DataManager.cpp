/*
 * Keeps the list of cloud-save records and runs their loading, saving, replacement and removal
 * through a data handler, whose writer and reader share one storage. Records have to be registered
 * before the first load ends. A finished load indexes them by class name, listens to their save
 * events and runs the callbacks kept beside them by position. From then on a record's Save puts it
 * on a pending list, which the normal or the hard save hands to the writer as one batch.
 * CleanSystem undoes the index and the pending list but keeps the registration, while Deinit drops
 * that too.
 */
#include "cloudsave/DataManager.h"

#include "backend/services/CorvelNakamaPackage.h"
#include "backend/services/CorvelStorageService.h"
#include "cloudsave/data/ServerDatas.h"
#include "core/logging/VandorLogger.h"
#include "core/storage/VandorStorage.h"
#include "core/time/TrustedTime.h"
#include "skins/outfits/CharacterOutfitsServerData.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Corvel {
namespace {

// A missing service is logged and passed on as null, so the handler is still built.
std::shared_ptr<Backend::CorvelStorageService> FindStorageService() {
    auto service = Backend::CorvelNakamaPackage::TryGet<Backend::CorvelStorageService>();
    if (!service) {
        VandorLogger::LogError("[DataSaving] Failed to get Nakama storage service. Cloud saves will not run.",
                               LogCategory::Nakama);
    }
    return service;
}

} // namespace

// Beginnings of keys whose full names are made at run time. ClearRegisteredKeysByDynamicPrefix
// deletes by them, so "UNLOCKED_SKIN_7" goes because it starts with "UNLOCKED_SKIN_".
const std::vector<std::string_view> DataManager::DynamicProgressKeyPrefixes = {
    "CharactersDataModel.CharacterFloatLevel_", "CharactersDataModel.CharacterLevel_",
    "CharactersDataModel.CharacterCardCount_", "UNLOCKED_SKIN_", "XPRoadStepData_"};

NakamaDataHandler::NakamaDataHandler(std::shared_ptr<ICloudSessionInfo> session)
    : NakamaDataHandler(std::move(session), FindStorageService()) {}

NakamaDataHandler::NakamaDataHandler(std::shared_ptr<ICloudSessionInfo> session,
                                     std::shared_ptr<Backend::CorvelStorageService> storageService)
    : _storage(MakeRef<NakamaStorage>()) {
    // The writer and the reader both work on this storage, so it gets its session and service
    // before either is made.
    _storage->Init(std::move(session), std::move(storageService));
    _writer = MakeRef<DataWriter>(_storage);
    _reader = MakeRef<DataReader>(_storage);
}

void NakamaDataHandler::Load(ServerDataList& records, LoadCallback onComplete) {
    _reader->Load(records, std::move(onComplete));
}

void NakamaDataHandler::HardLoad(ServerDataList& records, LoadCallback onComplete) {
    _reader->HardLoad(records, std::move(onComplete));
}

void NakamaDataHandler::OverrideLocalData(const std::vector<Backend::CorvelStorageObject>& objects) {
    _writer->Dispose();
    // The old copies go before the new ones are written; the other way round would wipe what was
    // just stored.
    _storage->CleanLocalData();
    for (const Backend::CorvelStorageObject& object : objects) {
        _storage->WriteToLocal(object.Key, object.Value);
    }
}

void NakamaDataHandler::CleanLocalData() {
    _writer->Dispose();
    _storage->CleanLocalData();
}

void DataManager::AddDataToSystem(const Ref<BaseServerData>& record, Callback onLoadCallback) {
    if (_isInitialized) {
        return;
    }
    _dataToLoad.push_back(record);
    // Pushed even when empty: the two lists are matched by index, and a skipped entry would give
    // later records the wrong callback.
    _loadDataCallbacks.push_back(std::move(onLoadCallback));
}

void DataManager::LoadAll(Callback finishCallback) {
    // Until the load ends the index stays empty, so AddAllDataToSave marks nothing in between.
    _dataByTypes.clear();
    // A record is loaded again by each load: what it subscribed to before is dropped, so that no change counts twice.
    for (const Ref<BaseServerData>& record : _dataToLoad) {
        record->CleanSubscriptions();
    }
    // The captured reference keeps the manager alive until the handler answers.
    const Ref<DataManager> self = *this;
    _dataHandler->Load(_dataToLoad, [self, finishCallback = std::move(finishCallback)](bool cloudReadSucceeded) {
        self->OnLoaded(cloudReadSucceeded);
        if (finishCallback) {
            finishCallback();
        }
    });
}

void DataManager::HardLoadAll(Callback finishCallback) {
    // A call during a running hard load is dropped, and its finishCallback is not called.
    if (_isHardReading) {
        return;
    }
    _isHardReading = true;
    _dataByTypes.clear();
    for (const Ref<BaseServerData>& record : _dataToLoad) {
        record->CleanSubscriptions();
    }
    const Ref<DataManager> self = *this;
    _dataHandler->HardLoad(_dataToLoad, [self, finishCallback = std::move(finishCallback)](bool cloudReadSucceeded) {
        self->OnLoaded(cloudReadSucceeded);
        // Lowered before the callback, so that the callback may itself start another hard load.
        self->_isHardReading = false;
        if (finishCallback) {
            finishCallback();
        }
    });
}

void DataManager::OnLoaded(bool cloudReadSucceeded) {
    _isInitialized = true;
    for (std::size_t index = 0; index < _dataToLoad.size(); ++index) {
        const Ref<BaseServerData> record = _dataToLoad[index];
        _dataByTypes.insert_or_assign(std::string(record->ClassName()), record);
        record->OnLoaded();
        // Has to come before the recovery check below, whose Save reaches the pending list through
        // this event.
        record->OnSave.Subscribe(this, &DataManager::AddDataToSave);
        if (cloudReadSucceeded) {
            ScheduleMissingLocalRecoveryUpload(*record);
        }
        if (index < _loadDataCallbacks.size() && _loadDataCallbacks[index]) {
            _loadDataCallbacks[index]();
        }
    }
}

void DataManager::AddDataToSave(const Ref<BaseServerData>& record) {
    // Compared by class name, not by object: three saves of one record before the next write leave
    // a single entry.
    const bool isPending = std::ranges::any_of(
        _dataToSave, [&](const Ref<BaseServerData>& pending) { return pending->ClassName() == record->ClassName(); });
    if (!isPending) {
        _dataToSave.push_back(record);
    }
}

void DataManager::AddAllDataToSave() {
    for (const Ref<BaseServerData>& record : _dataToLoad) {
        if (_dataByTypes.contains(record->ClassName())) {
            // Save raises the record's event, and that event is what queues it here.
            record->Save();
        }
    }
}

void DataManager::SavePendingData() {
    // An empty list still goes on when the handler has cloud writes pending, which gives the
    // writer a chance to deal with them.
    if (_dataToSave.empty() && !_dataHandler->HasCloudPendingSaveDatas()) {
        return;
    }
    const ServerDataList pending = std::move(_dataToSave);
    // A moved-from list has no promised content, so it is emptied explicitly. Doing so before the
    // handler is called lets a record that changes during the write queue for the next batch.
    _dataToSave.clear();
    _dataHandler->Save(pending);
}

void DataManager::HardSaveAllData(bool allowUnversionedCloudOverwrite) {
    if (_dataToSave.empty() && !_dataHandler->HasCloudPendingSaveDatas()) {
        return;
    }
    const ServerDataList pending = std::move(_dataToSave);
    _dataToSave.clear();
    _dataHandler->HardSave(pending, allowUnversionedCloudOverwrite);
}

// Replaces the whole local state: the records' saved state and the run-time keys go first, then
// the new texts become the local copies and their values enter the store. Afterwards no record is
// indexed until the next load.
void DataManager::OverrideStorageAndCleanSystem(const std::vector<Backend::CorvelStorageObject>& newStorage) {
    for (const Ref<BaseServerData>& record : _dataToLoad) {
        record->ClearSavedState();
    }
    ClearRegisteredKeysByDynamicPrefix();
    CleanSystem();
    _dataHandler->OverrideLocalData(newStorage);
    for (const Backend::CorvelStorageObject& object : newStorage) {
        const auto found = std::ranges::find_if(
            _dataToLoad, [&](const Ref<BaseServerData>& record) { return record->ClassName() == object.Key; });
        if (found == _dataToLoad.end()) {
            // An object that matches no registered record keeps its local copy, but none of its
            // values reach the store.
            continue;
        }
        const Ref<BaseServerData> incoming = CreateFromRawData((*found)->GetType(), object.Value);
        incoming->SaveSyncedValuesToLocalStorage(/*onlyMissingKeys=*/false);
    }
}

void DataManager::ForgetTheAccountsCopies() {
    for (const Ref<BaseServerData>& record : _dataToLoad) {
        // Sent to another account, the old account's versions would lose every write there, for ever.
        record->SetVersion(std::nullopt);
    }
    _dataHandler->CleanLocalData();
}

void DataManager::CleanSystem() {
    _dataToSave.clear();
    for (const auto& [name, record] : _dataByTypes) {
        record->CleanSubscriptions();
    }
    _dataByTypes.clear();
}

void DataManager::Deinit() {
    _isInitialized = false;
    _dataToLoad.clear();
    _loadDataCallbacks.clear();
    // Works from the index rather than from the list emptied above, so the loaded records still
    // lose their subscriptions.
    CleanSystem();
    _dataHandler->CleanLocalData();
}

void DataManager::ScheduleMissingLocalRecoveryUpload(BaseServerData& record) {
    if (!record.IsMissingLocalFallback() || !record.HasLocalProgressForUpload()) {
        return;
    }
    // With no trusted time, as when the timestamp is 0, the upload is skipped and logged.
    if (TrustedTime::Timestamp() > 0) {
        record.Save();
        return;
    }
    VandorLogger::LogException(
        std::runtime_error(
            fmt::format("[DataSaving:MissingLocalRecoveryNoTrustedTime] Skipped upload for {}.", record.ClassName())),
        LogCategory::General);
}

void DataManager::ClearRegisteredKeysByDynamicPrefix() {
    // Collected first and deleted afterwards, so that the keys do not change while they are being
    // walked.
    std::vector<std::string> doomed;
    for (const std::string& key : VandorStorage::SavedKeys()) {
        if (std::ranges::any_of(DynamicProgressKeyPrefixes,
                                [&](std::string_view prefix) { return key.starts_with(prefix); })) {
            doomed.push_back(key);
        }
    }
    for (const std::string& key : doomed) {
        VandorStorage::DeleteKey(key);
    }
}

void ServerDataManager::Init() {
    // The order of these calls is the order of the load list, and so of the load callbacks.
    AddData<PlayerServerData>();
    AddData<CurrencyServerData>();
    AddData<StatisticsServerData>();
    AddData<SkinsServerData>();
    AddData<AchievementsServerData>();
    AddData<EventsServerData>();
    AddData<WorldServerData>();
    AddData<JourneyServerData>();
    AddData<CharactersServerData>();
    AddData<CharacterOutfitsServerData>();
    AddData<RedeemableCodesServerData>();
    AddData<MultiplayerServerData>();
    AddData<WorldLeagueServerData>();
    AddData<MissionsV2ServerData>();
}

void ServerDataManager::Deinit() {
    _records.clear();
    _dataManager->Deinit();
}

} // namespace Corvel
