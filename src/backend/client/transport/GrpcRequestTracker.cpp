/*
 * Logs a numbered line when a call starts and another when it returns or throws, or passes the
 * call straight on while tracing is off. Overlapping calls interleave in the log, and the number
 * is what ties their lines together. Two methods also carry a set of parameters in their request,
 * which is parsed back out of the serialized bytes and logged after the start line. The response
 * or the exception reaches the caller unchanged.
 */
#include "backend/client/transport/GrpcRequestTracker.h"

#include "backend/client/package/NakamaLogger.h"
#include "backend/client/transport/RpcError.h"
#include "engine/data/Enum.h"
#include "engine/data/Strings.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "wire/Rpc.h"
#include "wire/features.pb.h"
#include "wire/session.pb.h"

#include <fmt/format.h>

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel::Backend {
namespace {

// gRPC puts one byte of compression flag and four of length before each message, so a request of
// 120 bytes is logged as 125.
constexpr size_t FrameHeaderBytes = 5;

void TrackQnParams(const Wire::QNParams& context) {
    // A protobuf map has no fixed order, so two lines with equal parameters can list them
    // differently.
    std::vector<std::string> custom;
    for (const auto& [key, value] : context.custom_params()) {
        custom.push_back(key + "=" + value);
    }
    NakamaLogger::Tracking().Info(fmt::format(
        "QnParams: AppVersion={}, BundleId={}, Platform={}, UserId={}, QxVersion={}, AdvertisingId={}, AdjustAdId={}, "
        "DeveloperDeviceId={}, DeviceManufacturer={}, DeviceModel={}, Locale={}, SessionId={}, AppOpenCount={}, "
        "GamesCount={}, SessionsCount={}, BestScore={}, Level={}, WinRate={}, ActivityDaysCount={}, "
        "DaysSinceInstall={}, LastActiveSince={}, CustomParams=[{}]",
        context.app_version(), context.bundle_id(), context.platform(), context.user_id(), context.qx_version(),
        context.advertising_id(), context.adjust_ad_id(), NakamaLogger::Fingerprint(context.developer_device_id()),
        context.device_manufacturer(), context.device_model(), context.locale(), context.session_id(),
        context.app_open_count(), context.games_count(), context.sessions_count(), context.best_score(),
        context.level(), context.win_rate(), context.activity_days_count(), context.days_since_install(),
        context.last_active_since(), Strings::Join(custom, ", ")));
}

// The path is compared before the parse, so the bytes are only read as the type of their own
// method. Bytes that do not parse log nothing, and the call still goes out.
template <class Request, class Response>
void TrackContextOf(RpcMethod<Request, Response> method, const UnaryCall& call) {
    if (Request request; call.Path == method.Path && request.ParseFromString(call.Request)) {
        TrackQnParams(request.qn_params());
    }
}

// A status that the error carries itself wins; only other exceptions are sorted into cancelled or
// unknown.
RpcStatus StatusOf(const std::exception_ptr& thrown) {
    if (const auto* error = ErrorAs<RpcError>(thrown)) {
        return error->Status();
    }
    return IsCancellation(thrown) ? RpcStatus::Cancelled : RpcStatus::Unknown;
}

void TrackFailure(std::int64_t id, std::string_view path, const std::exception_ptr& thrown, double milliseconds) {
    const RpcStatus status = StatusOf(thrown);
    const std::string what =
        fmt::format("{} - {}: {} (duration: {:.2f}ms)", path, Enum::Name(status), Log::Describe(thrown), milliseconds);
    // These three are warnings. All other statuses are errors, including the Unknown that
    // `StatusOf` gives to an exception that is neither an `RpcError` nor a cancellation.
    if (status == RpcStatus::Cancelled || status == RpcStatus::DeadlineExceeded || status == RpcStatus::Unavailable) {
        NakamaLogger::Tracking().Warn(fmt::format("[{}] Request failed (transient): {}", id, what));
    } else {
        NakamaLogger::Tracking().Error(fmt::format("[{}] Request failed: {}", id, what));
    }
}

} // namespace

Task<std::string> GrpcRequestTracker::InterceptAsync(UnaryCall call, Ref<CallInvoker> next) {
    // Not a coroutine: without tracing the caller gets the next invoker's own task, and no number
    // is used up.
    return _enableTraceLogs ? TraceAsync(std::move(call), next) : next->CallAsync(std::move(call));
}

Task<std::string> GrpcRequestTracker::TraceAsync(UnaryCall call, Ref<CallInvoker> next) {
    // Taken before the first suspension and kept in the coroutine, because other calls advance the
    // counter while this one waits.
    const std::int64_t id = _nextRequestId++;
    NakamaLogger::Tracking().Info(fmt::format("[{}] Request started: {} (size: {} bytes)", id, call.Path,
                                              call.Request.size() + FrameHeaderBytes));
    TrackContextOf(Rpc::OnSessionInit, call);
    TrackContextOf(Rpc::FeatureInstanceList, call);

    // The start is captured here, after the request was logged and parsed, so that work is not
    // counted. A difference of 0.25 seconds is printed as 250.00ms.
    const auto milliseconds = [start = Clock::Monotonic()] { return (Clock::Monotonic() - start) * 1000; };
    try {
        // Passed on without a move, since both outcomes below still read `call`.
        std::string response = co_await next->CallAsync(call);
        NakamaLogger::Tracking().Info(
            fmt::format("[{}] Request completed: {} (duration: {:.2f}ms, response size: {} bytes)", id, call.Path,
                        milliseconds(), response.size() + FrameHeaderBytes));
        co_return response;
    } catch (...) {
        TrackFailure(id, call.Path, std::current_exception(), milliseconds());
        throw;
    }
}

} // namespace Corvel::Backend
