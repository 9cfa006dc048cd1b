/*
 * Runs the authenticators' link, unlink and sign-in calls against a test server, then checks how a
 * manager chooses among them and how the platform providers beneath them behave. Play launches a
 * device and signs it in first, because a link attaches to the current account. Refusals are
 * scripted per request path in _tap->Answers, and paths without a script reach the server. The
 * fake games service hands out "valid:ada" and counts how often it is asked. The provider tests at
 * the end need neither an account nor a server.
 */
#include "backend/client/adapters/GrpcNakamaApiClient.h"
#include "backend/identity/IdentityService.h"
#include "backend/identity/IdentityTest.h"
#include "backend/identity/authenticators/NakamaAuthProviderManager.h"
#include "backend/identity/authenticators/NakamaAuthenticatorBuilder.h"
#include "backend/identity/authenticators/email/IEmailCodeVerifier.h"
#include "backend/identity/providers/AndroidUserAuthProvider.h"
#include "backend/identity/providers/UserAuthProviderFactory.h"
#include "server/support/BareClient.h"
#include "wire/session.pb.h"

#include <string>
#include <utility>

namespace Corvel::Backend {
namespace {

using enum NakamaLoginType;

// Carries no password, which suits the code sign-in: there the proof comes from the registered
// IEmailCodeVerifier.
const NakamaAuthenticatorInfo ByAddress{.Email = "ada@example.org"};

class AuthenticatorTest : public IdentityTest {
protected:
    // Builds a new authenticator for each call, so whatever must last from one call to the next
    // has to be kept outside the object.
    static Ref<INakamaAuthenticator> Make(NakamaLoginType loginType) {
        return NakamaAuthenticatorBuilder::Create(loginType, Settings(), Service<IdentityService>());
    }

    static LinkResult Link(NakamaLoginType loginType, NakamaAuthenticatorInfo info) {
        return Await(Make(loginType)->LinkAsync(Client<GrpcAccountClient>(), info, {}));
    }

    static bool Unlink(NakamaLoginType loginType) {
        return Await(Make(loginType)->UnlinkAsync(Client<GrpcAccountClient>(), {}, {}));
    }

