/*
 * Sends the account calls to the server, turns the wire messages into the client's own records and
 * logs failures by how much they matter. Each public method fills a request, passes the call
 * through Logged and maps the response if it needs one. Logged waits for the call, and on failure
 * has LogFailure choose between silence, a warning and a full error before it throws the same
 * exception on. The Expected value that a method gives is what decides which refusals are mere
 * warnings; it changes the log and not what the caller receives.
 */
#include "backend/client/adapters/GrpcAccountClient.h"

#include "backend/client/adapters/NakamaProtoMapper.h"
#include "backend/client/package/NakamaLogger.h"
#include "engine/data/Enum.h"
#include "wire/Rpc.h"
#include "wire/account.pb.h"

#include <fmt/format.h>
#include <google/protobuf/empty.pb.h>

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace Corvel::Backend {
namespace {

/// The refusals that an operation's callers reckon with, which are only warnings.
/// What a call may meet in ordinary play. A proof of an address may also meet the player's own mistakes: a wrong code
/// or password, too many tries; the player is told of those.
enum class Expected { Nothing, Conflict, ConflictOrWrongTokenMode, EndedSession, AddressProof };

// Consulted for AddressProof alone. Under another Expected value the same statuses can mean a
// fault: PermissionDenied on GetAccountAsync is logged as an error.
bool IsPlayersMistake(RpcStatus status) {
    return status == RpcStatus::PermissionDenied || status == RpcStatus::Unauthenticated ||
           status == RpcStatus::ResourceExhausted || status == RpcStatus::InvalidArgument;
}

// Protobuf gives an unset time as zero, which would look like a real date, so presence is tested
// and an absent time becomes MinValue.
User MapUser(const Wire::User& user) {
    return {
        .Id = user.id(),
        .DisplayName = user.display_name(),
        .CountryCode = user.country_code(),
        .AvatarId = user.avatar_id(),
        .AvatarUrl = user.avatar_url(),
        .FrameId = user.frame_id(),
        .BadgeIds = NakamaProtoMapper::MapTexts(user.badge_ids()),
        .FacebookId = user.facebook_id(),
        .GoogleId = user.google_id(),
        .CreateTime = user.has_create_time() ? NakamaProtoMapper::MapTime(user.create_time()) : DateTime::MinValue(),
        .UpdateTime = user.has_update_time() ? NakamaProtoMapper::MapTime(user.update_time()) : DateTime::MinValue(),
        .AppleId = user.apple_id(),
        .GameCenterId = user.gamecenter_id(),
        .DeviceIds = NakamaProtoMapper::MapTexts(user.device_ids()),
        .QuorvinIds = NakamaProtoMapper::MapTexts(user.quorvin_ids()),
    };
}

Account MapAccount(const Wire::Account& wire) {
    Account account{.Email = wire.email()};
    // An account without a user keeps a default User, and one without a disable time keeps the
    // default DisableTime.
    if (wire.has_user()) {
        account.User = MapUser(wire.user());
    }
    for (const Wire::AccountDevice& device : wire.devices()) {
        account.Devices.push_back({device.id()});
    }
    if (wire.has_disable_time()) {
        account.DisableTime = NakamaProtoMapper::MapTime(wire.disable_time());
    }
    return account;
}

/// Empty for a refusal that is not expected.
std::string WarningFor(const RpcError& error, std::string_view operation, Expected expected) {
    // The values under which AlreadyExists is an ordinary answer. This test comes first, so a
    // conflict gets the merge wording even where a later branch would also match.
    const bool isLink = expected == Expected::Conflict || expected == Expected::ConflictOrWrongTokenMode ||
                        expected == Expected::AddressProof;
    if (isLink && error.Status() == RpcStatus::AlreadyExists) {
        return fmt::format("{} returned AlreadyExists (expected for account-link conflicts; handled via the "
                           "account-merge flow, not an error). Detail: {}",
                           operation, error.Detail());
    }
    // The order of the AddressProof branches is free, as their statuses do not overlap; a status
    // in neither, such as an internal error, falls to the end and is logged as an error.
    if (expected == Expected::AddressProof && IsPlayersMistake(error.Status())) {
        return fmt::format("{} refused ({}), which the player is told: {}", operation, error.StatusName(),
                           error.Detail());
    }
    // A sign-in that finds no server, or a busy one, tells the player so; neither is a fault of the game's.
    if (expected == Expected::AddressProof &&
        (error.Status() == RpcStatus::Unavailable || error.Status() == RpcStatus::DeadlineExceeded)) {
        // The mail reason is tested before the busy one, so it is named even if both hold. A
        // DeadlineExceeded with neither is reported as "no server".
        const char* found = error.Reason() == RpcReason::MailNotSent ? "the server's mail relay failing"
                            : error.ServerIsBusy()                   ? "the server busy"
                                                                     : "no server";
        return fmt::format("{} found {} ({}), which the player is told: {}", operation, found, error.StatusName(),
                           error.Detail());
    }
    // No status is tested here: whatever AlreadyExists did not catch is a warning, a lost
    // connection included, since the caller may still try the other Google call.
    if (expected == Expected::ConflictOrWrongTokenMode) {
        return fmt::format("{} failed ({}); caller may fall back to an alternate Google token mode. Detail: {}",
                           operation, error.StatusName(), error.Detail());
    }
    // A sign-out goes on without the server, which ends the session by itself once its refresh token expires.
    if (expected == Expected::EndedSession &&
        (error.Status() == RpcStatus::Unavailable || error.Status() == RpcStatus::DeadlineExceeded)) {
        return fmt::format("{} found no server ({}); the sign-out goes on here: {}", operation, error.StatusName(),
                           error.Detail());
    }
    if (expected == Expected::EndedSession && error.Status() == RpcStatus::Unauthenticated) {
        return fmt::format("{} rejected as {} ({}); the session is no longer valid, expected when the account was "
                           "deleted first.",
                           operation, error.StatusName(), error.Detail());
    }
    // The empty text tells LogFailure to log an error, so a new Expected value without a branch
    // above is logged in full.
    return {};
}

void LogFailure(const std::exception_ptr& thrown, std::string_view operation, Expected expected) {
    // A cancelled call was ended on this side and is not a failure, so nothing is logged; Logged
    // still passes the cancellation on.
    if (GrpcCallCancellation::IsCancellation(thrown)) {
        return;
    }
    // Null when the exception is not an RpcError; the warning is then empty and the exception is
    // logged as an error.
    const auto* refusal = ErrorAs<RpcError>(thrown);
    if (const std::string warning = refusal ? WarningFor(*refusal, operation, expected) : ""; !warning.empty()) {
        NakamaLogger::Accounts().Warn(warning);
    } else {
        NakamaLogger::Accounts().Exception(thrown, fmt::format("{} failed", operation));
    }
}

// The operation is a view that is read after the call has been awaited, so its text must outlive
// the task; the callers here pass literals. The default, Nothing, makes each failure but a
// cancellation an error in the log.
template <class Response>
Task<Response> Logged(Task<Response> call, std::string_view operation, Expected expected = Expected::Nothing) {
    try {
        co_return co_await call;
    } catch (const std::exception&) {
        LogFailure(std::current_exception(), operation, expected);
        // Rethrown as it was, so callers can still tell a conflict from a lost connection by its
        // status.
        throw;
    }
}

} // namespace

// Without a session token the call goes out under the current session.
Task<Account> GrpcAccountClient::GetAccountAsync(CancellationToken token, std::optional<std::string> sessionToken) {
    const CallOptions options{.Token = token, .SessionToken = sessionToken};
    co_return MapAccount(co_await Logged(CallAsync(Rpc::GetAccount, {}, options), "GetAccountAsync"));
}

Task<MergeAccountResult> GrpcAccountClient::MergeAccountAsync(std::string fromAccountSessionToken,
                                                              CancellationToken token,
                                                              std::optional<std::string> overrideToken) {
    // The text checks in these methods stand before the request and outside Logged, so what they
    // throw is not logged here.
    RequireText(fromAccountSessionToken, "Session token", "fromAccountSessionToken");
    Wire::MergeAccountReq request;
    request.set_from_account_session_token(fromAccountSessionToken);
    // Two tokens take part: the one in the request names the account to merge from, while the
    // override stands in for the session that makes the call.
    const CallOptions options{.Token = token, .SessionToken = overrideToken};
    const auto response = co_await Logged(CallAsync(Rpc::MergeAccount, request, options), "MergeAccountAsync");
    // A response without an account gives an empty result rather than an account with blank
    // fields.
    co_return response.has_account() ? MergeAccountResult{MapAccount(response.account())} : MergeAccountResult{};
}

Task<DeleteAccountResult> GrpcAccountClient::DeleteAccountAsync(CancellationToken token) {
    co_await Logged(CallAsync(Rpc::DeleteAccount, {}, {token}), "DeleteAccountAsync");
    // A refusal has already thrown at the await, so reaching this line means that the server
    // accepted the deletion; callers learn of a failure from the exception and not from Success
    // being false.
    co_return DeleteAccountResult{.Success = true};
}

Task<> GrpcAccountClient::LinkDeviceAsync(std::string deviceId, CancellationToken token) {
    RequireText(deviceId, "Device ID", "deviceId");
    Wire::LinkDeviceReq request;
    request.set_id(deviceId);
    // Only AlreadyExists is softened to a warning. If the server cannot be reached, linking a
    // device is logged as an error, unlike the e-mail calls.
    co_await Logged(CallAsync(Rpc::LinkDevice, request, {token}), "LinkDeviceAsync", Expected::Conflict);
}

Task<> GrpcAccountClient::LinkEmailAsync(std::string email, std::string password, std::string code,
                                         CancellationToken token) {
    RequireText(email, "Email", "email");
    RequireText(password, "Password", "password");
    RequireText(code, "Code", "code");
    Wire::LinkEmailReq request;
    request.set_email(email);
    request.set_password(password);
    request.set_code(code);
    // A wrong code, a wrong password or an unreachable server is a warning here, yet it still
    // reaches the caller as an exception, which is how the player can be told.
    co_await Logged(CallAsync(Rpc::LinkEmail, request, {token}), "LinkEmailAsync", Expected::AddressProof);
}

Task<> GrpcAccountClient::LinkGoogleAsync(std::string idToken, CancellationToken token) {
    RequireText(idToken, "Token", "token");
    Wire::LinkGoogleReq request;
    request.set_token(idToken);
    // Shares its Expected value with LinkGoogleWithCodeAsync: one sends an id token, the other a
    // code, and a refusal of either may lead the caller to try the other.
    co_await Logged(CallAsync(Rpc::LinkGoogle, request, {token}), "LinkGoogleAsync",
                    Expected::ConflictOrWrongTokenMode);
}

Task<> GrpcAccountClient::LinkGoogleWithCodeAsync(std::string code, CancellationToken token) {
    RequireText(code, "Code", "code");
    Wire::LinkGoogleWithCodeReq request;
    request.set_code(code);
    co_await Logged(CallAsync(Rpc::LinkGoogleWithCode, request, {token}), "LinkGoogleWithCodeAsync",
                    Expected::ConflictOrWrongTokenMode);
}

Task<> GrpcAccountClient::LinkEmailRequestCodeAsync(std::string email, CancellationToken token) {
    RequireText(email, "Email", "email");
    Wire::LinkEmailRequestCodeReq request;
    request.set_email(email);
    // Here the warning may also say that the mail relay failed, which is kept apart from a server
    // that cannot be found.
    co_await Logged(CallAsync(Rpc::LinkEmailRequestCode, request, {token}), "LinkEmailRequestCodeAsync",
                    Expected::AddressProof);
}

// Sends the address and code without a password; LinkEmailAsync sends the code again together with
// the password.
Task<> GrpcAccountClient::LinkEmailVerifyCodeAsync(std::string email, std::string code, CancellationToken token) {
    RequireText(email, "Email", "email");
    RequireText(code, "Code", "code");
    Wire::LinkEmailVerifyCodeReq request;
    request.set_email(email);
    request.set_code(code);
    co_await Logged(CallAsync(Rpc::LinkEmailVerifyCode, request, {token}), "LinkEmailVerifyCodeAsync",
                    Expected::AddressProof);
}

Task<UnlinkDeviceResult> GrpcAccountClient::UnlinkDeviceAsync(std::string deviceId, bool force,
                                                              CancellationToken token) {
    RequireText(deviceId, "Device ID", "deviceId");
    Wire::UnlinkDeviceV2Req request;
    request.set_id(deviceId);
    request.set_force(force);
    // EndedSession fits a sign-out: a missing server or a session that is already invalid gives a
    // warning. The exception is still thrown, so the caller must catch it to go on.
    const auto response =
        co_await Logged(CallAsync(Rpc::UnlinkDeviceV2, request, {token}), "UnlinkDeviceAsync", Expected::EndedSession);
    // A call that succeeds can still carry a failed status, so callers must read the result. A
    // number that the enum does not know becomes Failure instead of an invalid enum value.
    co_return UnlinkDeviceResult{
        Enum::FromNumber<UnlinkDeviceStatus>(response.status()).value_or(UnlinkDeviceStatus::Failure)};
}

Task<> GrpcAccountClient::UnlinkEmailAsync(CancellationToken token) {
    // Conflict softens AlreadyExists alone, so an ended session is logged as an error here, unlike
    // in UnlinkDeviceAsync.
    co_await Logged(CallAsync(Rpc::UnlinkEmail, {}, {token}), "UnlinkEmailAsync", Expected::Conflict);
}

Task<> GrpcAccountClient::UnlinkGoogleAsync(CancellationToken token) {
    co_await Logged(CallAsync(Rpc::UnlinkGoogle, {}, {token}), "UnlinkGoogleAsync", Expected::Conflict);
}

} // namespace Corvel::Backend
