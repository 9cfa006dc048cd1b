#pragma once

#include "backend/services/game/GrpcCorvelStorageClient.h"
#include "engine/object/Object.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

namespace Backend {
class CorvelStorageService;
}

/// What the cloud save needs of the backend session.
class ICloudSessionInfo {
public:
    virtual ~ICloudSessionInfo() = default;
    /// Names the local folder; empty when there is none.
    virtual std::string DeviceId() const = 0;
    /// Owns the backend objects; empty before a session exists.
    virtual std::string UserId() const = 0;
    virtual bool IsUserAuthenticated() const = 0;
};

/// How the text of a local file is encoded.
class INakamaStorageEncryptionHandler {
public:
    virtual ~INakamaStorageEncryptionHandler() = default;
    virtual std::string Encrypt(const std::string& text) = 0;
    /// `key` names the record in what is logged.
    virtual std::string Decrypt(const std::string& text, std::string_view key) = 0;
};

/// Standard Base64 of the UTF-8 text. Anything it cannot encode or decode gives the empty text, and is logged.
class NakamaStorageBase64EncryptionHandler final : public INakamaStorageEncryptionHandler {
public:
    std::string Encrypt(const std::string& text) override;
    std::string Decrypt(const std::string& text, std::string_view key) override;
};

/// One record on its way to the backend.
struct StorableObject {
    std::string Key;
    std::string Data;
    /// The version condition: the known version, "*" to create only, or empty for none.
    std::string Version;
};

/// Where records live outside the key/value store: one file each in a folder of this device, and one object each in
/// the player's "PlayerData" collection on the backend. Backend calls are bounded by 5 s, and outside forced cases come
/// at most once in 15 s each way.
class NakamaStorage final : public Object {
public:
    static constexpr const char* Collection = "PlayerData";
    static constexpr float CallSeconds = 5.f;
    static constexpr std::int64_t ThrottleSeconds = 14;

    using ObjectsCallback = std::function<void(std::vector<Backend::CorvelStorageObject>)>;
    using AcksCallback = std::function<void(std::vector<Backend::CorvelStorageObjectAck>)>;

    void Init(std::shared_ptr<ICloudSessionInfo> session, std::shared_ptr<Backend::CorvelStorageService> cloudStorage,
              std::unique_ptr<INakamaStorageEncryptionHandler> encryptionHandler = {});

    bool IsReady() const;
    bool IsOnline() const;
    bool CanWriteToCloud(bool force) const;
    bool CanReadFromCloud(bool force) const;

    /// Empty when there is no device id.
    std::optional<std::filesystem::path> GetFolderPath() const;
    std::optional<std::filesystem::path> GetFilePath(const std::string& key) const;
    void WriteToLocal(const std::string& key, const std::string& data);
    /// Nothing when there is no file; the empty text when it cannot be read or decoded.
    std::optional<std::string> ReadFromLocal(const std::string& key);
    void CleanLocalData();

    void ReadFromCloud(std::vector<std::string> keys, ObjectsCallback onReadCompleted, std::function<void()> onError);
    void WriteToCloud(std::vector<StorableObject> storableObjects, AcksCallback onComplete,
                      std::function<void()> onVersionMismatch, std::function<void()> onError);
    /// Sends the writes that waited for the storage service. Returns at once while it is still not ready.
    void FlushWaitingWrites();

    static void ReportCloudFailure(const std::string& message, const std::exception_ptr& exception);

private:
    Task<> ReadAsync(std::vector<std::string> keys, ObjectsCallback onReadCompleted, std::function<void()> onError);
    Task<> WriteAsync(std::vector<Backend::CorvelStorageWriteObject> objects, AcksCallback onComplete,
                      std::function<void()> onVersionMismatch, std::function<void()> onError);

    std::shared_ptr<ICloudSessionInfo> _session;
    std::shared_ptr<Backend::CorvelStorageService> _cloudStorage;
    std::int64_t _lastCloudWriteTimestamp = 0;
    std::int64_t _lastCloudReadTimestamp = 0;
    bool _isInitialized = false;
    std::deque<std::function<void()>> _waitInitQueue;
    std::unique_ptr<INakamaStorageEncryptionHandler> _encryptionHandler;
};

} // namespace Corvel
