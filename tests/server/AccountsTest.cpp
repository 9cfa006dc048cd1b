#include "server/ServerTest.h"
#include "server/core/Crypto.h"
#include "server/core/Files.h"
#include "wire/account.pb.h"
#include "wire/friends.pb.h"
#include "wire/leaderboards.pb.h"
#include "wire/push.pb.h"

namespace Corvel::Server {
namespace {

using enum StatusCode;
using testing::HasSubstr;

class ServerAccounts : public ServerTest {
protected:
    StatusCode TryToken(const std::string& token) const {
        auto client = Visitor();
        client.Authorization = "Bearer " + token;
        return client.Try(Rpc::GetAccount);
    }

    const Text _login = Text("email:'Ann@example.org' password:'correct horse'");
    const Text _address = Text("email:'ann@example.org'");
};

TEST_F(ServerAccounts, ADeviceKeepsItsAccountAndSessionAcrossARestart) {
    _server.Stop();
    _server.Start();
    EXPECT_EQ(SignIn("device-of-ann").UserId, _ann.UserId);
    EXPECT_NE(_bob.UserId, _ann.UserId);
    EXPECT_EQ(TryToken(_ann.Token), Ok);

    const auto start = _ann.Token.find('.') + 1;
    const auto claims = Crypto::DecodeBase64Url(_ann.Token.substr(start, _ann.Token.rfind('.') - start));
    EXPECT_THAT(claims.value(), HasSubstr(fmt::format(R"("uid":"{}","exp":{})", _ann.UserId, _server.Now() + 7200)));
}

TEST_F(ServerAccounts, OnlyAGenuineLiveSessionTokenIsAccepted) {
    const auto bobAsAnn = _ann.Token.substr(0, _ann.Token.rfind('.')) + _bob.Token.substr(_bob.Token.rfind('.'));
    for (const auto& token : {std::string(), std::string("a.b.c"), bobAsAnn, _ann.RefreshToken}) {
        EXPECT_EQ(TryToken(token), Unauthenticated);
    }
    EXPECT_EQ(Visitor().Try(Rpc::SessionRefresh, Text("token:'{}'", _ann.Token)), Unauthenticated);

    const Text refresh("token:'{}'", _ann.RefreshToken);
    EXPECT_NE(Visitor().Call(Rpc::SessionRefresh, refresh).token(), _ann.Token);
    _server.ExpireSessions();
    EXPECT_EQ(TryToken(_ann.Token), Unauthenticated);
    EXPECT_EQ(TryToken(Visitor().Call(Rpc::SessionRefresh, refresh).token()), Ok);
    _server.Advance(30 * 24 * 3600);
    EXPECT_EQ(Visitor().Try(Rpc::SessionRefresh, refresh), Unauthenticated);
}

TEST_F(ServerAccounts, TheUpdateCheckSaysNoneAloud) {
    EXPECT_EQ(Visitor().Send(Rpc::UpdateCheck.Path, "").Body, "\x10\x02");
}

TEST_F(ServerAccounts, APasswordSignsInToTheLinkedAccountAndNoSecretIsKeptOrLogged) {
    EXPECT_EQ(_ann.Try(Rpc::LinkEmail, Text("email:'ann@example.org' password:'short'")), InvalidArgument);
    EXPECT_EQ(_ann.Try(Rpc::LinkEmail, Text("email:'a@b\\nBcc: c' password:'long enough'")), InvalidArgument);
    _ann.Call(Rpc::LinkEmail, _login);
    EXPECT_EQ(_ann.Call(Rpc::GetAccount).email(), "ann@example.org");
    EXPECT_EQ(_bob.Try(Rpc::LinkEmail, _login), AlreadyExists);

    const auto as = [](auto name, auto word) {
        return Text("account<email:'{}@example.org' password:'{}'>", name, word);
    };
    EXPECT_EQ(Visitor().Call(Rpc::AuthenticateEmail, as("ANN", "correct horse")).user_id(), _ann.UserId);
    EXPECT_EQ(Visitor().Try(Rpc::AuthenticateEmail, as("ann", "correct horse!")), Unauthenticated);
    EXPECT_EQ(Visitor().Try(Rpc::AuthenticateEmail, as("nobody", "correct horse")), Unauthenticated);

    _server.Stop();
    const auto kept = ReadWholeFile(_server.DataFolder() / "server.db") + _server.Log();
    EXPECT_THAT(kept, HasSubstr("$argon2id$"));
    for (const std::string& secret : {std::string("correct horse"), std::string("device-of-ann"), _ann.Token}) {
        EXPECT_EQ(kept.find(secret), std::string::npos);
    }
    using std::filesystem::perms;
    for (const auto& file : std::filesystem::directory_iterator(_server.DataFolder())) {
        EXPECT_EQ(file.status().permissions() & (perms::group_all | perms::others_all), perms::none) << file;
    }
}

TEST_F(ServerAccounts, ACodeWorksOnceInTimeAndOnlyForWhoAskedForIt) {
    const auto mailed = [&] { return Text("email:'ann@example.org' code:'{}'", _server.EmailCode("ann@example.org")); };
    _ann.Call(Rpc::LinkEmailRequestCode, _address);
    EXPECT_EQ(_bob.Try(Rpc::LinkEmailVerifyCode, mailed()), PermissionDenied);
    _ann.Call(Rpc::LinkEmailVerifyCode, mailed());
    EXPECT_EQ(_ann.Try(Rpc::LinkEmailVerifyCode, mailed()), PermissionDenied);

    _bob.Call(Rpc::LinkEmailRequestCode, _address);
    EXPECT_EQ(_bob.Try(Rpc::LinkEmailVerifyCode, mailed()), AlreadyExists);

    Visitor().Call(Rpc::AuthenticateEmailRequestCode, _address);
    _server.Advance(600);
    EXPECT_EQ(Visitor().Try(Rpc::AuthenticateEmailVerifyCode, mailed()), PermissionDenied);
    Visitor().Call(Rpc::AuthenticateEmailRequestCode, _address);
    EXPECT_EQ(Visitor().Call(Rpc::AuthenticateEmailVerifyCode, mailed()).user_id(), _ann.UserId);
}

TEST_F(ServerAccounts, AskingForNewCodesBuysNoMoreGuesses) {
    const auto visitor = Visitor();
    const auto guess = [&](const std::string& code) {
        return visitor.Try(Rpc::AuthenticateEmailVerifyCode, Text("email:'ann@example.org' code:'{}'", code));
    };
    for (int attempt = 0; attempt < 5; ++attempt) {
        visitor.Call(Rpc::AuthenticateEmailRequestCode, _address);
        EXPECT_EQ(guess("wrong"), PermissionDenied);
    }
    EXPECT_EQ(guess(_server.EmailCode("ann@example.org")), PermissionDenied);
    EXPECT_EQ(visitor.Try(Rpc::AuthenticateEmailRequestCode, _address), ResourceExhausted);
    _server.Advance(600);
    visitor.Call(Rpc::AuthenticateEmailRequestCode, _address);
    EXPECT_EQ(guess(_server.EmailCode("ann@example.org")), Ok);
}

TEST_F(ServerAccounts, TheLastWayInIsUnlinkedOnlyByForce) {
    using Response = Wire::UnlinkDeviceV2Resp;
    const auto unlink = [&](const Text& request) { return _ann.Call(Rpc::UnlinkDeviceV2, request).status(); };
    EXPECT_EQ(_ann.Try(Rpc::LinkDevice, Text("id:'device-of-bob'")), AlreadyExists);
    EXPECT_EQ(unlink(Text("id:'device-of-bob' force:true")), Response::FailureIdNotFound);
    EXPECT_EQ(unlink(Text("id:'device-of-ann'")), Response::FailureOnlyLoginMethod);

    EXPECT_EQ(_ann.Try(Rpc::LinkGoogle, Text("token:'forged'")), InvalidArgument);
    _ann.Call(Rpc::LinkGoogleWithCode, Text("code:'valid:ann'"));
    EXPECT_EQ(unlink(Text("id:'device-of-ann'")), Response::Success);
    EXPECT_EQ(_ann.Try(Rpc::UnlinkGoogle), FailedPrecondition);
    EXPECT_EQ(Visitor().Call(Rpc::AuthenticateGoogle, Text("account<token:'valid:ann'>")).user_id(), _ann.UserId);

    _ann.Call(Rpc::LinkDevice, Text("id:'tablet'"));
    _ann.Call(Rpc::UnlinkGoogle);
    EXPECT_EQ(unlink(Text("id:'tablet' force:true")), Response::Success);
    EXPECT_NE(SignIn("tablet").UserId, _ann.UserId);
}

TEST_F(ServerAccounts, AMergeBringsIdentitiesFriendsAndScoresAndEndsTheOtherAccount) {
    const auto cat = SignIn("device-of-cat");
    for (const auto* other : {&cat, &std::as_const(_ann)}) {
        _bob.Call(Rpc::SendFriendRequest, Text("user_id:'{}'", other->UserId));
        other->Call(Rpc::AcceptFriendRequest, Text("user_id:'{}'", _bob.UserId));
    }
    _bob.Call(Rpc::LinkEmail, _login);
    _bob.Call(Rpc::CorvelLeaderboardSync, Text("instance_id:'party-1' score:70"));
    _ann.Call(Rpc::CorvelLeaderboardSync, Text("instance_id:'party-1' score:20"));

    const auto from = [](const std::string& token) { return Text("from_account_session_token:'{}'", token); };
    EXPECT_EQ(_ann.Try(Rpc::MergeAccount, from(_bob.UserId)), PermissionDenied);
    EXPECT_EQ(_ann.Try(Rpc::MergeAccount, from(_ann.Token)), InvalidArgument);
    const auto account = _ann.Call(Rpc::MergeAccount, from(_bob.Token)).account();

    EXPECT_EQ(account.email(), "ann@example.org");
    EXPECT_THAT(account.user().device_ids(), testing::ElementsAre("device-of-ann", "device-of-bob"));
    EXPECT_EQ(SignIn("device-of-bob").UserId, _ann.UserId);
    EXPECT_EQ(_bob.Try(Rpc::GetAccount), Unauthenticated);
    const auto friends = _ann.Call(Rpc::GetFriends).data().friends();
    ASSERT_EQ(friends.size(), 1);
    EXPECT_EQ(friends[0].player().user_id(), cat.UserId);
    const auto board = _ann.Call(Rpc::CorvelLeaderboardSync, Text("instance_id:'party-1'"));
    EXPECT_EQ(board.instance_data().leaderboards().global().player().points(), 70);
}

TEST_F(ServerAccounts, ADeletedAccountsTokensStopWorkingAndItsDeviceStartsAfresh) {
    _ann.Call(Rpc::SendFriendRequest, Text("user_id:'{}'", _bob.UserId));
    _ann.Call(Rpc::DeleteAccount);
    EXPECT_EQ(_ann.Try(Rpc::GetAccount), Unauthenticated);
    EXPECT_EQ(Visitor().Try(Rpc::SessionRefresh, Text("token:'{}'", _ann.RefreshToken)), Unauthenticated);
    EXPECT_NE(SignIn("device-of-ann").UserId, _ann.UserId);
    EXPECT_EQ(_bob.Call(Rpc::GetFriends).data().friends_size(), 0);
}

TEST_F(ServerAccounts, APushTokenBelongsToTheLastAccountThatSentIt) {
    const auto send = [](const BareClient& client) {
        return client.Call(Rpc::FcmTokenUpdate, Text("token:'push'")).data().last_action().action_type();
    };
    EXPECT_EQ(send(_ann), Wire::FcmTokenAction::Create);
    EXPECT_EQ(send(_ann), Wire::FcmTokenAction::Resend);
    EXPECT_EQ(send(_bob), Wire::FcmTokenAction::Create);
    EXPECT_EQ(send(_ann), Wire::FcmTokenAction::Create);
    _ann.Call(Rpc::FcmTokenDelete);
    EXPECT_EQ(send(_ann), Wire::FcmTokenAction::Create);
}

} // namespace
} // namespace Corvel::Server
