/*
 * Drives the client's gRPC adapters through account linking, profiles, presence, push tokens and
 * argument checks. Calls reach the test server unless a reply for their path is placed in the
 * tap's Answers, which is how results the adapters don't recognise are fed to them. Launch
 * installs a new tap, so scripted answers don't carry over to the next launch.
 */
#include "backend/client/ClientTest.h"
#include "backend/client/adapters/GrpcFcmClient.h"
#include "backend/client/adapters/GrpcNakamaApiClient.h"
#include "backend/client/adapters/GrpcPlayerProfileClient.h"
#include "backend/client/adapters/GrpcPresenceClient.h"
#include "wire/profile.pb.h"
#include "wire/push.pb.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace Corvel::Backend {
namespace {

class AdapterTest : public ClientTest {
protected:
    // The base constructor has already launched the client when this initialiser runs. This
    // sign-in is also the one AuthenticateDevice call that the last test counts.
    std::string _user = SignIn();
};

TEST_F(AdapterTest, AnAddressLinksOneAccountAndAnotherCanMergeIt) {
    const std::string address = "ann@example.org";
    Await(Client<GrpcAccountClient>().LinkEmailRequestCodeAsync(address));
    Await(Client<GrpcAccountClient>().LinkEmailVerifyCodeAsync(address, _server.EmailCode(address)));
    EXPECT_EQ(Await(GetAccount()).Email, address);

    // The second device has its own data folder but talks to the same server, so it signs in as
    // another user while the address stays linked to the first.
    Launch("second");
    const std::string other = SignIn();
    auto& accounts = Client<GrpcAccountClient>();
    EXPECT_EQ(StatusOf(accounts.LinkEmailRequestCodeAsync(address)), RpcStatus::AlreadyExists);
    // Without the address's code, a link says nothing of whose it is.
    EXPECT_EQ(StatusOf(accounts.LinkEmailAsync(address, "long enough", "000000")), RpcStatus::PermissionDenied);
    auto& signIns = Client<GrpcNakamaApiClient>();
    Await(signIns.AuthenticateEmailRequestCodeAsync(address));
    // The first account's session comes back as a value and is passed on by token. The client's
    // own session stays with the second user, which is why the merged account below keeps the id
    // in other.
    const Session owner = Await(signIns.AuthenticateEmailVerifyCodeAsync(address, _server.EmailCode(address)));
    EXPECT_EQ(Await(accounts.GetAccountAsync({}, owner.Token)).User->Id, _user);

    const Account merged = Await(accounts.MergeAccountAsync(owner.Token)).Account.value();
    EXPECT_EQ(merged.User->Id, other);
    EXPECT_EQ(merged.Email, address);
    // One device from each of the two launches.
    EXPECT_EQ(merged.Devices.size(), 2u);
    EXPECT_FALSE(merged.DisableTime);
}

TEST_F(AdapterTest, AProfileUpdateChangesOnlyWhatItNamesAndAnUnknownResultIsNoSuccess) {
    auto& profiles = Client<GrpcPlayerProfileClient>();
    Await(profiles.UpdatePlayerProfileAsync({.DisplayName = "Ann", .CountryCode = "FR"}));
    // CountryCode is left out here, so the "FR" read back below can only come from the first
    // update.
    EXPECT_EQ(Await(profiles.UpdatePlayerProfileAsync({.DisplayName = "Anna"})).Result,
              UpdatePlayerProfileResult::Success);
    const PlayerData profile = Await(profiles.GetPlayerProfilesWithFallbackAsync({_user})).at(_user);
    EXPECT_EQ(profile.DisplayName, "Anna");
    EXPECT_EQ(profile.CountryCode, "FR");

    Wire::UpdatePlayerProfileResp response;
    response.set_result(static_cast<Wire::UpdatePlayerProfileResp::UpdatePlayerProfileResult>(7));
    // From here on the tap answers this path itself, so the profile must be read from the server
    // before this line.
    _tap->Answers[Rpc::UpdatePlayerProfile.Path] = Tap::Reply(response.SerializeAsString());
    EXPECT_EQ(Await(profiles.UpdatePlayerProfileAsync({})).Result, UpdatePlayerProfileResult::Unknown);
}

TEST_F(AdapterTest, PresenceAndPushTokensMakeTheRoundTrip) {
    EXPECT_GT(Await(Client<GrpcPresenceClient>().PresencePingAsync(PresenceStatus::InGame, {{"room", "a"}}, "here"))
                  .NextPingInSeconds,
              0);
    auto& push = Client<GrpcFcmClient>();
    EXPECT_EQ(Await(push.UpdateToken("push", WirePlatform)).value().Token.value().Token, "push");
    EXPECT_THROW(Await(push.UpdateToken("", WirePlatform)), std::invalid_argument);

    Wire::FcmTokenDeleteResp response;
    response.mutable_data()->mutable_last_action()->set_action_type(
        static_cast<Wire::FcmTokenAction::TokenActionType>(7));
    _tap->Answers[Rpc::FcmTokenDelete.Path] = Tap::Reply(response.SerializeAsString());
    // The reply arrives without an error, yet an action type the adapter doesn't recognise must
    // not pass for a deletion.
    EXPECT_FALSE(Await(push.DeleteToken()));
}

TEST_F(AdapterTest, GarbageIsAnErrorAndACancelledCallIsSilent) {
    // The call itself succeeds; the Internal status comes from the client failing to parse these
    // bytes as a message.
    _tap->Answers[Rpc::Echo.Path] = Tap::Reply("\xff\xff");
    EXPECT_EQ(StatusOf(Client<GrpcNakamaApiClient>().EchoAsync()), RpcStatus::Internal);

    const CancellationSource source;
    // With the server stopped first, no answer can complete the call before it is cancelled.
    _server.Stop();
    const Task<Account> call = GetAccount(source.Token());
    source.Cancel();
    EXPECT_THROW(Await(call), OperationCancelled);
}

TEST_F(AdapterTest, AnEmptyArgumentIsRefusedByNameBeforeAnythingIsSent) {
    // The task is built before the lambda's try block is entered, so this catches only errors the
    // task carries until it is awaited. A call that isn't refused gives two empty strings, which
    // match none of the expectations.
    const auto refusal = [](const auto& task) -> std::pair<std::string, std::string> {
        try {
            Await(task);
        } catch (const ArgumentError& error) {
            return {error.what(), error.Parameter};
        }
        return {};
    };
    auto& api = Client<GrpcNakamaApiClient>();
    using Refusal = std::pair<std::string, std::string>;
    // Both arguments are empty, and the refusal names the first.
    EXPECT_EQ(refusal(api.AuthenticateDeviceAsync("", "")), Refusal("Device ID cannot be null or empty", "deviceId"));
    EXPECT_EQ(refusal(api.AuthenticateEmailAsync("", "")), Refusal("Email cannot be null or empty", "email"));
    EXPECT_EQ(refusal(Client<GrpcFcmClient>().UpdateToken("", MobilePlatform::Android)),
              Refusal("token cannot be null or empty", "token"));
    // The single call is the fixture's own sign-in, so the refused one added nothing.
    EXPECT_EQ(_server.Calls(Rpc::AuthenticateDevice.Path), 1);
    EXPECT_EQ(_server.Calls(Rpc::AuthenticateEmail.Path), 0);
}

} // namespace
} // namespace Corvel::Backend
