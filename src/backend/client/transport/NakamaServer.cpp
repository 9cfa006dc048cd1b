/*
 * Opens the one channel to the backend, wraps it in the interceptors and starts the registered
 * clients on it. Interceptors and clients have to be added before `InitializeAsync`, which keeps
 * host and key, opens the channel, initialises the clients and starts the interceptors last. One
 * cancellation source covers that whole run, so that a newer request or `Shutdown` can end it and
 * take over the channel. Headers are put together separately, from the session, the server key and
 * the trusted time.
 */
#include "backend/client/transport/NakamaServer.h"

#include "backend/client/auth/SessionStore.h"
#include "backend/client/package/NakamaLogger.h"
#include "backend/client/package/NakamaSettingsAsset.h"
#include "backend/client/package/QnParamsFactory.h"
#include "backend/client/records/MobilePlatform.h"
#include "engine/async/Waits.h"
#include "engine/data/codec/Encoding.h"
#include "engine/runtime/Application.h"
#include "sdk/core/services/IDisposable.h"
#include "sdk/core/time/ITrustedTimeService.h"

#include <fmt/format.h>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Corvel::Backend {
namespace {

/// An interceptor bound to what lies behind it.
class InterceptedInvoker final : public CallInvoker {
public:
    InterceptedInvoker(Ref<IInterceptor> interceptor, Ref<CallInvoker> next)
        : _interceptor(std::move(interceptor)), _next(std::move(next)) {}

    // The interceptor gets the call together with the next invoker, and so decides itself when the
    // call goes on.
    Task<std::string> CallAsync(UnaryCall call) override {
        return _interceptor->InterceptAsync(std::move(call), _next);
    }

private:
    Ref<IInterceptor> _interceptor;
    Ref<CallInvoker> _next;
};

} // namespace

// The time service must not be null: every set of headers reads it through `SentAt`.
NakamaServer::NakamaServer(ChannelFactory createChannel, std::shared_ptr<Sdk::ITrustedTimeService> trustedTimeService)
    : _createChannel(std::move(createChannel)), _trustedTimeService(std::move(trustedTimeService)) {}

NakamaServer& NakamaServer::AddInterceptor(Ref<IInterceptor> interceptor) {
    _callInterceptors.push_back(std::move(interceptor));
    return *this;
}

// Both fields are checked first, so an empty one throws at the call itself, even on a server that
// is already initialised. Once initialised, a request for another host changes nothing until
// `Shutdown`. A failed attempt leaves `_isInitialized` false and its task no longer pending, so
// the next call starts afresh.
Task<> NakamaServer::InitializeAsync(const NakamaEnvironmentDefinition& server) {
    if (server.host.empty()) {
        throw std::invalid_argument("Server URL cannot be null or empty");
    }
    if (server.serverKey.empty()) {
        throw std::invalid_argument("Server key cannot be null or empty");
    }
    if (_isInitialized) {
        NakamaLogger::Server().Warn("Server already initialized");
        return {};
    }
    // Callers that ask for the same host and key share one task, so the channel is opened once for
    // them.
    if (_initializeTask.IsPending()) {
        if (server.host == _serverUrl && server.serverKey == _serverKey) {
            NakamaLogger::Server().Debug("Server initialization already in progress, awaiting existing task.");
            return _initializeTask;
        }
        NakamaLogger::Server().Error(fmt::format("InitializeAsync env mismatch while in flight: in-flight host='{}', "
                                                 "requested host='{}'. Superseding in-flight initialization.",
                                                 _serverUrl, server.host));
    }
    // Set before the run starts, since `OpenChannel` reads the address from the member.
    _serverUrl = server.host;
    _serverKey = server.serverKey;
    _initializeTask = RunInitializationAsync(_initialization.Restart());
    return _initializeTask;
}

Task<> NakamaServer::RunInitializationAsync(CancellationToken token) {
    try {
        OpenChannel();
        co_await InitializeClientsAsync(token);
        // The second round begins only after each client's first has ended, so a client may rely
        // on the others there. A failure that is thrown here is not swallowed as in
        // `InitializeClientsAsync`: it closes the channel and reaches the caller.
        std::vector<Task<>> followUps;
        for (const Ref<NakamaClientBase>& client : GetClients()) {
            followUps.push_back(client->PostInitializeAsync());
        }
        co_await Wait::All(followUps).WithCancellation(token);
        // Keeps a run that was superseded meanwhile from starting the interceptors and marking the
        // server initialised.
        token.ThrowIfCancelled();
        for (const Ref<IInterceptor>& interceptor : _callInterceptors) {
            interceptor->Start();
        }
        _isInitialized = true;
    } catch (...) {
        // After a cancellation the channel belongs to whoever cancelled.
        if (!token.IsCancelled()) {
            CloseChannel();
        }
        throw;
    }
}

