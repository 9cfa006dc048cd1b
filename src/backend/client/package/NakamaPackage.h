#pragma once

#include "engine/async/Task.h"
#include "sdk/core/services/PackageRegistry.h"
#include "sdk/core/services/QuorvinTallixServices.h"

#include <limits>
#include <string>
#include <vector>

namespace Corvel::Backend {

class INakamaAuthenticator;
class NakamaAuthenticationHandler;
class NakamaServer;

/// Builds the backend client and its modules, puts them into the SDK's locator, and takes them down again.
class NakamaPackage final : public Sdk::IPackage {
public:
    /// Adds the package unless it is there, and with it the automatic sign-in if the settings ask for that.
    static NakamaPackage& RegisterPackage();

    std::string Name() const override { return "io.quorvin.nakama"; }
    int Priority() const override { return 100; }
    void Initialize() override;
    /// Only begins the teardown.
    void Shutdown() override;
    const Task<>& ShutdownCompletion() const { return _shutdownCompletion; }

    /// Add these before the packages are initialised.
    std::vector<Ref<INakamaAuthenticator>> CustomAuthenticators;

private:
    void BuildClient();
    void BuildModules();
    void BuildPlayerServices();
    Task<> ShutdownOwnedServicesAsync();

    /// The teardown removes it again, unless another has taken its place.
    template <class T>
    void AddOwnedService(Ref<T> service) {
        using Services = Sdk::QuorvinTallixServices;
        Services::Add(service);
        _removals.push_back([service] {
            if (Services::TryGet<T>().get() == service.Get()) {
                Services::Remove<T>();
            }
        });
    }

    bool _isRunning = false;
    Ref<NakamaServer> _server;
    Ref<NakamaAuthenticationHandler> _authHandler;
    std::vector<Action> _removals;
    Task<> _shutdownCompletion;
};

/// Signs in as soon as every other package is ready.
class AutoAuthNakamaPackage final : public Sdk::IPackage {
public:
    std::string Name() const override { return "io.quorvin.nakama.AutoAuth"; }
    int Priority() const override { return std::numeric_limits<int>::max(); }
    void Initialize() override;
    void Shutdown() override {}
};

} // namespace Corvel::Backend
