#include "server/ServerTest.h"
#include "server/accounts/EmailCodes.h"
#include "server/core/Crypto.h"
#include "server/core/Files.h"
#include "server/support/SilentRelay.h"
#include "server/support/SmtpRelay.h"
#include "server/support/TestPostgres.h"
#include "wire/account.pb.h"
#include "wire/friends.pb.h"
#include "wire/leaderboards.pb.h"
#include "wire/push.pb.h"
#include "wire/session.pb.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

namespace Corvel::Server {
namespace {

using enum StatusCode;
using testing::ContainsRegex;
using testing::HasSubstr;

class ServerAccounts : public ServerTest {
protected:
    StatusCode TryToken(const std::string& token) const {
        auto client = Visitor();
        client.Authorization = "Bearer " + token;
        return client.Try(Rpc::GetAccount);
    }

    /// Links the address with the code that the server mailed to it, as its owner would.
    void LinkWithPassword(const BareClient& client, std::string_view address, std::string_view password) const {
        _server.LinkAddress(client, address, password);
    }

    /// The first column of every row that the statement gives, from the stopped server's database.
    std::vector<std::string> Column(const std::string& sql) const {
        sqlite3* database = nullptr;
        EXPECT_EQ(sqlite3_open((_server.DataFolder() / "server.db").c_str(), &database), SQLITE_OK);
        std::vector<std::string> values;
        const auto add = [](void* to, int, char** row, char**) {
            static_cast<std::vector<std::string>*>(to)->emplace_back(row[0] ? row[0] : "");
            return 0;
        };
        EXPECT_EQ(sqlite3_exec(database, sql.c_str(), add, &values, nullptr), SQLITE_OK) << sqlite3_errmsg(database);
        sqlite3_close(database);
        return values;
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

    const auto renewed = Visitor().Call(Rpc::SessionRefresh, Text("token:'{}'", _ann.RefreshToken));
    EXPECT_NE(renewed.token(), _ann.Token);
    EXPECT_NE(renewed.refresh_token(), _ann.RefreshToken);
    _server.ExpireSessions();
    EXPECT_EQ(TryToken(_ann.Token), Unauthenticated);
    const auto again = Visitor().Call(Rpc::SessionRefresh, Text("token:'{}'", renewed.refresh_token()));
    EXPECT_EQ(TryToken(again.token()), Ok);

    // Renewing never outlives the sign-in: a month after it, the latest refresh token is refused too.
    _server.Advance(30 * 24 * 3600 - 2 * 3600 - 1);
    const auto last = Visitor().Call(Rpc::SessionRefresh, Text("token:'{}'", again.refresh_token()));
    _server.Advance(2);
    EXPECT_EQ(Visitor().Try(Rpc::SessionRefresh, Text("token:'{}'", last.refresh_token())), Unauthenticated);
    EXPECT_EQ(TryToken(last.token()), Unauthenticated);
}

TEST_F(ServerAccounts, AReusedRefreshTokenEndsItsWholeFamily) {
    const Text stolen("token:'{}'", _ann.RefreshToken);
    const auto renewed = Visitor().Call(Rpc::SessionRefresh, stolen);
    EXPECT_EQ(TryToken(renewed.token()), Ok);
    // A second call of the same game, already on its way, gets the same next refresh token.
    EXPECT_EQ(Visitor().Call(Rpc::SessionRefresh, stolen).refresh_token(), renewed.refresh_token());

    _server.Advance(31);
    EXPECT_EQ(Visitor().Try(Rpc::SessionRefresh, stolen), Unauthenticated);
    EXPECT_EQ(TryToken(renewed.token()), Unauthenticated);
    EXPECT_EQ(Visitor().Try(Rpc::SessionRefresh, Text("token:'{}'", renewed.refresh_token())), Unauthenticated);
    EXPECT_EQ(TryToken(_bob.Token), Ok);
    EXPECT_EQ(SignIn("device-of-ann").UserId, _ann.UserId);
}

TEST_F(ServerAccounts, SigningOutOrUnlinkingADeviceEndsItsSessions) {
    _ann.Call(Rpc::LinkDevice, Text("id:'tablet'"));
    const auto tablet = SignIn("tablet");
    ASSERT_EQ(tablet.UserId, _ann.UserId);
    EXPECT_EQ(_ann.Call(Rpc::UnlinkDeviceV2, Text("id:'tablet'")).status(), Wire::UnlinkDeviceV2Resp::Success);
    EXPECT_EQ(tablet.Try(Rpc::GetAccount), Unauthenticated);
    EXPECT_EQ(Visitor().Try(Rpc::SessionRefresh, Text("token:'{}'", tablet.RefreshToken)), Unauthenticated);
    EXPECT_EQ(_ann.Try(Rpc::GetAccount), Ok);

    Visitor().Call(Rpc::SessionLogout, Text("token:'{}' refresh_token:'{}'", _ann.Token, _ann.RefreshToken));
    EXPECT_EQ(_ann.Try(Rpc::GetAccount), Unauthenticated);
    EXPECT_EQ(Visitor().Try(Rpc::SessionRefresh, Text("token:'{}'", _ann.RefreshToken)), Unauthenticated);
    EXPECT_EQ(_bob.Try(Rpc::GetAccount), Ok);
}

TEST_F(ServerAccounts, AnAddressIsLinkedOnlyWithTheCodeMailedToIt) {
    const auto claim = [&](std::string_view code) {
        return _bob.Try(Rpc::LinkEmail, Text("email:'ann@example.org' password:'correct horse' code:'{}'", code));
    };
    EXPECT_EQ(_bob.Try(Rpc::LinkEmail, _login), InvalidArgument);
    _bob.Call(Rpc::LinkEmailRequestCode, _address);
    EXPECT_EQ(claim("000000"), PermissionDenied);
    // A code that Ann asked for, for her own account, is no good to Bob either.
    _ann.Call(Rpc::LinkEmailRequestCode, _address);
    EXPECT_EQ(claim(_server.EmailCode("ann@example.org")), PermissionDenied);
    EXPECT_EQ(_bob.Call(Rpc::GetAccount).email(), "");

    // Ann, proving the address later, reaches an account of her own and never Bob's.
    Visitor().Call(Rpc::AuthenticateEmailRequestCode, _address);
    const auto session = Visitor().Call(Rpc::AuthenticateEmailVerifyCode, Text("email:'ann@example.org' code:'{}'",
                                                                               _server.EmailCode("ann@example.org")));
    EXPECT_NE(session.user_id(), _bob.UserId);
}

TEST_F(ServerAccounts, TheUpdateCheckSaysNoneAloud) {
    EXPECT_EQ(Visitor().Send(Rpc::UpdateCheck.Path, "").Body, "\x10\x02");
}

/// Identities are found by digests keyed with the server's own secret, so that a copy of its database does not tell
/// whose address it holds. An older server's plain digests are keyed at the next start, or at the next sign-in of one
/// whose sealed subject the server cannot read, and no account is lost.
TEST_F(ServerAccounts, IdentitiesAreFoundByKeyedDigestsAndPlainOnesAreKeyedWithoutLosingAnAccount) {
    if (TestPostgres::IsChosen()) {
        GTEST_SKIP() << "It changes the server's SQLite file as an older server left it.";
    }
    LinkWithPassword(_ann, "ann@example.org", "correct horse");
    _server.Stop();
    const auto digests = Column("SELECT digest FROM identities UNION ALL SELECT digest FROM sessions");
    EXPECT_EQ(digests.size(), 5u) << "three identities, and the sessions of two devices";
    EXPECT_TRUE(std::ranges::all_of(digests, [](const auto& digest) { return digest.starts_with("k:"); }));
    EXPECT_EQ(std::ranges::count(digests, Crypto::Digest("ann@example.org")), 0);

    // As an older server kept them, without a digest secret in its settings, and with one seal that it cannot read.
    const auto settings = _server.DataFolder() / "server.conf";
    auto text = ReadWholeFile(settings);
    const auto line = text.find("digest_secret=");
    const auto secret = text.substr(line + 14, text.find('\n', line) - line - 14);
    WritePrivateFile(settings, text.erase(line, text.find('\n', line) - line + 1));
    std::string plain;
    for (const auto* subject : {"device-of-ann", "device-of-bob", "ann@example.org"}) {
        plain += fmt::format("UPDATE identities SET digest = '{0}' WHERE digest = '{1}';"
                             "UPDATE sessions SET digest = '{0}' WHERE digest = '{1}';",
                             Crypto::Digest(subject), Crypto::KeyedDigest(subject, secret));
    }
    plain += fmt::format("UPDATE identities SET sealed = 'unreadable' WHERE digest = '{}';",
                         Crypto::Digest("device-of-bob"));
    // Which noted no digest secret either.
    plain += "DELETE FROM community";
    Column(plain);

    _server.Start();
    EXPECT_THAT(ReadWholeFile(settings), HasSubstr("digest_secret="));
    EXPECT_EQ(Column("SELECT digest FROM identities WHERE digest NOT LIKE 'k:%'"),
              std::vector{Crypto::Digest("device-of-bob")});
    EXPECT_EQ(SignIn("device-of-ann").UserId, _ann.UserId);
    EXPECT_EQ(SignIn("device-of-bob").UserId, _bob.UserId);
    EXPECT_EQ(Visitor()
                  .Call(Rpc::AuthenticateEmail, Text("account<email:'ann@example.org' password:'correct horse'>"))
                  .user_id(),
              _ann.UserId);
    _server.Stop();
    EXPECT_EQ(Column("SELECT count(*) FROM identities WHERE digest NOT LIKE 'k:%'"), std::vector<std::string>{"0"});
    EXPECT_EQ(Column("SELECT count(*) FROM sessions WHERE digest NOT LIKE 'k:%'"), std::vector<std::string>{"0"});
    EXPECT_EQ(Column("SELECT count(DISTINCT user) FROM identities"), std::vector<std::string>{"2"});
}

TEST_F(ServerAccounts, APasswordSignsInToTheLinkedAccountAndNoSecretIsKeptOrLogged) {
    _ann.Call(Rpc::LinkEmailRequestCode, _address);
    const auto code = _server.EmailCode("ann@example.org");
    const auto link = [&](std::string_view address, std::string_view password) {
        return _ann.Try(Rpc::LinkEmail, Text("email:'{}' password:'{}' code:'{}'", address, password, code));
    };
    EXPECT_EQ(link("ann@example.org", "short"), InvalidArgument);
    EXPECT_EQ(link("a@b\\nBcc: c", "long enough"), InvalidArgument);
    EXPECT_EQ(link("Ann@example.org", "correct horse"), Ok);
    EXPECT_EQ(_ann.Call(Rpc::GetAccount).email(), "ann@example.org");
    // Another account's address is not linked, and without its code not even told to be taken.
    EXPECT_EQ(_bob.Try(Rpc::LinkEmail, _login), InvalidArgument);

    const auto as = [](auto name, auto word) {
        return Text("account<email:'{}@example.org' password:'{}'>", name, word);
    };
    EXPECT_EQ(Visitor().Call(Rpc::AuthenticateEmail, as("ANN", "correct horse")).user_id(), _ann.UserId);
    EXPECT_EQ(Visitor().Try(Rpc::AuthenticateEmail, as("ann", "correct horse!")), Unauthenticated);
    EXPECT_EQ(Visitor().Try(Rpc::AuthenticateEmail, as("nobody", "correct horse")), Unauthenticated);

    _server.Stop();
    const auto kept = _server.StoredData() + _server.Log();
    EXPECT_THAT(kept, HasSubstr("$argon2id$"));
    // Nor the address, which the mailed codes are kept by a keyed digest of too.
    for (const std::string& secret :
         {std::string("correct horse"), std::string("device-of-ann"), _ann.Token, std::string("ann@example.org")}) {
        EXPECT_EQ(kept.find(secret), std::string::npos);
    }
    using std::filesystem::perms;
    for (const auto& file : std::filesystem::directory_iterator(_server.DataFolder())) {
        EXPECT_EQ(file.status().permissions() & (perms::group_all | perms::others_all), perms::none) << file;
    }
}

TEST_F(ServerAccounts, AFloodOfWrongPasswordsIsBoundedAndLeavesOtherPlayersFast) {
    LinkWithPassword(_ann, "ann@example.org", "correct horse");
    const auto signIn = [&](std::string_view address, std::string_view password) {
        return Visitor().Send(
            Rpc::AuthenticateEmail.Path,
            Wire::AuthenticateEmailRequest(Text("account<email:'{}' password:'{}'>", address, password))
                .SerializeAsString());
    };
    using Clock = std::chrono::steady_clock;
    const auto timed = [](auto work) {
        const auto start = Clock::now();
        work();
        return Clock::now() - start;
    };
    const auto oneHash = timed([&] { signIn("nobody@example.org", "wrong guess"); });

    // Many addresses, so that only the network's own bound stops the flood.
    std::vector<std::jthread> flood;
    for (int thread = 0; thread < 8; ++thread) {
        flood.emplace_back([&, thread] {
            for (int attempt = 0; attempt < 8; ++attempt) {
                signIn(attempt % 4 ? fmt::format("x{}-{}@example.org", thread, attempt) : "ann@example.org",
                       "wrong guess");
            }
        });
    }
    std::this_thread::sleep_for(oneHash);
    std::vector<Clock::duration> calls;
    for (int call = 0; call < 21; ++call) {
        calls.push_back(timed([&] { EXPECT_EQ(_bob.Try(Rpc::GetAccount), Ok); }));
    }
    flood.clear();
    // The middle call: calls that queued behind the hashing would all be slow, where a busy machine slows a few.
    std::ranges::nth_element(calls, calls.begin() + calls.size() / 2);
    const Clock::duration typical = calls[calls.size() / 2];
    EXPECT_LT(typical, oneHash / 2) << "one hash takes " << oneHash / std::chrono::milliseconds(1) << " ms, a call "
                                    << typical / std::chrono::milliseconds(1) << " ms";
}

TEST_F(ServerAccounts, MailedCodesAndNewAccountsHaveABoundedRate) {
    // Ann and Bob are two of this network's 60 new accounts of an hour, and then one comes each minute.
    for (int device = 0; device < 58; ++device) {
        SignIn(fmt::format("new-device-{}", device));
    }
    auto visitor = Visitor();
    EXPECT_EQ(visitor.Try(Rpc::AuthenticateDevice, Text("account<id:'one-too-many'>")), ResourceExhausted);
    EXPECT_EQ(SignIn("device-of-ann").UserId, _ann.UserId);
    _server.Advance(60);
    EXPECT_EQ(visitor.Try(Rpc::AuthenticateDevice, Text("account<id:'one-too-many'>")), Ok);

    // Five codes at once for an address, then one every 12 minutes, whether signed in or not.
    for (int mail = 0; mail < 5; ++mail) {
        _ann.Call(Rpc::LinkEmailRequestCode, _address);
    }
    EXPECT_EQ(_ann.Try(Rpc::LinkEmailRequestCode, _address), ResourceExhausted);
    EXPECT_EQ(Visitor().Try(Rpc::AuthenticateEmailRequestCode, _address), ResourceExhausted);
    _server.Advance(12 * 60);
    EXPECT_EQ(Visitor().Try(Rpc::AuthenticateEmailRequestCode, _address), Ok);
}

TEST_F(ServerAccounts, ACodeTravelsToTheRelayOverTlsAndNeverInClear) {
    const auto settings = _server.DataFolder() / "server.conf";
    const auto original = ReadWholeFile(settings);
    const auto requestCode = [&] {
        return Visitor().Send(Rpc::AuthenticateEmailRequestCode.Path,
                              Wire::AuthenticateEmailRequestCodeRequest(_address).SerializeAsString());
    };
    const auto useRelay = [&](const SmtpRelay& relay, bool isTrusted = true) {
        _server.Stop();
        const auto authority = _server.DataFolder() / "relay-ca.pem";
        WritePrivateFile(authority, relay.CertificatePem());
        const std::string trust = isTrusted ? fmt::format("smtp_ca={}\n", authority.string()) : "";
        WritePrivateFile(settings,
                         original + fmt::format("smtp_url=smtp://127.0.0.1:{}\nsmtp_from=codes@example.org\n{}",
                                                relay.Port(), trust));
        _server.Start();
    };

    {
        const SmtpRelay relay(/*offersTls=*/true);
        useRelay(relay);
        EXPECT_EQ(requestCode().Code, Ok);
        EXPECT_TRUE(relay.WasEncrypted());
        EXPECT_THAT(relay.Received(), HasSubstr("To: ann@example.org"));
        EXPECT_THAT(relay.Received(), ContainsRegex("Code: [0-9]{6}"));
        EXPECT_FALSE(std::filesystem::exists(_server.OutboxFile("ann@example.org")));
    }
    {
        // A relay that would take the code in clear gets none.
        const SmtpRelay relay(/*offersTls=*/false);
        useRelay(relay);
        EXPECT_EQ(requestCode().Code, Unavailable);
        EXPECT_EQ(relay.Received(), "");
    }
    {
        // Nor does one whose certificate nobody vouches for.
        const SmtpRelay relay(/*offersTls=*/true);
        useRelay(relay, /*isTrusted=*/false);
        EXPECT_EQ(requestCode().Code, Unavailable);
        EXPECT_EQ(relay.Received(), "");
    }
}

TEST_F(ServerAccounts, WithARelaySetACodeIsMailedOrRefusedAndNeverLeftInTheOutbox) {
    _server.Stop();
    const auto settings = _server.DataFolder() / "server.conf";
    const auto original = ReadWholeFile(settings);
    WritePrivateFile(settings, original + "smtp_url=smtp://127.0.0.1:1\n");
    EXPECT_THROW(_server.Start(), std::runtime_error) << "a relay needs a sender";
    WritePrivateFile(settings, original + "smtp_url=smtp://127.0.0.1:1\nsmtp_from=codes@example.org\n");
    _server.Start();

    const auto visitor = Visitor();
    const auto reply = visitor.Send(Rpc::AuthenticateEmailRequestCode.Path,
                                    Wire::AuthenticateEmailRequestCodeRequest(_address).SerializeAsString());
    // The server stands and says so, but not that it is busy: the player is told that the code could not be mailed.
    EXPECT_EQ(reply.Code, Unavailable);
    EXPECT_THAT(reply.Body, HasSubstr("could not be mailed"));
    EXPECT_EQ(reply.Reason, "mail-not-sent");
    EXPECT_EQ(reply.RetryAfter, "");
    EXPECT_FALSE(std::filesystem::exists(_server.OutboxFile("ann@example.org")));
}

TEST_F(ServerAccounts, AStalledRelayHoldsTwoWorkersAtMostAndEveryoneElseIsServed) {
    SilentRelay relay;
    _server.Stop();
    const auto settings = _server.DataFolder() / "server.conf";
    WritePrivateFile(settings, ReadWholeFile(settings) + fmt::format("smtp_url=smtp://127.0.0.1:{}\n"
                                                                     "smtp_from=codes@example.org\n",
                                                                     relay.Port()));
    _server.Start();

    // More requests at once than the backend has workers, each for an address of its own.
    constexpr int Requests = 12;
    std::vector<BareClient::Reply> replies(Requests);
    std::vector<std::thread> senders;
    for (int index = 0; index < Requests; ++index) {
        senders.emplace_back([&, index] {
            replies[index] =
                Visitor().Send(Rpc::AuthenticateEmailRequestCode.Path,
                               Wire::AuthenticateEmailRequestCodeRequest(Text("email:'player{}@example.org'", index))
                                   .SerializeAsString());
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Meanwhile a new player signs in at once.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Visitor().Try(Rpc::AuthenticateDevice, Text("account:{{id:'a-new-device-of-one-player'}}")), Ok);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));

    relay.Close();
    for (auto& sender : senders) {
        sender.join();
    }
    int notSent = 0;
    for (const auto& reply : replies) {
        EXPECT_EQ(reply.Code, Unavailable);
        if (reply.Reason == "mail-not-sent") {
            ++notSent;
            EXPECT_EQ(reply.RetryAfter, "");
        } else {
            EXPECT_EQ(reply.Reason, "busy");
            EXPECT_EQ(reply.RetryAfter, "1");
        }
    }
    // Strangers, as these visitors are, hold one of the two at most: the other waits for a player of standing.
    EXPECT_EQ(notSent, 1);
}

TEST_F(ServerAccounts, ACodeWorksOnceInTimeAndOnlyForWhoAskedForIt) {
    const auto mailed = [&] { return Text("email:'ann@example.org' code:'{}'", _server.EmailCode("ann@example.org")); };
    _ann.Call(Rpc::LinkEmailRequestCode, _address);
    EXPECT_EQ(_bob.Try(Rpc::LinkEmailVerifyCode, mailed()), PermissionDenied);
    _ann.Call(Rpc::LinkEmailVerifyCode, mailed());
    EXPECT_EQ(_ann.Try(Rpc::LinkEmailVerifyCode, mailed()), PermissionDenied);

    // Another account's address mails nothing: its owner proves it by signing in instead.
    EXPECT_EQ(_bob.Try(Rpc::LinkEmailRequestCode, _address), AlreadyExists);
    // Linking it with a password tells nothing to one who has no code of the address.
    EXPECT_EQ(_bob.Try(Rpc::LinkEmail, Text("email:'ann@example.org' password:'a-password' code:'000000'")),
              PermissionDenied);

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
    // The last wrong try says to wait, so that the player does not guess on in vain.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (attempt % 2 == 0) {
            visitor.Call(Rpc::AuthenticateEmailRequestCode, _address);
        }
        EXPECT_EQ(guess("wrong"), attempt < 4 ? PermissionDenied : ResourceExhausted);
    }
    EXPECT_EQ(guess(_server.EmailCode("ann@example.org")), ResourceExhausted);
    // A network has one more try each quarter of an hour.
    _server.Advance(20 * 60);
    visitor.Call(Rpc::AuthenticateEmailRequestCode, _address);
    EXPECT_EQ(guess("wrong"), ResourceExhausted);
    EXPECT_EQ(guess(_server.EmailCode("ann@example.org")), ResourceExhausted);
    _server.Advance(20 * 60);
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
    // The unlinked device's session ended with it; the platform signs in again.
    EXPECT_EQ(_ann.Try(Rpc::GetAccount), Unauthenticated);
    const auto session = Visitor().Call(Rpc::AuthenticateGoogle, Text("account<token:'valid:ann'>"));
    EXPECT_EQ(session.user_id(), _ann.UserId);
    _ann.Authorization = "Bearer " + session.token();
    EXPECT_EQ(_ann.Try(Rpc::UnlinkGoogle), FailedPrecondition);

    _ann.Call(Rpc::LinkDevice, Text("id:'tablet'"));
    _ann.Call(Rpc::UnlinkGoogle);
    _ann = SignIn("tablet");
    EXPECT_EQ(unlink(Text("id:'tablet' force:true")), Response::Success);
    EXPECT_NE(SignIn("tablet").UserId, _ann.UserId);
}

TEST_F(ServerAccounts, AMergeBringsIdentitiesFriendsAndScoresAndEndsTheOtherAccount) {
    const auto cat = SignIn("device-of-cat");
    for (const auto* other : {&cat, &std::as_const(_ann)}) {
        _bob.Call(Rpc::SendFriendRequest, Text("user_id:'{}'", other->UserId));
        other->Call(Rpc::AcceptFriendRequest, Text("user_id:'{}'", _bob.UserId));
    }
    LinkWithPassword(_bob, "ann@example.org", "correct horse");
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