// Starts all clients before it awaits one, so that their work overlaps. A client that fails with a
// standard exception, at once or later, is logged and does not stop the others.
Task<> NakamaServer::InitializeClientsAsync(CancellationToken token) {
    bool isFaulty = false;
    std::vector<Task<>> started;
    for (const Ref<NakamaClientBase>& client : GetClients()) {
        NakamaLogger::Server().Info("Initializing client " + client->TypeName());
        try {
            started.push_back(client->InitializeAsync(*this));
        } catch (const std::exception&) {
            NakamaLogger::Server().Exception(std::current_exception(),
                                             "Failed to initialize client " + client->TypeName());
            isFaulty = true;
        }
    }
    // Each task is awaited in a `try` of its own, so that one failure does not leave the rest
    // unawaited.
    for (const Task<>& task : started) {
        try {
            co_await task.WithCancellation(token);
        } catch (const std::exception&) {
            NakamaLogger::Server().Exception(std::current_exception(), "Failed to initialize async clients");
            isFaulty = true;
        }
    }
    if (isFaulty) {
        NakamaLogger::Server().Error("Failed to initialize some clients; keeping channel so remaining clients can "
                                     "operate. Some features might not work as expected!");
    }
}

void NakamaServer::OpenChannel() {
    // Shuts down what an earlier, superseded run left open.
    CloseChannel();
    _rawChannel = _createChannel(_serverUrl);
    _channel = _rawChannel;
    // Each round wraps the chain built so far: with A and then B added, a call runs through B, A
    // and the raw channel.
    for (const Ref<IInterceptor>& interceptor : _callInterceptors) {
        _channel = MakeRef<InterceptedInvoker>(interceptor, _channel);
    }
}

void NakamaServer::CloseChannel() {
    _channel.Reset();
    // The member is emptied before the channel shuts down, so a repeated call finds nothing to do.
    if (const Ref<Channel> channel = std::exchange(_rawChannel, nullptr)) {
        channel->Shutdown();
    }
}

void NakamaServer::Shutdown() {
    // Cancelled first, so that a run still in flight leaves the channel to this method.
    _initialization.Cancel();
    _isInitialized = false;
    for (const Ref<IInterceptor>& interceptor : _callInterceptors) {
        interceptor->Stop();
    }
    // Clients are disposed while the channel still stands. Interceptors and session provider stay
    // for a later `InitializeAsync`, but clients must be registered again.
    for (const Ref<NakamaClientBase>& client : GetClients()) {
        if (const auto disposable = client.As<Sdk::IDisposable>()) {
            disposable->Dispose();
        }
    }
    _clients.clear();
    CloseChannel();
}

std::string NakamaServer::UserId() const {
    return _sessionProvider ? _sessionProvider->UserId() : "";
}

std::string NakamaServer::AuthToken() const {
    return _sessionProvider ? _sessionProvider->AuthToken() : "";
}

Task<QnParams> NakamaServer::GetQXParamsAsync() const {
    return QnParamsFactory::GetQXParamsAsync(UserId());
}

// An empty token that is passed in does not fall back to the session: it gives headers without
// authorization.
CallMetadata NakamaServer::GetUserMetadata(const std::optional<std::string>& userToken) const {
    const std::string token = userToken ? *userToken : AuthToken();
    return MakeMetadata(token.empty() ? "" : CallMetadata::Bearer(token));
}

// HTTP Basic with the key as user name and an empty password: the key `abc` becomes `Basic
// YWJjOg==`.
CallMetadata NakamaServer::GetServerMetadata() const {
    return MakeMetadata("Basic " + Encoding::ToBase64(_serverKey + ":"));
}

std::string NakamaServer::SentAt() const {
    return std::to_string(_trustedTimeService->Timestamp());
}

// The time is read as the headers are built, so build them anew for each call.
CallMetadata NakamaServer::MakeMetadata(std::string authorization) const {
    CallMetadata metadata;
    if (!authorization.empty()) {
        metadata.Add(CallMetadata::Authorization, std::move(authorization));
    }
    metadata.Add("version", Application::Version);
    metadata.Add("platform", WirePlatformName);
    metadata.Add(CallMetadata::SentAt, SentAt());
    return metadata;
}

void NakamaServer::Register(const std::type_info& type, Ref<NakamaClientBase> client, bool replace) {
    if (!replace && _clients.contains(type)) {
        throw std::logic_error(fmt::format("Client of type {} is already registered. Use replace=true to override.",
                                           Corvel::TypeName(type)));
    }
    _clients[type] = std::move(client);
}

// A copy, so that a client may register or remove others while a caller loops over the list.
std::vector<Ref<NakamaClientBase>> NakamaServer::GetClients() const {
    std::vector<Ref<NakamaClientBase>> clients;
    for (const auto& [type, client] : _clients) {
        clients.push_back(client);
    }
    return clients;
}

} // namespace Corvel::Backend
