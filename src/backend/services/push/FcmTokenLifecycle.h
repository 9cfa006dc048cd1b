#pragma once

#include "backend/client/adapters/GrpcFcmClient.h"

#include <exception>
#include <string>

namespace Corvel::Backend {

class NakamaApiService;

/// Keeps the backend told of this device's push token: it registers the latest after each sign-in and deletes it before
/// a logout. A token that could not be sent waits for the next occasion. Failures are only logged.
class FcmTokenLifecycle final : public Object {
public:
    FcmTokenLifecycle(Ref<GrpcFcmClient> client, Handle<NakamaApiService> api, MobilePlatform platform);

    Event<> StateChanged;

    bool HasToken() const { return !_lastToken.empty(); }
    const std::string& LastToken() const { return _lastToken; }
    bool IsTokenRegistered() const { return HasToken() && CanCallBackend() && _pendingToken.empty(); }

    void TokenReceived(const std::string& token);
    void Dispose();

private:
    bool CanCallBackend() const { return _isAuthenticated && !_serverFcmUnsupported; }
    void AnnounceAndTrySend();
    Task<> SendLoopAsync();
    Task<> SendAsync(std::string token);
    void OnSendFailed(const std::exception_ptr& thrown);
    void OnDeleteFailed(const std::exception_ptr& thrown);

    void OnAuthenticationCompleted(const std::string& userId, bool recovered);
    Task<> OnPreLogout(CancellationToken token);
    Task<> OnLogout();

    Ref<GrpcFcmClient> _client;
    Handle<NakamaApiService> _api;
    MobilePlatform _platform;
    std::string _lastToken;
    std::string _pendingToken;
    /// Since the send loop last looked.
    bool _sendRequested = false;
    bool _isAuthenticated = false;
    bool _isSending = false;
    bool _serverFcmUnsupported = false;
    bool _disposed = false;
};

} // namespace Corvel::Backend
