/*
 * Assembles the backend client in dependency order and takes it apart again. `RegisterPackage`
 * settles the environment and the server, then `Initialize` builds the server, the authentication
 * and the API service, and on top of them the modules. `_isRunning` and `_shutdownCompletion` keep
 * a build from overlapping with a running instance or with a teardown that has not ended. A second
 * package starts the sign-in by itself when the settings ask for it.
 */
#include "backend/client/package/NakamaPackage.h"

#include "backend/client/adapters/GrpcAccountClient.h"
#include "backend/client/adapters/GrpcFcmClient.h"
#include "backend/client/adapters/GrpcNakamaApiClient.h"
#include "backend/client/adapters/GrpcPlayerProfileClient.h"
#include "backend/client/adapters/GrpcPresenceClient.h"
#include "backend/client/adapters/GrpcUpdateCheckClient.h"
#include "backend/client/adapters/GrpcUserClient.h"
#include "backend/client/auth/AuthHelpers.h"
#include "backend/client/auth/NakamaAuthenticationHandler.h"
#include "backend/client/auth/SessionRecovery.h"
#include "backend/client/auth/SessionRecoveryInterceptor.h"
#include "backend/client/package/NakamaApiService.h"
#include "backend/client/package/NakamaDebuggerEnvironmentSession.h"
#include "backend/client/package/QnParamsFactory.h"
#include "backend/client/package/ServerBelongings.h"
#include "backend/client/package/ServerChoice.h"
#include "backend/client/package/SettingsLoadGuard.h"
#include "backend/client/transport/GrpcChannelFactory.h"
#include "backend/client/transport/GrpcRequestTracker.h"
#include "backend/identity/account/AccountService.h"
#include "backend/services/features/FeatureInstanceModule.h"
#include "backend/services/profile/PlayerProfileService.h"
#include "backend/services/profile/PresenceService.h"
#include "backend/services/push/FcmService.h"
#include "backend/storage/StorageModule.h"
#include "sdk/core/async/AsyncExtensions.h"
#include "sdk/core/storage/IKeychainService.h"
#include "sdk/core/time/ITrustedTimeService.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace Corvel::Backend {
namespace {

using Services = Sdk::QuorvinTallixServices;

// The fold over the comma registers one client for each type, in the order of the list.
template <class... Clients>
void RegisterClients(NakamaServer& server) {
    (server.RegisterClient(MakeRef<Clients>()), ...);
}

} // namespace

NakamaPackage& NakamaPackage::RegisterPackage() {
    const auto registry = Services::Get<Sdk::PackageRegistry>();
    if (NakamaSettingsAsset* settings = NakamaSettingsAsset::Load()) {
        // The order counts: the stored debugger choice overrides what the process environment has
        // set, and `ServerChoice` works from the result. Without an asset all this is skipped, but
        // the package is still added, and `BuildClient` then requires the asset.
        settings->ApplyProcessEnvironment();
        NakamaDebuggerEnvironmentSession::ApplyPersistedEnvironmentEarly();
        ServerChoice::Apply(*settings);
        if (settings->AutoAuth) {
            registry->GetOrAddPackage<AutoAuthNakamaPackage>();
        }
    }
    return registry->GetOrAddPackage<NakamaPackage>();
}

void NakamaPackage::Initialize() {
    if (_isRunning) {
        throw std::logic_error("This NakamaPackage instance is already initializing or initialized.");
    }
    // `Shutdown` clears `_isRunning` at once while the teardown goes on, so the check above does
    // not cover this time.
    if (_shutdownCompletion.IsPending()) {
        throw std::logic_error(
            "Nakama shutdown is still running. Await NakamaPackage.ShutdownCompletion before reinitializing.");
    }
    // Set before anything is built, because `Shutdown` ignores an instance that is not running,
    // and the handler below needs it to clear a half-built client.
    _isRunning = true;
    try {
        NakamaLogger::Server().Info("Initializing");
        BuildClient();
        BuildModules();
    } catch (const std::exception&) {
        // Only starts the teardown. It may still be pending when the caller gets the exception,
        // and a new attempt has to await `ShutdownCompletion`.
        Shutdown();
        throw;
    }
}

