/*
 * Signs players in, renews and ends their sessions, and answers the calls that a client makes
 * around them. Each way of signing in turns its request into an Identity and ends in SignIn, which
 * finds the account, checks and counts its turn and starts the session. The two ways by email
 * prove the address first and add a device token, which the client sends with its next password.
 */
#include "server/Services.h"
#include "server/accounts/EmailCodes.h"
#include "server/accounts/Identities.h"
#include "server/accounts/KnownDevices.h"
#include "server/accounts/Passwords.h"
#include "server/accounts/SignIns.h"
#include "server/core/Bounds.h"
#include "server/core/Crypto.h"
#include "server/core/Router.h"
#include "server/core/SessionTokens.h"
#include "wire/session.pb.h"

#include <google/protobuf/empty.pb.h>

#include <charconv>
#include <ranges>
#include <string_view>
#include <vector>

namespace Corvel::Server {
namespace {

using google::protobuf::Empty;

Wire::Session SessionOf(const SessionTokens& tokens) {
    Wire::Session session;
    session.set_user_id(tokens.UserId);
    session.set_token(tokens.Session);
    session.set_refresh_token(tokens.Refresh);
    return session;
}

// The account comes first, since turns are counted by its id. RequireTurn throws when they are
// used up, so a refused sign-in is neither counted nor given a session.
Wire::Session SignIn(Call& call, const Identity& identity) {
    const auto signedIn = Identities::SignIn(call, identity);
    // An identity that was new a moment ago is not known, so it also uses up a turn of the
    // caller's network; a returning one counts for its account alone. The signer only views the
    // id, so signedIn has to outlive it.
    const SignIns::Signer signer{signedIn.UserId, !signedIn.IsNew};
    SignIns::RequireTurn(call, SignIns::Way::Any, signer);
    SignIns::Count(call, SignIns::Way::Any, signer);
    return SessionOf(
        StartSession(call, signedIn.UserId, static_cast<int64_t>(identity.Kind), Identities::DigestOf(call, identity)));
}

Wire::EchoResponse Echo(Call& call, const Empty&) {
    Wire::EchoResponse response;
    // The peer goes back as the server holds it, with its scheme and port, not as a bare address.
    response.add_ips(std::string(call.Peer));
    return response;
}

/// Whether a dotted version comes before another, part by number; an unset one comes before none.
bool IsOlder(std::string_view version, std::string_view than) {
    // "1.10.3" becomes 1, 10, 3, and an empty text becomes no numbers at all.
    const auto parts = [](std::string_view text) {
        std::vector<int> numbers;
        for (const auto part : std::views::split(text, '.')) {
            // from_chars leaves the number alone when a part does not start with a digit or does
            // not fit an int, so such a part counts as 0. It stops at the first other character:
            // "3-beta" is 3.
            int number = 0;
            std::from_chars(part.data(), part.data() + part.size(), number);
            numbers.push_back(number);
        }
        return numbers;
    };
    // Vectors compare from the left: 1.9 comes before 1.10, which a comparison of the texts would
    // turn round. Where one runs out first, the shorter is older, so an empty version is older
    // than any that is set.
    return !than.empty() && parts(version) < parts(than);
}

Wire::UpdateCheckResponse UpdateCheck(Call& call, const Wire::UpdateCheckRequest& request) {
    // Checked before the version is split, which makes a number for each part.
    RequireAtMost(request.current_version().size(), MaxIdBytes, "The version");
    Wire::UpdateCheckResponse response;
    response.set_action(Wire::UpdateCheckNone);
    // The minimum goes first, since a version below both has to be forced. With a minimum of 1.4
    // and a recommended 1.6, 1.3 is forced, 1.5 is advised to update and 1.6 is left alone.
    if (IsOlder(request.current_version(), call.Config.MinVersion)) {
        response.set_action(Wire::UpdateCheckForce);
    } else if (IsOlder(request.current_version(), call.Config.RecommendedVersion)) {
        response.set_action(Wire::UpdateCheckRecommend);
    }
    if (response.action() != Wire::UpdateCheckNone) {
        response.set_update_url(call.Config.UpdateUrl);
    }
    return response;
}

Wire::Session SessionRefresh(Call& call, const Wire::SessionRefreshRequest& request) {
    const auto tokens = RenewSession(call, request.token());
    if (!tokens) {
        throw Refusal(StatusCode::Unauthenticated, "The refresh token is expired or invalid.");
    }
    return SessionOf(*tokens);
}

/// Both tokens are sent, so that a session that has lost one still ends.
Empty SessionLogout(Call& call, const Wire::SessionLogoutRequest& request) {
    EndSession(call, request.token());
    EndSession(call, request.refresh_token());
    return {};
}

Wire::Session AuthenticateDevice(Call& call, const Wire::AuthenticateDeviceRequest& request) {
    return SignIn(call, Identity::OfDevice(request.account().id()));
}

/// A sign-in that proved the address, with the token that proves the device at its next password there.
Wire::Session SignInWithAddress(Call& call, const Identity& address) {
    auto session = SignIn(call, address);
    // Issued after SignIn, which gives the account id that it needs; a refused sign-in hands out
    // no token.
    session.set_device_token(KnownDevices::Issue(call, address, session.user_id()));
    return session;
}

// Never creates an account: a mistyped address would look like lost progress.
Wire::Session AuthenticateEmail(Call& call, const Wire::AuthenticateEmailRequest& request) {
    const auto address = Identity::OfEmail(request.account().email());
    // Throws unless the password matches, so the sign-in below needs no check. Other calls run
    // during the hashing: do not carry anything read from the database across this line.
    Passwords::RequireMatch(call, address, request.account().password(), request.device_token());
    return SignInWithAddress(call, address);
}

Empty RequestCode(Call& call, const Wire::AuthenticateEmailRequestCodeRequest& request) {
    EmailCodes::Send(call, Identity::OfEmail(request.email()));
    return {};
}

Wire::Session VerifyCode(Call& call, const Wire::AuthenticateEmailVerifyCodeRequest& request) {
    const auto address = Identity::OfEmail(request.email());
    // Nothing is returned to check: a code that does not hold has to end the call here by
    // throwing, before the sign-in.
    EmailCodes::Redeem(call, address, request.code());
    return SignInWithAddress(call, address);
}

Wire::Session AuthenticatePlatformToken(Call& call, const Wire::AuthenticateGoogleRequest& request) {
    return SignIn(call, Identity::OfPlatform(call, request.account().token()));
}

Wire::Session AuthenticatePlatformCode(Call& call, const Wire::AuthenticateGoogleWithCodeRequest& request) {
    return SignIn(call, Identity::OfPlatform(call, request.code()));
}

Wire::OnSessionInitResp OnSessionInit(Call& call, const Wire::OnSessionInitReq& request) {
    RequireAtMost(request.version().size(), MaxIdBytes, "The version");
    // Writes to the caller's own row, so the call needs a signed-in account.
    call.Db.Run("UPDATE users SET client_version = ?, last_active = ? WHERE id = ?",
                {request.version(), call.Now, call.UserId});
    Standing::Played(call);
    Wire::OnSessionInitResp response;
    response.set_rooms_address(call.Host.RoomsAddress);
    return response;
}

} // namespace

void AddSessionService(Router& router) {
    // The sign-ins, the refresh and the logout ask for the server key, not for a live session,
    // which their callers may not have.
    router.Add(Rpc::Echo, Echo, Access::Anyone);
    router.Add(Rpc::UpdateCheck, UpdateCheck, Access::ServerKey);
    router.Add(Rpc::SessionRefresh, SessionRefresh, Access::ServerKey);
    router.Add(Rpc::SessionLogout, SessionLogout, Access::ServerKey);
    router.Add(Rpc::AuthenticateDevice, AuthenticateDevice, Access::ServerKey);
    // The password hash is slow, so this call goes to the slow lane, as does the sending of a
    // code.
    router.Add(Rpc::AuthenticateEmail, AuthenticateEmail, Access::ServerKey, Lane::Slow);
    router.Add(Rpc::AuthenticateEmailRequestCode, RequestCode, Access::ServerKey, Lane::Slow);
    router.Add(Rpc::AuthenticateEmailVerifyCode, VerifyCode, Access::ServerKey);
    router.Add(Rpc::AuthenticateGoogle, AuthenticatePlatformToken, Access::ServerKey);
    router.Add(Rpc::AuthenticateGoogleWithCode, AuthenticatePlatformCode, Access::ServerKey);
    // Takes the router's default access, which has to require a session, as the handler relies on
    // call.UserId.
    router.Add(Rpc::OnSessionInit, OnSessionInit);
}

} // namespace Corvel::Server
