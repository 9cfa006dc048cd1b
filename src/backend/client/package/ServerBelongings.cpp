#include "backend/client/package/ServerBelongings.h"

#include "backend/client/auth/SessionStore.h"
#include "backend/client/auth/UpdateCheckCache.h"
#include "backend/client/package/NakamaLogger.h"
#include "backend/storage/local/LocalDataOwnership.h"
#include "backend/storage/local/StorageFiles.h"
#include "engine/data/Preferences.h"
#include "sdk/core/storage/IKeychainService.h"
#include "sdk/core/utils/Extensions.h"

#include <fmt/format.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace Corvel::Backend {
namespace {

constexpr const char* SyncedUserKey = LocalDataOwnership::SyncedUserKey;

std::string Aside(std::string_view key, const std::string& address) {
    return fmt::format("{}@{}", key, address);
}

void MoveKey(Sdk::IKeychainService& keychain, const std::string& from, const std::string& to) {
    keychain.DeleteKey(to);
    if (keychain.HasKey(from)) {
        keychain.SetString(to, keychain.GetString(from, ""));
        keychain.DeleteKey(from);
    }
}

void MovePreference(const std::string& from, const std::string& to) {
    Preferences::DeleteKey(to);
    if (Preferences::HasKey(from)) {
        Preferences::SetString(to, Preferences::GetString(from));
        Preferences::DeleteKey(from);
    }
}

/// The folder is named by a digest, since an address may hold what a file name may not.
std::filesystem::path StorageAside(const std::string& address) {
    const std::filesystem::path folder = StorageFiles::Folder();
    return folder.parent_path() /
           fmt::format("{}-{}", folder.filename().string(), Sdk::Extensions::ToSha1(address).substr(0, 16));
}

void MoveFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    std::filesystem::remove_all(to, error);
    if (std::filesystem::exists(from, error)) {
        std::filesystem::rename(from, to, error);
        if (error) {
            NakamaLogger::Server().Warn("The storage of the server that the game left could not be put aside: " +
                                        error.message());
        }
    }
}

} // namespace

void ServerBelongings::Settle(Sdk::IKeychainService& keychain, const std::string& address) {
    if (address.empty() || !keychain.IsReady()) {
        return;
    }
    const std::string previous = keychain.GetString(ServerKey, "");
    if (previous == address) {
        return;
    }
    // A session kept before its server was named is taken to be this one's.
    if (!previous.empty()) {
        NakamaLogger::Server().Info("The game plays on another server than last time; its session there is kept aside");
        for (const char* key : {SessionStore::TokenKey, SessionStore::RefreshTokenKey}) {
            MoveKey(keychain, key, Aside(key, previous));
            MoveKey(keychain, Aside(key, address), key);
        }
        keychain.DeleteKey(SessionStore::TokenCreatedAtKey);
        MovePreference(SyncedUserKey, Aside(SyncedUserKey, previous));
        MovePreference(Aside(SyncedUserKey, address), SyncedUserKey);
        Preferences::Save();
        MoveFolder(StorageFiles::Folder(), StorageAside(previous));
        MoveFolder(StorageAside(address), StorageFiles::Folder());
        // The update that the last server asked for is its own: a friend's forced one, kept, would put its wall up
        // at once on the player's own server, and keep it there while that server cannot be reached.
        UpdateCheckCache::Clear();
    }
    keychain.SetString(ServerKey, address);
}

} // namespace Corvel::Backend