void NakamaPackage::BuildClient() {
    const NakamaSettingsAsset& settings = SettingsLoadGuard::Require(NakamaSettingsAsset::Load(), "NakamaSettings");
    const auto server = ServerChoice::Current();
    // Runs before `SessionStore` is created on the same keychain, so that the store finds it as
    // `Settle` leaves it.
    ServerBelongings::Settle(*Services::Get<Sdk::IKeychainService>(), server ? server->Address : "");
    NakamaQxParamsGenerator::Register();
    _server = MakeRef<NakamaServer>(GrpcChannelFactory::CreateChannel, Services::Get<Sdk::ITrustedTimeService>());
    const AuthContext context{
        .Server = _server,
        .Settings = settings,
        .Identity = Services::Get<IdentityService>().get(),
        .Sessions = MakeRef<SessionStore>(Services::Get<Sdk::IKeychainService>()),
        .Trackers = MakeRef<NakamaTrackerRegistry>(),
        .Connectivity = Services::Get<Sdk::IConnectivityService>(),
    };
    _authHandler = MakeRef<NakamaAuthenticationHandler>(context, CustomAuthenticators);

    _server->SetSessionProvider(context.Sessions);
    if (settings.EnableProfiler || settings.EnableTraceLogs) {
        _server->AddInterceptor(MakeRef<GrpcRequestTracker>(settings.EnableTraceLogs));
    }
    // Uses the handler's own recovery object, the one whose device fallback `NakamaApiService`
    // blocks during a logout.
    _server->AddInterceptor(MakeRef<SessionRecoveryInterceptor>(context, _authHandler->Recovery()));
    // Has to come before `BuildModules`, whose services fetch their clients with `GetClient`.
    RegisterClients<GrpcAccountClient, GrpcNakamaApiClient, GrpcUserClient, GrpcDravelClient, GrpcUpdateCheckClient,
                    GrpcPlayerProfileClient, GrpcPresenceClient, GrpcFcmClient>(*_server);

    AddOwnedService(context.Trackers);
    AddOwnedService(_server);
    // `BuildPlayerServices` looks this service up by its type, so it must be added by then.
    AddOwnedService(MakeRef<NakamaApiService>(_authHandler));
}

void NakamaPackage::BuildModules() {
    AddOwnedService(MakeRef<AccountService>(*_server));

    BuildPlayerServices();

    StorageModule::Initialize();

    FeatureInstanceModule::Initialize();
}

void NakamaPackage::BuildPlayerServices() {
    // Dereferenced without a check, because `BuildClient` has already required the asset.
    const NakamaSettingsAsset& settings = *NakamaSettingsAsset::Load();
    const Handle<NakamaApiService> api = Services::Get<NakamaApiService>().get();

    const auto profiles = MakeRef<PlayerProfileService>(_server->GetClient<GrpcPlayerProfileClient>(), settings);
    _authHandler->UserChanged.Subscribe(profiles.Get(), &PlayerProfileService::ClearCache);
    // `OnLogout` expects a task, and clearing is done at once, so a default `Task<>` is returned.
    // The raw pointer in the capture is enough: the event calls a subscriber only while it holds
    // its owner.
    api->Events().OnLogout.Subscribe(profiles.Get(), [service = profiles.Get()] {
        service->ClearCache();
        return Task<>();
    });
    AddOwnedService(profiles);

    AddOwnedService(MakeRef<PresenceService>(_server->GetClient<GrpcPresenceClient>(),
                                             Services::Get<IdentityService>().get(), settings, api));
    // Guarded, unlike the services above, so that a failure to set up push does not bring down the
    // whole client.
    Log::Guard([&] {
        AddOwnedService(MakeRef<FcmService>(_server->GetClient<GrpcFcmClient>(), api, settings.EnableFcm,
                                            settings.DeferFcmUntilOptIn));
    });
}

// A repeated call only logs, whether the teardown is still running or this instance was never
// started. Otherwise `std::exchange` clears the flag before the teardown begins.
void NakamaPackage::Shutdown() {
    if (_shutdownCompletion.IsPending()) {
        NakamaLogger::Server().Info("NakamaPackage.Shutdown ignored because teardown is already running.");
    } else if (!std::exchange(_isRunning, false)) {
        NakamaLogger::Server().Info(
            "NakamaPackage.Shutdown ignored because this instance does not own the current registrations.");
    } else {
        _shutdownCompletion = ShutdownOwnedServicesAsync();
    }
}

Task<> NakamaPackage::ShutdownOwnedServicesAsync() {
    // First, so that they start no call on a channel that is closing.
    Services::Remove<FcmService>();
    Services::Remove<PresenceService>();
    Log::Guard(FeatureInstanceModule::Shutdown);

    try {
        // Awaited while the server is still up; the channel closes only after storage has ended or
        // failed.
        co_await StorageModule::Shutdown();
    } catch (const std::exception&) {
        NakamaLogger::Server().Exception(std::current_exception(),
                                         "StorageModule shutdown failed; continuing server teardown");
    }

    // Null if `BuildClient` failed early, since a failed `Initialize` also ends up here. `_server`
    // is assigned before the handler, so a handler implies a server.
    if (_authHandler) {
        _authHandler->Reset();
        _server->Shutdown();
    }
    // Runs from the back, undoing the latest entry first. The guard keeps one failing removal from
    // stopping the rest.
    for (; !_removals.empty(); _removals.pop_back()) {
        Log::Guard(_removals.back());
    }
    _authHandler.Reset();
    _server.Reset();
}

void AutoAuthNakamaPackage::Initialize() {
    if (NakamaAutoAuthSuppress::IsSuppressed()) {
        NakamaLogger::Auth().Info(
            "Auto Auth skipped: suppressed until explicit InitializeAsync / StartAuthentificationForDevice "
            "(LogoutAsync with suppressAutoAuthUntilExplicitLogin).");
        return;
    }
    // Not awaited, so that the start-up of the packages does not wait for the network.
    Sdk::AsyncExtensions::Forget(Services::Get<NakamaApiService>()->InitializeAsync());
}

} // namespace Corvel::Backend
