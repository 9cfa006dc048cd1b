#pragma once

#include "backend/client/transport/CallInvoker.h"

#include <cstdint>
#include <string>

namespace Corvel::Backend {

/// Traces the size, the duration and the outcome of every call. It never writes what a call carries to sign in.
class GrpcRequestTracker final : public IInterceptor {
public:
    explicit GrpcRequestTracker(bool enableTraceLogs) : _enableTraceLogs(enableTraceLogs) {}

    Task<std::string> InterceptAsync(UnaryCall call, Ref<CallInvoker> next) override;

private:
    Task<std::string> TraceAsync(UnaryCall call, Ref<CallInvoker> next);

    bool _enableTraceLogs;
    std::int64_t _nextRequestId = 1;
};

} // namespace Corvel::Backend
