#include "server/Services.h"
#include "server/accounts/EmailCodes.h"
#include "server/accounts/Identities.h"
#include "server/accounts/Passwords.h"
#include "server/core/Router.h"
#include "server/core/SessionTokens.h"
#include "server/social/Players.h"
#include "server/social/Relations.h"
#include "server/social/Scores.h"
#include "wire/account.pb.h"

#include <google/protobuf/empty.pb.h>

namespace Corvel::Server {
namespace {

std::string Latest(Call& call, IdentityKind kind) {
    const auto subjects = Identities::List(call, kind);
    return subjects.empty() ? std::string() : subjects.back();
}

void DescribeUser(Call& call, Wire::User& user) {
    const auto profile = Players::Profile(call);
    user.set_id(call.UserId);
    user.set_display_name(profile.display_name());
    user.set_country_code(profile.country_code());
    user.set_avatar_id(profile.avatar_id());
    user.set_avatar_url(profile.avatar_url());
    user.set_frame_id(profile.frame_id());
    *user.mutable_badge_ids() = profile.badge_ids();
    user.set_google_id(Latest(call, IdentityKind::Platform));

    const auto times = call.Db.First("SELECT created, updated FROM users WHERE id = ?", {call.UserId}).value();
    user.mutable_create_time()->set_seconds(times.Number(0));
    user.mutable_update_time()->set_seconds(times.Number(1));
}

Wire::Account GetAccount(Call& call, const google::protobuf::Empty&) {
    Wire::Account account;
    DescribeUser(call, *account.mutable_user());
    account.set_email(Latest(call, IdentityKind::Email));
    for (const auto& deviceId : Identities::List(call, IdentityKind::Device)) {
        account.add_devices()->set_id(deviceId);
        account.mutable_user()->add_device_ids(deviceId);
    }
    return account;
}

void DeleteUser(Call& call, std::string_view userId) {
    Scores::Forget(call, userId);
    call.Db.Run("DELETE FROM users WHERE id = ?", {userId});
}

/// The caller's account keeps its profile and saves, and gains the other's identities, friends and better scores.
Wire::MergeAccountResp MergeAccount(Call& call, const Wire::MergeAccountReq& request) {
    const auto other = UserOfToken(call, TokenUse::Session, request.from_account_session_token());
    if (!other) {
        // Unauthenticated would have the game renew its own session, which is not the one at fault.
        throw Refusal(StatusCode::PermissionDenied, "The other account's session is expired or invalid.");
    }
    if (*other == call.UserId) {
        throw Refusal(StatusCode::InvalidArgument, "An account cannot be merged into itself.");
    }
    call.Db.Run("UPDATE identities SET user = ? WHERE user = ?", {call.UserId, *other});
    Scores::Inherit(call, *other);
    const auto friends = Relations::FriendsOf(call, *other);
    DeleteUser(call, *other);
    for (const auto& friendId : friends) {
        if (friendId != call.UserId) {
            Relations::Befriend(call, friendId);
        }
    }

    Wire::MergeAccountResp response;
    *response.mutable_account() = GetAccount(call, {});
    return response;
}

Wire::DeleteAccountResp DeleteAccount(Call& call, const Wire::DeleteAccountReq&) {
    DeleteUser(call, call.UserId);
    return {};
}

Wire::LinkDeviceResp LinkDevice(Call& call, const Wire::LinkDeviceReq& request) {
    Identities::Link(call, Identity::OfDevice(request.id()));
    return {};
}

Wire::LinkEmailResp LinkEmail(Call& call, const Wire::LinkEmailReq& request) {
    // Only the address's owner may link it: otherwise its real owner, signing in with a mailed code later, would land
    // in the account of whoever claimed it first.
    // Whether another account holds the address is told only to whoever proved it with the code: the code's own limits
    // on guesses bound a stranger who asks.
    const auto address = Identity::OfEmail(request.email());
    if (request.code().empty()) {
        throw Refusal(StatusCode::InvalidArgument,
                      "Ask for a code first: an address is linked with the code mailed to it.");
    }
    // A guesser who must wait costs no hash. The hash commits what came before it, so the code is used after it.
    EmailCodes::RequireTurn(call, address);
    const auto passwordHash = Passwords::Hash(call, request.password());
    EmailCodes::Redeem(call, address, request.code());
    Identities::RequireFree(call, address);
    Identities::Link(call, address, passwordHash);
    return {};
}

Wire::LinkEmailRequestCodeResp RequestCode(Call& call, const Wire::LinkEmailRequestCodeReq& request) {
    // An address that another account holds is proven by signing in to that account, with a code of its own. Whether
    // one does is told at the pace that codes are mailed, so that nobody learns faster than that who plays here.
    const auto address = Identity::OfEmail(request.email());
    const auto owner = Identities::OwnerOf(call, address);
    if (owner && owner->UserId != call.UserId) {
        EmailCodes::CountLookup(call, address);
    }
    Identities::RequireFree(call, address);
    EmailCodes::Send(call, address);
    return {};
}

Wire::LinkEmailVerifyCodeResp VerifyCode(Call& call, const Wire::LinkEmailVerifyCodeReq& request) {
    const auto address = Identity::OfEmail(request.email());
    EmailCodes::Redeem(call, address, request.code());
    Identities::Link(call, address);
    return {};
}

Wire::LinkGoogleResp LinkPlatformToken(Call& call, const Wire::LinkGoogleReq& request) {
    Identities::Link(call, Identity::OfPlatform(call, request.token()));
    return {};
}

Wire::LinkGoogleWithCodeResp LinkPlatformCode(Call& call, const Wire::LinkGoogleWithCodeReq& request) {
    Identities::Link(call, Identity::OfPlatform(call, request.code()));
    return {};
}

Wire::UnlinkDeviceV2Resp UnlinkDevice(Call& call, const Wire::UnlinkDeviceV2Req& request) {
    using Response = Wire::UnlinkDeviceV2Resp;
    const auto device = Identity::OfDevice(request.id());
    const auto owner = Identities::OwnerOf(call, device);
    Response response;
    if (!owner || owner->UserId != call.UserId) {
        response.set_status(Response::FailureIdNotFound);
    } else if (!request.force() && Identities::Count(call) == 1) {
        response.set_status(Response::FailureOnlyLoginMethod);
    } else {
        Identities::Unlink(call, device);
        response.set_status(Response::Success);
    }
    return response;
}

Wire::UnlinkEmailResp UnlinkEmail(Call& call, const Wire::UnlinkEmailReq&) {
    Identities::UnlinkAll(call, IdentityKind::Email);
    return {};
}

Wire::UnlinkGoogleResp UnlinkPlatform(Call& call, const Wire::UnlinkGoogleReq&) {
    Identities::UnlinkAll(call, IdentityKind::Platform);
    return {};
}

} // namespace

void AddAccountService(Router& router) {
    router.Add(Rpc::GetAccount, GetAccount);
    router.Add(Rpc::MergeAccount, MergeAccount);
    router.Add(Rpc::DeleteAccount, DeleteAccount);
    router.Add(Rpc::LinkDevice, LinkDevice);
    // A password's hash, and a code on its way to the mail relay.
    router.Add(Rpc::LinkEmail, LinkEmail, Access::Session, Lane::Slow);
    router.Add(Rpc::LinkEmailRequestCode, RequestCode, Access::Session, Lane::Slow);
    router.Add(Rpc::LinkEmailVerifyCode, VerifyCode);
    router.Add(Rpc::LinkGoogle, LinkPlatformToken);
    router.Add(Rpc::LinkGoogleWithCode, LinkPlatformCode);
    router.Add(Rpc::UnlinkDeviceV2, UnlinkDevice);
    router.Add(Rpc::UnlinkEmail, UnlinkEmail);
    router.Add(Rpc::UnlinkGoogle, UnlinkPlatform);
}

} // namespace Corvel::Server
