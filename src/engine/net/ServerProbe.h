#pragma once

#include "engine/async/Task.h"
#include "engine/net/Http.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace Corvel {

/// What a server is asked to show that it runs: a connection secured by its certificate's pin, then one call, over
/// HTTP/2 as a gRPC server speaks it.
struct ServerQuestion {
    /// "host:port".
    std::string Address;
    /// The fingerprint that its certificate must have (`Tls::Fingerprint`); without one, any certificate is taken.
    std::optional<std::string> Pin;
    /// Such as "/package.Service/Method".
    std::string Path;
    std::vector<HttpHeader> Headers;
    std::string Body;
};

/// Whether a server answers at an address, asked on a thread of its own, so that no other I/O waits behind a server
/// that lets a connection hang. A server that takes the connection and says nothing, or that has hung, does not.
class ServerProbe {
public:
    /// False for an address that names no host, a refusal, another certificate than the pin's, or no answer to the
    /// call within the time. Any answer counts, a refusal of the call included: the server runs.
    static Task<bool> AnswersAsync(ServerQuestion question, std::chrono::milliseconds timeout);
};

} // namespace Corvel
