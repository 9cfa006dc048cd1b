/*
 * Keeps records as one file each in a folder named after the device id and as one object each in a
 * backend collection. Init supplies the session, the service and the text encoding; until then
 * there is no file path and cloud writes wait in a queue. The cloud calls stamp the throttle time,
 * start a detached coroutine bounded by a deadline, and answer through one of the given callbacks,
 * sometimes before the call returns. They do not apply the throttle themselves: callers ask
 * CanReadFromCloud or CanWriteToCloud first. Failures of local files are logged here and do not
 * reach the caller as exceptions.
 */
#include "cloudsave/storage/NakamaStorage.h"

#include "backend/services/CorvelNakamaGrpcErrors.h"
#include "backend/services/CorvelStorageService.h"
#include "core/logging/VandorLogger.h"
#include "core/time/TrustedTime.h"
#include "engine/data/codec/Encoding.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "social/session/NakamaErrorReporting.h"

#include <fmt/format.h>

#include <filesystem>
#include <stdexcept>

namespace Corvel {
namespace {

std::string Message(const std::exception_ptr& thrown) {
    try {
        // An exception_ptr can only be looked into by throwing it again, so the text is picked by
        // the catch clauses.
        std::rethrow_exception(thrown);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown error";
    }
}

/// The message of the failure at the bottom of a nested chain.
std::string Innermost(const std::exception_ptr& thrown) {
    try {
        std::rethrow_exception(thrown);
    } catch (const std::nested_exception& nested) {
        // With A wrapping B wrapping C, the recursion ends at C and gives its message. A
        // nested_exception made while nothing was being handled holds a null pointer and falls
        // through to its own message.
        if (nested.nested_ptr()) {
            return Innermost(nested.nested_ptr());
        }
    } catch (...) {
    }
    return Message(thrown);
}

void Invoke(const std::function<void()>& callback) {
    if (callback) {
        callback();
    }
}

void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
    // The search goes on after the inserted text, so a replacement that contains the searched text
    // is not replaced again. The searched text must not be empty, as an empty one is found at
    // every position.
    for (std::size_t found = text.find(what); found != std::string::npos;
         found = text.find(what, found + with.size())) {
        text.replace(found, what.size(), with);
    }
}

/// A file's error names its folder, whose name holds the id that this device signs in with: the log keeps only the
/// file's own name.
std::string WithoutFolder(std::string message, const std::filesystem::path& folder) {
    ReplaceAll(message, (folder / "").string(), "");
    ReplaceAll(message, folder.string(), "the folder of the local saves");
    return message;
}

/// Reports a failed backend call, then tells the caller.
void Fail(std::string_view what, const std::exception_ptr& failure, const std::function<void()>& onError) {
    // Both ends of the chain are logged: the outer message tells which step failed, the innermost
    // one the cause.
    NakamaStorage::ReportCloudFailure(fmt::format("Failed to {}. {} {}", what, Message(failure), Innermost(failure)),
                                      failure);
    Invoke(onError);
}

} // namespace

std::string NakamaStorageBase64EncryptionHandler::Encrypt(const std::string& text) {
    // Empty text stays empty, and Decrypt takes it back without logging a decoding error.
    return text.empty() ? std::string() : Encoding::ToBase64(text);
}

std::string NakamaStorageBase64EncryptionHandler::Decrypt(const std::string& text, std::string_view key) {
    if (text.empty()) {
        return {};
    }
    if (const auto decoded = Encoding::TryFromBase64(text)) {
        return *decoded;
    }
    // Logged instead of thrown, so that a load goes on with the empty text, which the reader
    // treats like a missing file. The log gets the record's key and size, not its content.
    VandorLogger::LogException(
        std::invalid_argument(fmt::format("The local save of {} is not valid Base64 ({}.data, {} bytes); it is "
                                          "rebuilt from the store and the server's copy",
                                          key, key, text.size())),
        LogCategory::DataSaving);
    return {};
}

void NakamaStorage::Init(std::shared_ptr<ICloudSessionInfo> session,
                         std::shared_ptr<Backend::CorvelStorageService> cloudStorage,
                         std::unique_ptr<INakamaStorageEncryptionHandler> encryptionHandler) {
    _session = std::move(session);
    _cloudStorage = std::move(cloudStorage);
    _encryptionHandler =
        encryptionHandler ? std::move(encryptionHandler) : std::make_unique<NakamaStorageBase64EncryptionHandler>();
    // Set before the flush, because FlushWaitingWrites does nothing until IsReady sees this flag.
    _isInitialized = true;
    FlushWaitingWrites();
}

bool NakamaStorage::IsReady() const {
    // Says nothing about sign-in or network, which IsOnline covers. A call can therefore be ready
    // and still fail on the wire.
    return _isInitialized && _session && _cloudStorage && _cloudStorage->IsReady();
}