    // Await passes on what the task throws, so a failed sign-in reaches the test as an exception,
    // while Link mostly reports a LinkResult.
    static std::string SignInWith(NakamaLoginType loginType, NakamaAuthenticatorInfo info) {
        return Await(Make(loginType)->AuthenticateAsync(Client<GrpcNakamaApiClient>(), info, {})).UserId;
    }
};

TEST_F(AuthenticatorTest, AMailedCodeLinksAndSignsInAndEitherEmailTypeUnlinks) {
    const std::string userId = Play();
    // Without a verifier the link answers Fail and the sign-in throws. Both stop before the server
    // is asked to mail a code, hence the count of zero below.
    EXPECT_EQ(Link(EmailCode, ByAddress), LinkResult::Fail);
    EXPECT_THROW(SignInWith(EmailCode, ByAddress), std::logic_error);
    EXPECT_TRUE(TakeError("No IEmailCodeVerifier registered."));
    EXPECT_EQ(_server.Calls(Rpc::LinkEmailRequestCode.Path), 0);

    const auto verifier = std::make_shared<OutboxReader>(_server);
    Sdk::QuorvinTallixServices::Add<IEmailCodeVerifier>(verifier);
    EXPECT_EQ(Link(EmailCode, ByAddress), LinkResult::Success);
    EXPECT_EQ(SignInWith(EmailCode, ByAddress), userId);

    // The registered verifier is this same object, so the flag acts at once. Giving up is told
    // apart from failing: the link answers Cancel and the sign-in throws OperationCancelled.
    verifier->GivesUp = true;
    EXPECT_EQ(Link(EmailCode, ByAddress), LinkResult::Cancel);
    EXPECT_THROW(SignInWith(EmailCode, ByAddress), OperationCancelled);

    // The address was linked with a code and is removed through the password type, since both
    // types stand for the one address on the account.
    EXPECT_TRUE(Unlink(EmailPassword));
    EXPECT_EQ(CurrentAccount().Email, "");
    _tap->Answers[Rpc::UnlinkEmail.Path] = Tap::Refuse(RpcStatus::Internal);
    EXPECT_FALSE(Unlink(EmailCode));
    EXPECT_TRUE(TakeError("scripted"));
}

TEST_F(AuthenticatorTest, ATokenThatIsRefusedInOneFormIsTriedOnceInTheOther) {
    // Primary is the refusal of the form tried first, and Fallback is the answer to the other
    // form, where OK leaves the request to the server. An empty Result means that the link throws
    // instead of answering.
    struct Case {
        RpcStatus Primary;
        RpcStatus Fallback;
        std::optional<LinkResult> Result;
    };
    using enum RpcStatus;
    // Only InvalidArgument leads to the second form. The other rows leave the fallback at OK on
    // purpose: were it tried, they would end in Success and not in the result listed.
    const Case cases[] = {
        {InvalidArgument, OK, LinkResult::Success},
        {InvalidArgument, AlreadyExists, LinkResult::AnotherAccountAlreadyExists},
        {InvalidArgument, Internal, LinkResult::Fail},
        {AlreadyExists, OK, LinkResult::AnotherAccountAlreadyExists},
        {Cancelled, OK, LinkResult::Cancel},
        {PermissionDenied, OK, std::nullopt},
    };
    const std::string userId = Play();
    const NakamaAuthenticatorInfo info{.Token = "valid:ada"};
    for (const auto& [loginType, primary, fallback] :
         {std::tuple(GooglePlayGames, Rpc::LinkGoogleWithCode.Path, Rpc::LinkGoogle.Path),
          std::tuple(GoogleSignIn, Rpc::LinkGoogle.Path, Rpc::LinkGoogleWithCode.Path)}) {
        for (const Case& each : cases) {
            // Assigning the whole map also drops the fallback script of the row before, which
            // would otherwise spoil a row that expects OK.
            _tap->Answers = {{primary, Tap::Refuse(each.Primary)}};
            if (each.Fallback != OK) {
                _tap->Answers[fallback] = Tap::Refuse(each.Fallback);
            }
            if (each.Result) {
                EXPECT_EQ(Link(loginType, info), each.Result);
            } else {
                EXPECT_THROW(Link(loginType, info), RpcError);
            }
            // An error is logged just for Fail and for the row that throws, which value_or counts
            // as Fail. For Success, Cancel and AnotherAccountAlreadyExists the log has to stay
            // free of it.
            EXPECT_EQ(TakeError("scripted"), each.Result.value_or(LinkResult::Fail) == LinkResult::Fail);
        }
    }
    // Sign-in has the same second try: its first form is refused, yet the same user comes back.
    _tap->Answers = {{Rpc::AuthenticateGoogle.Path, Tap::Refuse(Unauthenticated)}};
    EXPECT_EQ(SignInWith(GoogleSignIn, info), userId);
    // The info brought its token along each time, so the games service was not asked for a code.
    // The link with empty info further down is the one that asks, once.
    EXPECT_EQ(_games->CodesGiven, 0);

    EXPECT_TRUE(Unlink(GooglePlayGames));
    EXPECT_EQ(CurrentAccount().User->GoogleId, "");
    EXPECT_EQ(Link(GoogleSignIn, {}), LinkResult::Success);
    EXPECT_EQ(_games->CodesGiven, 1);
}

/// A password sign-in keeps what the server gave this device and sends it with the next, which a guesser on the same
/// network, who has made the address wait for it, then does not make this device wait.
TEST_F(AuthenticatorTest, APasswordSignInKeepsTheDevicesTokenForTheNextWhichPassesAGuessersWait) {
    const std::string userId = Play();
    Sdk::QuorvinTallixServices::Add<IEmailCodeVerifier>(std::make_shared<OutboxReader>(_server));
    const NakamaAuthenticatorInfo withPassword{.Email = "ada@example.org", .Password = "ada's long secret"};
    ASSERT_EQ(Link(EmailPassword, withPassword), LinkResult::Success);
    // This first password sign-in is the one that receives and keeps the device's token; without
    // it the last sign-in would be made to wait like the guesser.
    EXPECT_EQ(SignInWith(EmailPassword, withPassword), userId);

    // Sends bare requests with only an address and a password, so nothing marks them as coming
    // from the known device.
    const Server::BareClient guesser(_server.Url(), _server.Key());
    const auto tryPassword = [&](std::string_view password) {
        Wire::AuthenticateEmailRequest request;
        request.mutable_account()->set_email("ada@example.org");
        request.mutable_account()->set_password(std::string(password));
        return guesser.Send(Rpc::AuthenticateEmail.Path, request.SerializeAsString()).Code;
    };
    for (int guess = 0; guess < 5; ++guess) {
        tryPassword("a guess");
    }
    // The sixth try uses the right password and is still refused, which shows that the wait
    // decides here and not the password.
    ASSERT_EQ(tryPassword(withPassword.Password), Server::StatusCode::ResourceExhausted);
    EXPECT_EQ(SignInWith(EmailPassword, withPassword), userId);
}

/// Stands in for an authenticator that a game brings along; it is never asked to sign in.
struct NamedAuthenticator final : INakamaAuthenticator {
    explicit NamedAuthenticator(std::string id) : Id(std::move(id)) {}

