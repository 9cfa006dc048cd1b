#pragma once

#include "backend/client/transport/CallMetadata.h"
#include "engine/async/Task.h"

#include <optional>
#include <string>
#include <string_view>

namespace Corvel::Backend {

/// One request on its way, already serialised.
struct UnaryCall {
    /// One of the constants in wire/Rpc.h.
    std::string_view Path;
    std::string Request;
    CallMetadata Metadata;
    /// On `Clock::Monotonic`.
    std::optional<double> Deadline;
    CancellationToken Token;
};

/// Whatever takes a call: the channel, or an interceptor in front of it.
class CallInvoker : public Object {
public:
    /// Answers the response's bytes on the main thread, or throws `RpcError`.
    virtual Task<std::string> CallAsync(UnaryCall call) = 0;
};

/// The connection to one server.
class Channel : public CallInvoker {
public:
    /// Cancels the calls in flight, and every later one.
    virtual void Shutdown() = 0;
};

/// A link in the chain between the adapters and the channel.
class IInterceptor : public Object {
public:
    /// May pass the call to `next` any number of times.
    virtual Task<std::string> InterceptAsync(UnaryCall call, Ref<CallInvoker> next) = 0;
    virtual void Start() {}
    virtual void Stop() {}
};

} // namespace Corvel::Backend