bool NakamaStorage::IsOnline() const {
    return _session && _session->IsUserAuthenticated() && Reachability::IsOnline();
}

bool NakamaStorage::CanWriteToCloud(bool force) const {
    if (!IsOnline()) {
        return false;
    }
    // Strictly greater, in whole seconds: after a write at 1000, 1014 gives 14 > 14 and is
    // refused, while 1015 passes. `force` lifts only this wait, not the need to be online.
    return force || TrustedTime::Timestamp() - _lastCloudWriteTimestamp > ThrottleSeconds;
}

bool NakamaStorage::CanReadFromCloud(bool force) const {
    if (!IsOnline()) {
        return false;
    }
    return force || TrustedTime::Timestamp() - _lastCloudReadTimestamp > ThrottleSeconds;
}

std::optional<std::filesystem::path> NakamaStorage::GetFolderPath() const {
    const std::string deviceId = _session ? _session->DeviceId() : std::string();
    // The id becomes part of a folder name, and CleanLocalData deletes the folder that this
    // returns. A separator in the id would make the path lead into a different folder, so such an
    // id counts as none.
    if (deviceId.empty() || deviceId.find_first_of("/\\") != std::string::npos || deviceId == "." || deviceId == "..") {
        return std::nullopt;
    }
    return Paths::DataDirectory() / ("NakamaLocal_" + deviceId);
}

std::optional<std::filesystem::path> NakamaStorage::GetFilePath(const std::string& key) const {
    const auto folder = GetFolderPath();
    if (!folder) {
        return std::nullopt;
    }
    return *folder / (key + ".data");
}

void NakamaStorage::WriteToLocal(const std::string& key, const std::string& data) {
    const auto file = GetFilePath(key);
    // Without a usable device id the local write is skipped silently. This also covers calls
    // before Init, when the encryption handler is still null.
    if (!file) {
        return;
    }
    try {
        Files::CreateDirectories(file->parent_path());
        std::filesystem::path temporary = *file;
        // Appends to the name, as in "Gold.data.temp", so the temporary lies beside its target and
        // the rename stays within one file system.
        temporary += ".temp";
        Files::Replace(temporary, _encryptionHandler->Encrypt(data));
        // The new text takes the real name only once it is written in full; a write that fails
        // earlier leaves the previous save in place.
        std::filesystem::rename(temporary, *file);
    } catch (const std::exception& error) {
        VandorLogger::LogError(
            fmt::format("Cannot write the local save of {}: {}", key, WithoutFolder(error.what(), file->parent_path())),
            LogCategory::DataSaving);
    }
}

std::optional<std::string> NakamaStorage::ReadFromLocal(const std::string& key) {
    const auto file = GetFilePath(key);
    if (!file) {
        return std::nullopt;
    }
    try {
        const auto text = Files::ReadIfExists(*file);
        if (!text) {
            return std::nullopt;
        }
        return _encryptionHandler->Decrypt(*text, key);
    } catch (const std::exception& error) {
        VandorLogger::LogError(
            fmt::format("Cannot read the local save of {}: {}", key, WithoutFolder(error.what(), file->parent_path())),
            LogCategory::DataSaving);
        return std::string();
    }
}

void NakamaStorage::CleanLocalData() {
    const auto folder = GetFolderPath();
    if (!folder) {
        return;
    }
    try {
        // Only the folder of the current device id goes. Queued cloud writes and the throttle
        // times stay as they are.
        Files::Delete(*folder);
    } catch (const std::exception& error) {
        VandorLogger::LogError(fmt::format("Failed to clean local data: {}", WithoutFolder(error.what(), *folder)),
                               LogCategory::DataSaving);
    }
}

void NakamaStorage::ReadFromCloud(std::vector<std::string> keys, ObjectsCallback onReadCompleted,
                                  std::function<void()> onError) {
    // Unlike a write, a read is not queued: it fails at once, inside this call. IsReady comes
    // first because it also proves that `_session` is not null.
    if (!IsReady() || _session->UserId().empty() || keys.empty()) {
        Invoke(onError);
        return;
    }
    // Stamped at the start, so a read that fails uses up the throttle interval too.
    _lastCloudReadTimestamp = TrustedTime::Timestamp();
    ReadAsync(std::move(keys), std::move(onReadCompleted), std::move(onError)).Forget();
}