    std::string AuthenticatorId() const override { return Id; }
    Task<Session> AuthenticateAsyncWithDeviceId(Ref<GrpcNakamaApiClient>, CancellationToken) override { return {}; }
    Task<Session> AuthenticateAsync(Ref<GrpcNakamaApiClient>, NakamaAuthenticatorInfo, CancellationToken) override {
        return {};
    }
    Task<LinkResult> LinkAsync(Ref<GrpcAccountClient>, NakamaAuthenticatorInfo, CancellationToken) override {
        return {};
    }
    Task<bool> UnlinkAsync(Ref<GrpcAccountClient>, NakamaAuthenticatorInfo, CancellationToken) override { return {}; }

    std::string Id;
};

TEST_F(AuthenticatorTest, AGamesAuthenticatorReplacesTheBuiltInOneOfItsIdAndNoOther) {
    const auto code = MakeRef<NamedAuthenticator>("EmailCode");
    const auto partner = MakeRef<NamedAuthenticator>("Partner");
    // The null entry and the one with an empty id must be passed over without upsetting the rest.
    // "EmailCode" takes the place of the built-in one, and "Partner" matches no built-in id and so
    // replaces nothing.
    const NakamaAuthProviderManager manager(Settings(), Service<IdentityService>(),
                                            {nullptr, MakeRef<NamedAuthenticator>(""), partner, code});
    EXPECT_EQ(manager.GetAuthenticator(EmailCode), code);
    EXPECT_EQ(manager.GetAuthenticator(EmailPassword)->AuthenticatorId(), "EmailPassword");
    EXPECT_EQ(manager.GetPlatformAuthenticator()->AuthenticatorId(), "GooglePlayGames");
    // A type without an authenticator answers null rather than throwing, so a caller has to check.
    EXPECT_EQ(manager.GetAuthenticator(GoogleSignIn), nullptr);
    EXPECT_EQ(manager.GetAuthenticator(Device), nullptr);
}

using ProviderTest = EngineTest;

TEST_F(ProviderTest, ThePlatformsDialogOpensOnceAndIsNotWaitedForForEver) {
    const auto games = std::make_shared<FakeGamesClient>();
    // Signed out, the provider cannot answer from the existing player and has to open the dialog,
    // which stays unanswered until the test completes it.
    games->IsSignedIn = false;
    const auto provider = MakeRef<AndroidUserAuthProvider>(games);
    const auto ignored = provider->AuthenticateAsync({});
    // The refusal is there at once: Result is read without running any frames.
    EXPECT_EQ(provider->AuthenticateAsync({}).Result().Error, "Authentication already in progress.");
    // The dialog is still open, so this end comes from the provider's own time limit, which must
    // fall within 31 seconds.
    EXPECT_EQ(Await(ignored, 31.f).Error, "Google Play Games authentication failed.");

    // A new attempt is accepted only if the one that timed out has cleared its in-progress state.
    const auto accepted = provider->AuthenticateAsync({});
    games->Dialog.TrySetResult(PlatformSignInStatus::Success);
    EXPECT_EQ(Await(accepted).UserAuthInfo.Token, "valid:ada");
}

TEST_F(ProviderTest, ADesktopHasNoGamesServiceAndTheMockKeepsItsPlayer) {
    // The factory still returns a provider, so callers get an error result and not a null to check
    // for.
    const auto platform = UserAuthProviderFactory::Create(AuthProviderType::Google);
    EXPECT_EQ(platform->AuthenticateAsync({}).Result().Error, "Google Play Games is not initialized.");

    const auto mock = UserAuthProviderFactory::Create(AuthProviderType::Mock);
    const std::string userId = Await(mock->AuthenticateAsync({})).UserAuthInfo.UserId;
    EXPECT_TRUE(userId.starts_with("MOCK-USER-"));
    EXPECT_EQ(Await(mock->AuthenticateAsync({})).UserAuthInfo.UserId, userId);
}

} // namespace
} // namespace Corvel::Backend
