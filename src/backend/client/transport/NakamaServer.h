#pragma once

#include "backend/client/records/QnParams.h"
#include "backend/client/transport/CallInvoker.h"
#include "backend/client/transport/NakamaClientBase.h"
#include "engine/data/OrderedMap.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

namespace Corvel::Sdk {
class ITrustedTimeService;
}

namespace Corvel::Backend {

class SessionStore;
struct NakamaEnvironmentDefinition;

/// The one connection to the backend: its channel, the interceptors around that, the adapters, and their headers.
class NakamaServer final : public Object {
public:
    using ChannelFactory = std::function<Ref<Channel>(const std::string& serverUrl)>;

    NakamaServer(ChannelFactory createChannel, std::shared_ptr<Sdk::ITrustedTimeService> trustedTimeService);

    /// The last one added sees a call first. It takes effect with the next channel.
    NakamaServer& AddInterceptor(Ref<IInterceptor> interceptor);
    void SetSessionProvider(Handle<SessionStore> provider) { _sessionProvider = std::move(provider); }

    /// Opens the channel and readies the adapters. Asking for another environment meanwhile cancels the attempt.
    Task<> InitializeAsync(const NakamaEnvironmentDefinition& server);
    /// Closes the channel and forgets the adapters.
    void Shutdown();

    /// Empty while there is none.
    const Ref<CallInvoker>& GetChannel() const { return _channel; }
    // Empty without a session.
    std::string UserId() const;
    std::string AuthToken() const;

    Task<QnParams> GetQXParamsAsync() const;
    /// With the given token, or else the current session's.
    CallMetadata GetUserMetadata(const std::optional<std::string>& userToken = {}) const;
    CallMetadata GetServerMetadata() const;
    /// The trusted time, as a call's header has it.
    std::string SentAt() const;

    /// A second one of a type throws `std::logic_error`, unless it is to replace the first.
    template <class T>
    void RegisterClient(const Ref<T>& client, bool replace = false) {
        Register(typeid(T), client, replace);
    }

    template <class T>
    Ref<T> TryGetClient() const {
        const Ref<NakamaClientBase>* client = _clients.TryGet(typeid(T));
        return client ? client->As<T>() : nullptr;
    }

    template <class T>
    Ref<T> GetClient() const {
        const Ref<T> client = TryGetClient<T>();
        return client ? client : throw std::logic_error("No client registered for type " + Corvel::TypeName<T>());
    }

    template <class T>
    bool UnregisterClient() {
        return _clients.erase(typeid(T)) > 0;
    }

    std::vector<Ref<NakamaClientBase>> GetClients() const;

private:
    void Register(const std::type_info& type, Ref<NakamaClientBase> client, bool replace);
    Task<> RunInitializationAsync(CancellationToken token);
    Task<> InitializeClientsAsync(CancellationToken token);
    void OpenChannel();
    void CloseChannel();
    CallMetadata MakeMetadata(std::string authorization) const;

    ChannelFactory _createChannel;
    std::shared_ptr<Sdk::ITrustedTimeService> _trustedTimeService;
    Handle<SessionStore> _sessionProvider;
    OrderedMap<std::type_index, Ref<NakamaClientBase>> _clients;
    std::vector<Ref<IInterceptor>> _callInterceptors;
    Ref<Channel> _rawChannel;
    Ref<CallInvoker> _channel;
    std::string _serverUrl;
    std::string _serverKey;
    bool _isInitialized = false;
    Task<> _initializeTask;
    CancellationSource _initialization;
};

} // namespace Corvel::Backend
