#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

namespace Tls {
class ServerTrust;
}

struct HttpHeader {
    std::string Name;
    std::string Value;
};

struct HttpRequest {
    std::string Url;
    std::string Method = "GET";
    std::vector<HttpHeader> Headers;
    std::string Body;
    /// For the whole exchange, in real time; 0 for none.
    float TimeoutSeconds = 30.f;
    /// Such as "http://host:3128"; when empty, the environment's, but for a server judged by `Trust`, which is reached
    /// directly, as the game reaches its own.
    std::string Proxy;
    /// When set, it alone decides on the certificate of an HTTPS server, in place of the system's authorities.
    std::shared_ptr<Tls::ServerTrust> Trust;
    /// HTTP/2 only, as a gRPC server speaks it.
    bool IsHttp2 = false;
};

/// `ProtocolError` is an answer with a status of 400 or more.
enum class HttpResult { Success, ConnectionError, TimedOut, ProtocolError };

struct HttpResponse {
    HttpResult Result = HttpResult::ConnectionError;
    /// 0 when there was no answer.
    int StatusCode = 0;
    std::string ReasonPhrase;
    std::vector<HttpHeader> Headers;
    std::string Body;
    /// Empty on success.
    std::string Error;

    bool IsSuccess() const { return Result == HttpResult::Success; }
    /// By name, in any case.
    std::optional<std::string> Header(std::string_view name) const;
};

/// HTTP and HTTPS requests that complete on the main loop. A failure is an answer, never an exception; cancelling
/// ends the wait at once and abandons the transfer.
class Http {
public:
    static Task<HttpResponse> SendAsync(HttpRequest request, CancellationToken token = {});
    static Task<HttpResponse> GetAsync(std::string url, float timeoutSeconds, CancellationToken token = {});
    /// Whether or not the game counts the network as reachable: for asking whether a server answers, which is how the
    /// game finds out.
    static Task<HttpResponse> SendEvenOfflineAsync(HttpRequest request, CancellationToken token = {});
};

} // namespace Corvel
