/*
 * Checks the arguments of the push-token and notification calls, sends them, and turns the token
 * answers into FcmTokenData. RequireText and ToWire run before CallAsync, so a platform or
 * consumption type outside its enumeration throws std::out_of_range and nothing is sent. The
 * answers of UpdateToken and DeleteToken pass through MapTokenDataSafe, where one that cannot be
 * mapped becomes a warning and an empty optional.
 */
#include "backend/client/adapters/GrpcFcmClient.h"

#include "backend/client/adapters/WireEnum.h"
#include "backend/client/package/NakamaLogger.h"
#include "wire/Rpc.h"
#include "wire/push.pb.h"

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace Corvel::Backend {
namespace {

FcmTokenData MapTokenData(const Wire::FcmTokenData& wire) {
    FcmTokenData data;
    // Either part may be absent on the wire; its field then keeps the value FcmTokenData starts
    // with.
    if (wire.has_last_action()) {
        const Wire::FcmTokenAction& action = wire.last_action();
        data.LastAction = {RequireMember<FcmTokenActionType>(action.action_type(), "actionType"), action.unix()};
    }
    if (wire.has_token()) {
        const Wire::FcmToken& token = wire.token();
        data.Token = {token.token(), RequireMember<MobilePlatform>(token.platform(), "platform"), token.created_unix()};
    }
    return data;
}

// Only the mapping runs inside the try. The callers await the RPC while forming the argument, so a
// failed call still reaches their own caller as an exception. An unknown number in either
// enumeration loses the whole answer, the readable half included.
template <class Response>
std::optional<FcmTokenData> MapTokenDataSafe(const Response& response) {
    try {
        return response.has_data() ? std::optional(MapTokenData(response.data())) : std::nullopt;
    } catch (const std::out_of_range& error) {
        NakamaLogger::Fcm().Warn(
            fmt::format("FCM token RPC succeeded but its response could not be mapped: {}", error.what()));
        return std::nullopt;
    }
}

} // namespace

Task<std::optional<FcmTokenData>> GrpcFcmClient::UpdateToken(std::string pushToken, MobilePlatform platform,
                                                             CancellationToken token) {
    RequireText(pushToken, "token", "token");
    Wire::FcmTokenUpdateReq request;
    request.set_token(pushToken);
    request.set_platform(ToWire<Wire::MobilePlatform>(platform, "platform"));
    co_return MapTokenDataSafe(co_await CallAsync(Rpc::FcmTokenUpdate, request, {token}));
}

Task<std::optional<FcmTokenData>> GrpcFcmClient::DeleteToken(CancellationToken token) {
    co_return MapTokenDataSafe(co_await CallAsync(Rpc::FcmTokenDelete, {}, {token}));
}

Task<> GrpcFcmClient::NotificationConsumed(std::string messageId, std::int64_t openedUnix,
                                           FcmConsumptionType consumptionType, CancellationToken token) {
    RequireText(messageId, "messageId", "messageId");
    Wire::FcmNotificationConsumedReq request;
    request.set_message_id(messageId);
    request.set_opened_unix(openedUnix);
    request.set_consumption_type(ToWire<Wire::FcmConsumptionType>(consumptionType, "consumptionType"));
    // Nothing of the answer is passed on, but the await lets a failure reach the caller.
    co_await CallAsync(Rpc::FcmNotificationConsumed, request, {token});
}

} // namespace Corvel::Backend
