/*
 * Drives FcmService with a scripted messaging platform on one side and a test server on the other.
 * The fake is registered only by AddPlatform, so a test can also begin with no platform at all.
 * Tests raise the fake's token and message events by hand, let simulated time pass, and then read
 * the push status, the log or the calls that the server saw.
 */
#include "backend/client/ClientTest.h"
#include "backend/services/push/FcmService.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace Corvel::Backend {
namespace {

struct FakePushMessaging final : IPushMessaging {
    bool IsInitialized() const override { return IsUp; }
    Task<std::string> GetTokenAsync() override { co_return "first-token"; }
    Task<> RequestPermissionAsync() override { return {}; }

    bool IsUp = true;
};

class PushTest : public ClientTest {
protected:
    // Gives a test a service of its own, with pushing enabled. The one from Service<FcmService>()
    // answers Disabled in the first test, so it cannot serve for the rest.
    static Ref<FcmService> MakePush(bool deferUntilOptIn = false) {
        return MakeRef<FcmService>(Client<GrpcFcmClient>(), Api(), /*enabled=*/true, deferUntilOptIn);
    }

    void AddPlatform() const { Sdk::QuorvinTallixServices::Add<IPushMessaging>(_platform); }

    std::shared_ptr<FakePushMessaging> _platform = std::make_shared<FakePushMessaging>();
};

TEST_F(PushTest, WithoutAPlatformItSaysSoAtOnceAndALaterOptInTriesAgain) {
    EXPECT_EQ(Service<FcmService>().RequestPermissionAsync().Result().GetError().Code, FcmError::Disabled);
    const auto push = MakePush(/*deferUntilOptIn=*/true);
    EXPECT_EQ(push->RequestPermissionAsync().Result().GetError().Code, FcmError::RequestFailed);

    AddPlatform();
    _platform->IsUp = false;
    // The platform exists but is not up yet. Twelve simulated seconds pass the logged 10s mark
    // without ending the request, so the same task can still succeed once IsUp turns true.
    const auto permission = push->RequestPermissionAsync();
    RunSeconds(12.f);
    EXPECT_TRUE(WasLogged("after 10s"));
    _platform->IsUp = true;
    EXPECT_TRUE(Await(permission).IsSuccess());
    EXPECT_TRUE(push->Status().HasToken);
}

TEST_F(PushTest, TheLatestTokenIsRegisteredAfterSignInAndDeletedBeforeLogout) {
    AddPlatform();
    const auto push = MakePush();
    const auto isRegistered = [&] { return push->Status().CanReceivePush(); };
    SignIn();
    ASSERT_TRUE(RunUntil(isRegistered));
    // Raises the token that GetTokenAsync already delivered. No frame runs before the next check,
    // so the repeat must not drop the registration even for a moment.
    _platform->TokenReceived.Raise("first-token");
    EXPECT_TRUE(isRegistered());

    _platform->TokenReceived.Raise("second-token");
    _platform->TokenReceived.Raise("third-token");
    ASSERT_TRUE(RunUntil(isRegistered));
    // Four deliveries of a token, one fetched and three raised, come to three update calls.
    EXPECT_EQ(_server.Calls(Rpc::FcmTokenUpdate.Path), 3);
    EXPECT_TRUE(Await(push->NotificationConsumed("id", 1, FcmConsumptionType::Clicked)).IsSuccess());

    Await(Api().LogoutAsync());
    EXPECT_EQ(_server.Calls(Rpc::FcmTokenDelete.Path), 1);
    EXPECT_FALSE(isRegistered());
}

TEST_F(PushTest, AServerWithoutPushIsNotAskedAgain) {
    AddPlatform();
    const auto push = MakePush();
    _tap->Answers[Rpc::FcmTokenUpdate.Path] = Tap::Refuse(RpcStatus::Unimplemented);
    SignIn();
    // After the Unimplemented answer a new token must not cause a second update. As nothing was
    // registered, the logout has no token to delete either.
    _platform->TokenReceived.Raise("second-token");
    Await(Api().LogoutAsync());
    EXPECT_EQ(_tap->Seen[Rpc::FcmTokenUpdate.Path].size(), 1u);
    EXPECT_TRUE(_tap->Seen[Rpc::FcmTokenDelete.Path].empty());
}

TEST_F(PushTest, AnOpenedNotificationWaitsForItsFirstSubscriber) {
    AddPlatform();
    const auto push = MakePush();
    std::string seen;
    // Subscribed first, so that its exception would keep the second subscriber from its messages
    // if it were not caught.
    push->MessageReceived.Subscribe(_listener.Get(), [](const FcmMessage&) { throw std::runtime_error("no"); });
    push->MessageReceived.Subscribe(_listener.Get(), [&](const FcmMessage& message) { seen += message.MessageId; });
    _platform->MessageReceived.Raise({.MessageId = "a", .NotificationOpened = true});
    _platform->MessageReceived.Raise({.MessageId = "b", .NotificationOpened = true});
    // Both messages were raised before this subscription, and only the latest is handed over. The
    // MessageReceived subscriber appended "a" and "b", this one adds "b" again, which makes "abb".
    push->SubscribeToNotificationOpened(_listener.Get(), [&](const FcmMessage& message) { seen += message.MessageId; });
    EXPECT_EQ(seen, "abb");
    EXPECT_TRUE(TakeError("MessageReceived subscriber threw"));
}

} // namespace
} // namespace Corvel::Backend
