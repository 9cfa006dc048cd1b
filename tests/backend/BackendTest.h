#pragma once

#include "backend/client/package/NakamaApiService.h"
#include "backend/client/package/NakamaSettingsAsset.h"
#include "backend/client/transport/NakamaServer.h"
#include "sdk/core/services/QuorvinTallixServices.h"
#include "server/support/TestServer.h"
#include "support/EngineTest.h"

#include <string>
#include <string_view>

namespace Corvel::Backend {

/// The real client, as its packages build it, against the real server on loopback. One device runs at a time; each has
/// a data folder of its own, and the server's clock starts out with the engine's.
class BackendTest : public EngineTest {
protected:
    BackendTest();
    ~BackendTest() override;

    /// Initialises the packages without signing in.
    void StartClient(std::string_view device = "first");
    /// Quits, and launches the same device again, or another.
    void RestartClient(std::string_view device = "first");
    /// Runs the start-up to its success, and answers the user's id.
    std::string SignIn();
    /// Moves both clocks.
    void PassTime(TimeSpan span);

    /// Runs at each launch, between the packages' registration and their initialisation.
    virtual void ConfigurePackages() {}

    template <class T>
    static T& Service() {
        return *Sdk::QuorvinTallixServices::Get<T>();
    }

    template <class T>
    static T& Client() {
        return *Service<NakamaServer>().GetClient<T>();
    }

    static NakamaApiService& Api() { return Service<NakamaApiService>(); }
    static NakamaSettingsAsset& Settings() { return *NakamaSettingsAsset::Load(); }

    Server::TestServer _server;
};

} // namespace Corvel::Backend
