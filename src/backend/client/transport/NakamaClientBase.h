#pragma once

#include "backend/client/transport/CallMetadata.h"
#include "backend/client/transport/RpcError.h"
#include "engine/async/Task.h"
#include "engine/object/Event.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace Corvel {
template <class Request, class Response>
struct RpcMethod;
}

namespace Corvel::Backend {

class NakamaServer;

/// An argument that a call cannot do without.
class ArgumentError : public std::invalid_argument {
public:
    ArgumentError(const std::string& message, std::string parameter)
        : std::invalid_argument(message), Parameter(std::move(parameter)) {}

    std::string Parameter;
};

/// Who a call says that it is from.
enum class Credentials { Session, ServerKey, None };

struct CallOptions {
    CancellationToken Token;
    Credentials From = Credentials::Session;
    /// In place of the current session's. Such a call is never replayed.
    std::optional<std::string> SessionToken;
    /// Covers the recovery of the session and the replay too.
    std::optional<double> TimeoutSeconds;
};

/// The base of the adapters, each of which turns the calls of one service into records. Register one with
/// `NakamaServer::RegisterClient`, and include the messages only in its source file:
///
///     const auto response = co_await CallAsync(Rpc::GetFriends, request, {.Token = token});
class NakamaClientBase : public Object {
public:
    bool IsReady() const { return _isReady; }
    /// Runs the handler once: when the adapter becomes ready, or now.
    void OnIsReady(const Object* owner, Action handler);

    /// Called by the server for each channel that it opens. An override ends with the base's.
    virtual Task<> InitializeAsync(NakamaServer& server);
    /// Called once every adapter has been initialised.
    virtual Task<> PostInitializeAsync() { return {}; }

protected:
    /// Throws `ArgumentError`: "<what> cannot be null or empty".
    static void RequireText(std::string_view text, std::string_view what, std::string_view parameter);

    /// Throws `std::logic_error` before the adapter is ready.
    NakamaServer& Server() const;

    /// A call that is rejected for its session is sent once more with a fresh one. Throws `RpcError`.
    template <class Request, class Response>
    Task<Response> CallAsync(RpcMethod<Request, Response> method, const std::type_identity_t<Request>& request,
                             CallOptions options = {}) const {
        return ParseAsync<Response>(SendAsync(method.Path, request.SerializeAsString(), std::move(options)));
    }

private:
    template <class Response>
    static Task<Response> ParseAsync(Task<std::string> bytes) {
        Response response;
        if (!response.ParseFromString(co_await bytes)) {
            throw RpcError(RpcStatus::Internal, "The response cannot be parsed.");
        }
        co_return response;
    }

    Task<std::string> SendAsync(std::string_view path, std::string request, CallOptions options) const;
    void MarkReady();

    Handle<NakamaServer> _server;
    bool _isReady = false;
    Event<> _becameReady;
};

} // namespace Corvel::Backend
