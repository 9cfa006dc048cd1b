/*
 * Gives storage tests a signed-in account with two devices, each with its own folder, and short
 * blocking helpers that drive them. The helpers build on one another: SyncAndSave synchronises and
 * then saves, Save changes a value and flushes, and each flush loads the store first.
 */
#pragma once

#include "backend/BackendTest.h"
#include "backend/storage/StorageDevice.h"

#include <gmock/gmock.h>

#include <map>
#include <optional>
#include <string>

namespace Corvel::Backend {

/// Two devices of one account that is signed in. Neither has synchronised yet.
class StorageTest : public BackendTest {
protected:
    using Values = std::map<std::string, int>;

    void SetUp() override {
        StartClient();
        _userId = SignIn();
        _laptop.emplace("laptop", TempFolder() / "laptop");
        _desktop.emplace("desktop", TempFolder() / "desktop");
    }

    void TearDown() override {
        _laptop.reset();
        _desktop.reset();
    }

    // Signing in must not start a synchronisation by itself, since the tests decide which device
    // goes first.
    void ConfigurePackages() override { CloudStorageSettings::Load()->AutoSyncOnAuth = false; }

    StorageDevice& Laptop() { return *_laptop; }
    StorageDevice& Desktop() { return *_desktop; }

    // The long limit leaves room for a device that waits about 30 seconds for another one.
    static void Sync(StorageDevice& device) { Await(device->EnsureSyncedAsync(), 200.f); }
    static Ref<StorageKeyValueStore> Store(StorageDevice& device) {
        return Await(device->LoadAsync<StorageKeyValueStore>());
    }
    static FlushStatus Flush(StorageDevice& device) { return Await(device->Flush(Store(device))).Status; }

    static FlushStatus Save(StorageDevice& device, const std::string& name, int value) {
        Store(device)->IntValues[name] = value;
        return Flush(device);
    }

    static void SyncAndSave(StorageDevice& device, const std::string& name, int value) {
        Sync(device);
        // A failed ASSERT leaves only this helper, so the calling test goes on.
        ASSERT_EQ(Save(device, name, value), FlushStatus::Success);
    }

    static Json OnServer(const std::string& key) {
        // A key that the server lacks gives an empty Json.
        const auto stored = Await(Client<ISyncedStorageClient>().GetObjectAsync(key, {}));
        return stored ? stored->Data : Json();
    }

    static Values OnServer() { return JsonSerializer::FromJson<Values>(OnServer(StorageKeyValueStore::Key)["i"]); }

    std::string _userId;

private:
    // Optional because a device can be built only after the client has started and the account is
    // signed in.
    std::optional<StorageDevice> _laptop;
    std::optional<StorageDevice> _desktop;
};

} // namespace Corvel::Backend