// The parameters are taken by value because the coroutine outlives the call that started it. It
// holds no reference to the storage itself, and uses none of its data members after the await.
Task<> NakamaStorage::ReadAsync(std::vector<std::string> keys, ObjectsCallback onReadCompleted,
                                std::function<void()> onError) {
    const CancellationSource deadline;
    deadline.CancelAfter(CallSeconds);
    std::exception_ptr failure;
    std::vector<Backend::CorvelStorageObject> objects;
    try {
        // Bounded here too, should the transport not heed the token.
        objects = co_await _cloudStorage
                      ->ReadObjectsAsync(Collection, keys, _session->UserId(), std::nullopt, deadline.Token())
                      .WithCancellation(deadline.Token());
    } catch (const OperationCancelled&) {
        // Reaching the deadline ends here: the caller is told, but nothing is logged.
        Invoke(onError);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        Fail("read", failure, onError);
        co_return;
    }
    // Called outside the try block, so an exception from the callback is not taken for a failed
    // read and does not lead to onError as well.
    if (onReadCompleted) {
        onReadCompleted(std::move(objects));
    }
}

void NakamaStorage::WriteToCloud(std::vector<StorableObject> storableObjects, AcksCallback onComplete,
                                 std::function<void()> onVersionMismatch, std::function<void()> onError) {
    if (!IsReady()) {
        // Ordinary while offline: the write goes once the storage service is ready.
        VandorLogger::LogWarning("Not ready Nakama, add to Queue", LogCategory::DataSaving);
        // The lambda may hold a plain `this` because the queue is a member of this storage and
        // goes with it. None of the callbacks run while the write waits.
        _waitInitQueue.push_back(
            [this, storableObjects = std::move(storableObjects), onComplete = std::move(onComplete),
             onVersionMismatch = std::move(onVersionMismatch),
             onError = std::move(onError)] { WriteToCloud(storableObjects, onComplete, onVersionMismatch, onError); });
        return;
    }
    // Writes that waited go first, so that a newer write of the same record lands last.
    FlushWaitingWrites();
    std::vector<Backend::CorvelStorageWriteObject> objects;
    objects.reserve(storableObjects.size());
    for (StorableObject& storable : storableObjects) {
        objects.push_back({.Collection = Collection,
                           .Key = std::move(storable.Key),
                           .Value = std::move(storable.Data),
                           .Version = std::move(storable.Version)});
    }
    // Only a write that is really started moves the throttle time; one that was put in the queue
    // does not.
    _lastCloudWriteTimestamp = TrustedTime::Timestamp();
    WriteAsync(std::move(objects), std::move(onComplete), std::move(onVersionMismatch), std::move(onError)).Forget();
}

void NakamaStorage::FlushWaitingWrites() {
    // Readiness is tested before each write: one run too early would put itself back in the queue,
    // and the loop would not end.
    while (!_waitInitQueue.empty() && IsReady()) {
        const std::function<void()> write = std::move(_waitInitQueue.front());
        _waitInitQueue.pop_front();
        write();
    }
}

Task<> NakamaStorage::WriteAsync(std::vector<Backend::CorvelStorageWriteObject> objects, AcksCallback onComplete,
                                 std::function<void()> onVersionMismatch, std::function<void()> onError) {
    // Its writer holds it only weakly while a write waits: a write on the wire keeps the storage alive itself.
    const Ref<NakamaStorage> keepAlive = *this;
    const CancellationSource deadline;
    deadline.CancelAfter(CallSeconds);
    std::exception_ptr failure;
    std::vector<Backend::CorvelStorageObjectAck> acks;
    try {
        acks = co_await _cloudStorage->WriteObjectsAsync(objects, deadline.Token()).WithCancellation(deadline.Token());
    } catch (const OperationCancelled&) {
        // A write that ran out of time may still have reached the backend. The record then keeps
        // its old version, and its next write fails the version condition and is merged.
        Invoke(onError);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // A failed version condition comes back as an invalid argument. It is told apart before the
    // general failure because it leads to a read and merge, not to an error in the log.
    if (failure && Backend::CorvelNakamaGrpcErrors::IsInvalidArgument(failure)) {
        Invoke(onVersionMismatch);
        co_return;
    }
    if (failure) {
        Fail("write", failure, onError);
        co_return;
    }
    if (onComplete) {
        onComplete(std::move(acks));
    }
}

void NakamaStorage::ReportCloudFailure(const std::string& message, const std::exception_ptr& exception) {
    // Tested first, so a failure chosen for reporting is logged once, as the exception itself;
    // `message` is used only by the two milder cases below.
    if (NakamaErrorReporting::ShouldReportToCrashlytics(exception)) {
        VandorLogger::LogException(exception, LogCategory::DataSaving);
        return;
    }
    // A dropped connection is ordinary: the records stay pending and go with a later save.
    if (NakamaErrorReporting::IsTransientOrNetworkError(exception)) {
        VandorLogger::LogWarning(message, LogCategory::DataSaving);
        return;
    }
    VandorLogger::LogError(message, LogCategory::DataSaving);
}

} // namespace Corvel
