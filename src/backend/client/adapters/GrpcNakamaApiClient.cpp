/*
 * Fills the wire requests for sign-in, session and start-up calls and awaits CallAsync for each.
 * The credentials differ: EchoAsync sends none, the sign-in, refresh and logout calls use the
 * server key, and OnSessionInitAsync names none and so takes the default of the call options.
 * Answers that carry a session go through MapSession and are returned without being kept.
 * OnSessionInitAsync is the one call here that writes shared state, as it may store a rooms
 * address in KnownServers.
 */
#include "backend/client/adapters/GrpcNakamaApiClient.h"

#include "backend/client/adapters/NakamaProtoMapper.h"
#include "backend/client/records/MobilePlatform.h"
#include "backend/client/transport/KnownServers.h"
#include "backend/client/transport/NakamaServer.h"
#include "sdk/core/utils/PlatformUtils.h"
#include "wire/Rpc.h"
#include "wire/session.pb.h"

#include <google/protobuf/empty.pb.h>

#include <string>

namespace Corvel::Backend {
namespace {

Session MapSession(const Wire::Session& session) {
    // Filled by position, so the order has to match the fields of Session; two swapped values of
    // the same type would still compile.
    return {session.token(), session.refresh_token(), session.user_id(), session.device_token()};
}

} // namespace

Task<EchoResponse> GrpcNakamaApiClient::EchoAsync(CancellationToken token) {
    const auto response = co_await CallAsync(Rpc::Echo, {}, {token, Credentials::None});
    co_return EchoResponse{NakamaProtoMapper::MapTexts(response.ips())};
}

Task<> GrpcNakamaApiClient::WarmupAsync(CancellationToken token) {
    // Only the round trip counts: the addresses in the answer are dropped, while a failure passes
    // on to the caller.
    co_await EchoAsync(token);
}

Task<Session> GrpcNakamaApiClient::SessionRefreshAsync(std::string refreshToken, CancellationToken token) {
    RequireText(refreshToken, "Refresh token", "refreshToken");
    Wire::SessionRefreshRequest request;
    request.set_token(refreshToken);
    co_return MapSession(co_await CallAsync(Rpc::SessionRefresh, request, {token, Credentials::ServerKey}));
}

Task<> GrpcNakamaApiClient::SessionLogoutAsync(std::string sessionToken, std::string refreshToken,
                                               CancellationToken token) {
    // Neither token goes through RequireText, unlike in SessionRefreshAsync, because a logout with
    // just one of them is allowed.
    Wire::SessionLogoutRequest request;
    request.set_token(sessionToken);
    request.set_refresh_token(refreshToken);
    // The server key authorises the call; the tokens in the body only name what is to be ended.
    co_await CallAsync(Rpc::SessionLogout, request, {token, Credentials::ServerKey});
}

Task<> GrpcNakamaApiClient::OnSessionInitAsync(CancellationToken token) {
    // The parameters are awaited before the request is built, so if they fail, the server hears
    // nothing of this session start.
    const QnParams parameters = co_await Server().GetQXParamsAsync();
    Wire::OnSessionInitReq request;
    request.set_platform(WirePlatformName);
    request.set_version(Sdk::PlatformUtils::Version);
    request.set_install_source(Sdk::PlatformUtils::InstallMode);
    *request.mutable_qn_params() = NakamaProtoMapper::MapQnParams(parameters);
    const Wire::OnSessionInitResp response = co_await CallAsync(Rpc::OnSessionInit, request, {token});
    // An empty address means no change: whatever is held for the current server stays.
    if (!response.rooms_address().empty()) {
        KnownServers::SetRoomsAddress(KnownServers::Current(), response.rooms_address());
    }
}

Task<Session> GrpcNakamaApiClient::AuthenticateDeviceAsync(std::string deviceId, std::string quorvinId,
                                                           CancellationToken token) {
    // Only the device id is checked; quorvinId is passed on as it comes, even if empty.
    RequireText(deviceId, "Device ID", "deviceId");
    Wire::AuthenticateDeviceRequest request;
    request.mutable_account()->set_id(deviceId);
    request.set_quorvin_id(quorvinId);
    co_return MapSession(co_await CallAsync(Rpc::AuthenticateDevice, request, {token, Credentials::ServerKey}));
}

Task<Session> GrpcNakamaApiClient::AuthenticateEmailAsync(std::string email, std::string password,
                                                          std::string deviceToken, CancellationToken token) {
    RequireText(email, "Email", "email");
    RequireText(password, "Password", "password");
    Wire::AuthenticateEmailRequest request;
    request.mutable_account()->set_email(email);
    // The first mutable_account() created the account and this one returns the same object, so the
    // email set above is kept.
    request.mutable_account()->set_password(password);
    // Set even when empty, which is the parameter's default and a valid value for a device that
    // has no such token.
    request.set_device_token(deviceToken);
    co_return MapSession(co_await CallAsync(Rpc::AuthenticateEmail, request, {token, Credentials::ServerKey}));
}

Task<Session> GrpcNakamaApiClient::AuthenticateGoogleAsync(std::string idToken, CancellationToken token) {
    RequireText(idToken, "Token", "token");
    Wire::AuthenticateGoogleRequest request;
    request.mutable_account()->set_token(idToken);
    co_return MapSession(co_await CallAsync(Rpc::AuthenticateGoogle, request, {token, Credentials::ServerKey}));
}

Task<Session> GrpcNakamaApiClient::AuthenticateGoogleWithCodeAsync(std::string code, CancellationToken token) {
    RequireText(code, "Code", "code");
    Wire::AuthenticateGoogleWithCodeRequest request;
    // The code is a field of the request itself, whereas AuthenticateGoogleAsync puts its token
    // inside an account message.
    request.set_code(code);
    co_return MapSession(co_await CallAsync(Rpc::AuthenticateGoogleWithCode, request, {token, Credentials::ServerKey}));
}

// The first half of the sign-in by code, which yields no session. AuthenticateEmailVerifyCodeAsync
// has to follow with the address and the code, and its answer carries the session.
Task<> GrpcNakamaApiClient::AuthenticateEmailRequestCodeAsync(std::string email, CancellationToken token) {
    RequireText(email, "Email", "email");
    Wire::AuthenticateEmailRequestCodeRequest request;
    request.set_email(email);
    co_await CallAsync(Rpc::AuthenticateEmailRequestCode, request, {token, Credentials::ServerKey});
}

Task<Session> GrpcNakamaApiClient::AuthenticateEmailVerifyCodeAsync(std::string email, std::string code,
                                                                    CancellationToken token) {
    RequireText(email, "Email", "email");
    RequireText(code, "Code", "code");
    Wire::AuthenticateEmailVerifyCodeRequest request;
    request.set_email(email);
    request.set_code(code);
    co_return MapSession(
        co_await CallAsync(Rpc::AuthenticateEmailVerifyCode, request, {token, Credentials::ServerKey}));
}

} // namespace Corvel::Backend
