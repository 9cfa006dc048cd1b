/*
 * Keeps one push token for each account in push_tokens and tells the app what became of it. An
 * update looks the token up by digest, takes it from other accounts, stores it sealed and echoes
 * it back with its first date; a delete drops the account's row. AddPushService ties these
 * handlers to their calls.
 */
#include "server/Services.h"
#include "server/core/Bounds.h"
#include "server/core/Crypto.h"
#include "server/core/Router.h"
#include "wire/push.pb.h"

namespace Corvel::Server {
namespace {

using Action = Wire::FcmTokenAction;

constexpr size_t MaxTokenBytes = 4096;

void SetAction(const Call& call, Action::TokenActionType type, Wire::FcmTokenData& data) {
    data.mutable_last_action()->set_action_type(type);
    data.mutable_last_action()->set_unix(call.Now);
}

Wire::FcmTokenUpdateResp UpdateToken(Call& call, const Wire::FcmTokenUpdateReq& request) {
    RequireText(request.token(), "The push token", MaxTokenBytes);
    if (!Wire::MobilePlatform_IsValid(request.platform())) {
        throw Refusal(StatusCode::InvalidArgument, "The platform is unknown.");
    }
    const auto digest = Crypto::Digest(request.token());
    // Read before the writes below, since afterwards the row would be there in either case. A
    // token sent again keeps its first date; another token from the same account starts at now.
    const auto known =
        call.Db.First("SELECT created FROM push_tokens WHERE user = ? AND digest = ?", {call.UserId, digest});
    const auto created = known ? known->Number(0) : call.Now;
    // Also takes the token from the account that the device was signed in to before.
    call.Db.Run("DELETE FROM push_tokens WHERE digest = ? AND user <> ?", {digest, call.UserId});
    // The conflict is on the user alone, so an account has one row: a token from a second device
    // replaces that of the first.
    call.Db.Run(
        R"(INSERT INTO push_tokens (user, digest, sealed, platform, created) VALUES (?1, ?2, ?3, ?4, ?5)
           ON CONFLICT (user) DO UPDATE SET digest = ?2, sealed = ?3, platform = ?4, created = ?5)",
        {call.UserId, digest, Crypto::Seal(request.token(), call.Config.TokenSecret), request.platform(), created});

    Wire::FcmTokenUpdateResp response;
    SetAction(call, known ? Action::Resend : Action::Create, *response.mutable_data());
    auto& token = *response.mutable_data()->mutable_token();
    token.set_token(request.token());
    token.set_platform(request.platform());
    token.set_created_unix(created);
    return response;
}

Wire::FcmTokenDeleteResp DeleteToken(Call& call, const Wire::FcmTokenDeleteReq&) {
    // An account without a token gets the same answer, so the call can be repeated.
    call.Db.Run("DELETE FROM push_tokens WHERE user = ?", {call.UserId});
    Wire::FcmTokenDeleteResp response;
    SetAction(call, Action::Delete, *response.mutable_data());
    return response;
}

// This server sends no notifications, so it has none to mark.
Wire::FcmNotificationConsumedResp NotificationConsumed(Call&, const Wire::FcmNotificationConsumedReq& request) {
    RequireText(request.message_id(), "The message id", MaxTokenBytes);
    return {};
}

} // namespace

void AddPushService(Router& router) {
    router.Add(Rpc::FcmTokenUpdate, UpdateToken);
    router.Add(Rpc::FcmTokenDelete, DeleteToken);
    router.Add(Rpc::FcmNotificationConsumed, NotificationConsumed);
}

} // namespace Corvel::Server
