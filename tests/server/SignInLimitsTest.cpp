#include "server/ServerTest.h"
#include "server/core/Attempts.h"
#include "server/core/Files.h"
#include "server/core/Settings.h"
#include "server/support/CallingCrowd.h"
#include "server/support/OtherNetwork.h"
#include "wire/account.pb.h"
#include "wire/session.pb.h"
#include "wire/storage.pb.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <latch>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace Corvel::Server {
namespace {

using enum StatusCode;
using testing::HasSubstr;

/// Players and strangers on other networks than the owner's, each behind a relay from its own loopback address.
class SignInLimits : public ServerTest {
protected:
    void SetUp() override {
        LinkWithPassword(_ann, "ann@example.org", "correct horse");
        LinkWithPassword(_bob, "bob@example.org", "brown horse");
    }

    /// A network of its own, such as "127.0.0.N", or "127.N.0.1" on a site of its own too, and a client on it.
    BareClient On(std::string_view from) {
        const auto& network = _networks.try_emplace(std::string(from), _server.Url(), from).first->second;
        return {network.Url(), _server.Key()};
    }

    void LinkWithPassword(const BareClient& client, std::string_view address, std::string_view password) const {
        _server.LinkAddress(client, address, password);
    }

    /// `deviceToken` is what an earlier sign-in to the address gave the device, as the game sends it.
    static BareClient::Reply Password(const BareClient& client, std::string_view address, std::string_view password,
                                      std::string_view deviceToken = {}) {
        Wire::AuthenticateEmailRequest request;
        request.mutable_account()->set_email(std::string(address));
        request.mutable_account()->set_password(std::string(password));
        request.set_device_token(std::string(deviceToken));
        return client.Send(Rpc::AuthenticateEmail.Path, request.SerializeAsString());
    }

    /// Each guesser tries passwords at addresses without accounts, one after another until `stop`, and tells `heard`
    /// each answer.
    static std::vector<std::jthread> GuessAtNobody(const std::vector<BareClient>& guessers,
                                                   const std::atomic<bool>& stop,
                                                   const std::function<void(const BareClient::Reply&)>& heard) {
        std::vector<std::jthread> threads;
        for (std::size_t guesser = 0; guesser < guessers.size(); ++guesser) {
            threads.emplace_back([&guessers, &stop, heard, guesser] {
                for (int guess = 0; !stop; ++guess) {
                    heard(
                        Password(guessers[guesser], fmt::format("nobody{}-{}@example.org", guesser, guess), "a guess"));
                }
            });
        }
        return threads;
    }

    static std::string DeviceTokenOf(const BareClient::Reply& signIn) {
        Wire::Session session;
        EXPECT_TRUE(signIn.Code == Ok && session.ParseFromString(signIn.Body)) << signIn.Body;
        return session.device_token();
    }

    static StatusCode AskCode(const BareClient& client, std::string_view address) {
        return client.Try(Rpc::AuthenticateEmailRequestCode, Text("email:'{}'", address));
    }

    static StatusCode TryCode(const BareClient& client, std::string_view address, std::string_view code) {
        return client.Try(Rpc::AuthenticateEmailVerifyCode, Text("email:'{}' code:'{}'", address, code));
    }

    /// The stranger's accounts, each linked with a password from a network of its own, "127.0.SITE.N", and signed in
    /// to once there: the token that each sign-in gave.
    std::vector<std::string> StrangersAccounts(int accounts, int site) {
        std::vector<std::string> tokens;
        for (int account = 0; account < accounts; ++account) {
            const auto from = fmt::format("127.0.{}.{}", site, account + 1);
            auto device = On(from);
            device.SignIn(fmt::format("device-of-stranger-{}", account));
            LinkWithPassword(device, StrangerAt(account), "the stranger's own");
            tokens.push_back(DeviceTokenOf(Password(On(from), StrangerAt(account), "the stranger's own")));
        }
        return tokens;
    }

    static std::string StrangerAt(int account) { return fmt::format("stranger{}@example.org", account); }

    /// Loops of right sign-ins to the stranger's accounts, `loopsOfEach` to each from its own network with the token
    /// that the last one gave, until `stop`; each answer is told to `heard`.
    std::vector<std::jthread> LoopSignIns(const std::vector<std::string>& tokens, int site, int loopsOfEach,
                                          const std::atomic<bool>& stop, const std::function<void(StatusCode)>& heard) {
        std::vector<std::jthread> threads;
        for (int loop = 0; loop < std::ssize(tokens) * loopsOfEach; ++loop) {
            const int account = loop / loopsOfEach;
            threads.emplace_back([&stop, heard, account, own = tokens[account],
                                  client = On(fmt::format("127.0.{}.{}", site, account + 1))]() mutable {
                while (!stop) {
                    const auto reply = Password(client, StrangerAt(account), "the stranger's own", own);
                    heard(reply.Code);
                    Wire::Session session;
                    if (reply.Code == Ok && session.ParseFromString(reply.Body)) {
                        own = session.device_token();
                    }
                }
            });
        }
        return threads;
    }

    /// Ann's sign-ins with the token that the last one gave, `pace` apart: their answers.
    static std::map<StatusCode, int> SignInsWithToken(const BareClient& home, std::string& token, int count,
                                                      std::chrono::milliseconds pace) {
        std::map<StatusCode, int> answers;
        for (int signIn = 0; signIn < count; ++signIn) {
            const auto reply = Password(home, "ann@example.org", "correct horse", token);
            ++answers[reply.Code];
            if (reply.Code == Ok) {
                token = DeviceTokenOf(reply);
            }
            std::this_thread::sleep_for(pace);
        }
        return answers;
    }

    /// Restarts the server with more lines in its server.conf.
    void Configure(std::string_view lines) {
        _server.Stop();
        const auto settings = _server.DataFolder() / "server.conf";
        WritePrivateFile(settings, ReadWholeFile(settings) + std::string(lines));
        _server.Start();
    }

    std::map<std::string, OtherNetwork, std::less<>> _networks;
};

TEST_F(SignInLimits, WhoseAnAddressIsIsToldToAStrangerNoFasterThanCodesAreMailedAndToItsOwnerFreely) {
    LinkWithPassword(_ann, "ann@example.org", "correct horse");
    const Text address("email:'ann@example.org'");
    const auto answersUntilRefused = [&](const BareClient& client) {
        constexpr int AsManyAsAnyoneCounts = 100;
        int answers = 0;
        while (answers < AsManyAsAnyoneCounts && client.Try(Rpc::LinkEmailRequestCode, address) == AlreadyExists) {
            ++answers;
        }
        return answers;
    };
    // A stranger on another network, signed in with a device of its own, asks to link the owner's address: it is told
    // that another account holds it as often as its network may have codes mailed.
    auto stranger = On("127.0.0.2");
    stranger.SignIn("device-of-a-stranger");
    EXPECT_EQ(answersUntilRefused(stranger), Settings().NetworkCodeMails);
    EXPECT_EQ(stranger.Try(Rpc::LinkEmailRequestCode, address), ResourceExhausted);
    // The owner's game asks so before each sign-in on another of her devices, and is answered every time.
    EXPECT_EQ(answersUntilRefused(SignIn("another-device-of-ann")), 100);

    // Signing in with a password answers the same for an address with an account and one without, after a hash each.
    const auto signIn = [&](std::string_view at) {
        const auto started = std::chrono::steady_clock::now();
        const auto reply = Password(Visitor(), at, "not the password");
        return std::pair(reply, std::chrono::steady_clock::now() - started);
    };
    const auto [held, heldTime] = signIn("ann@example.org");
    const auto [unheld, unheldTime] = signIn("nobody@example.org");
    EXPECT_EQ(held.Code, Unauthenticated);
    EXPECT_EQ(unheld.Code, held.Code);
    EXPECT_EQ(unheld.Body, held.Body);
    EXPECT_GT(unheldTime, heldTime / 3) << "an address without an account is answered without a hash";
}

TEST_F(SignInLimits, AGuesserOfOnePasswordIsSlowedAndNeitherTheOwnerNorItsNeighboursAre) {
    const auto guesser = On("127.0.0.2");
    std::map<StatusCode, int> answers;
    const auto start = std::chrono::steady_clock::now();
    for (int guess = 0; guess < 200; ++guess) {
        ++answers[Password(guesser, "ann@example.org", fmt::format("guess {}", guess)).Code];
    }
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Five guesses are hashed; the last of them and all that follow are told to wait, at no hash's cost.
    EXPECT_EQ(answers[Unauthenticated], 4);
    EXPECT_EQ(answers[ResourceExhausted], 196);
    std::printf("200 guesses from one network in %.2f s\n", seconds);

    // Not the owner, on her own network: her right password, her code.
    EXPECT_EQ(Password(Visitor(), "ann@example.org", "correct horse").Code, Ok);
    EXPECT_EQ(AskCode(Visitor(), "ann@example.org"), Ok);
    EXPECT_EQ(TryCode(Visitor(), "ann@example.org", _server.EmailCode("ann@example.org")), Ok);
    // Nor the guesser's neighbours behind the same address, by password or by device.
    EXPECT_EQ(Password(guesser, "bob@example.org", "brown horse").Code, Ok);
    for (const auto* id : {"device-of-ann", "a-new-device-there"}) {
        auto device = On("127.0.0.2");
        device.SignIn(id);
        EXPECT_EQ(device.UserId == _ann.UserId, id == std::string_view("device-of-ann"));
    }

    // The guesser waits, and is never shut out: a quarter of an hour brings one more guess.
    const auto waiting = Password(guesser, "ann@example.org", "correct horse");
    EXPECT_EQ(waiting.Code, ResourceExhausted);
    EXPECT_THAT(waiting.Body, HasSubstr("mailed code"));
    _server.Advance(15 * 60);
    EXPECT_EQ(Password(guesser, "ann@example.org", "guess again").Code, ResourceExhausted) << "and it used it up";
    EXPECT_EQ(Password(guesser, "ann@example.org", "correct horse").Code, ResourceExhausted);
    _server.Advance(15 * 60);
    EXPECT_EQ(Password(guesser, "ann@example.org", "correct horse").Code, Ok);
}

TEST_F(SignInLimits, AStrangerWithThePublicKeyCannotLockAnAddressOut) {
    // What once shut the owner out: 11 wrong passwords, 11 code requests and 6 wrong codes.
    const auto stranger = On("127.0.0.2");
    for (int call = 0; call < 11; ++call) {
        Password(stranger, "ann@example.org", "not it");
        AskCode(stranger, "ann@example.org");
    }
    std::vector<StatusCode> guesses;
    for (int call = 0; call < 6; ++call) {
        guesses.push_back(TryCode(stranger, "ann@example.org", "wrong"));
    }
    EXPECT_EQ(guesses, (std::vector{PermissionDenied, PermissionDenied, PermissionDenied, PermissionDenied,
                                    ResourceExhausted, ResourceExhausted}));
    EXPECT_EQ(AskCode(stranger, "ann@example.org"), ResourceExhausted) << "only five codes for it";

    EXPECT_EQ(Password(Visitor(), "ann@example.org", "correct horse").Code, Ok);
    EXPECT_EQ(AskCode(Visitor(), "ann@example.org"), Ok);
    const auto code = _server.EmailCode("ann@example.org");
    EXPECT_EQ(TryCode(stranger, "ann@example.org", code), ResourceExhausted) << "the stranger still waits";
    EXPECT_EQ(
        Visitor().Call(Rpc::AuthenticateEmailVerifyCode, Text("email:'ann@example.org' code:'{}'", code)).user_id(),
        _ann.UserId);
    EXPECT_EQ(TryCode(Visitor(), "ann@example.org", code), PermissionDenied) << "once";
    // Nor does a stranger's request after the owner's undo her code: each network keeps the latest that it asked for.
    EXPECT_EQ(AskCode(Visitor(), "ann@example.org"), Ok);
    const auto owners = _server.EmailCode("ann@example.org");
    EXPECT_EQ(AskCode(On("127.0.0.10"), "ann@example.org"), Ok);
    ASSERT_NE(_server.EmailCode("ann@example.org"), owners);
    EXPECT_EQ(TryCode(Visitor(), "ann@example.org", owners), Ok);
    EXPECT_EQ(TryCode(Visitor(), "ann@example.org", owners), PermissionDenied) << "once, wherever it is kept";

    // Strangers from many networks who guess together make each of them wait sooner, and the owner not at all.
    int refused = 0;
    for (int network = 3; network < 9; ++network) {
        const auto other = On(fmt::format("127.0.0.{}", network));
        for (int guess = 0; guess < 5; ++guess) {
            refused += Password(other, "ann@example.org", "not it either").Code == ResourceExhausted;
        }
    }
    // Each of the first three waits after its fifth; past twenty at the address, each later one after its first.
    EXPECT_EQ(refused, 3 + 3 * 5);
    EXPECT_EQ(Password(Visitor(), "ann@example.org", "correct horse").Code, Ok);
    EXPECT_EQ(Password(On("127.0.0.9"), "ann@example.org", "correct horse").Code, Ok) << "a network that never failed";
}

TEST_F(SignInLimits, ACodeEndsAfterItsWrongTriesFromManyNetworksAndTheOwnersOwnStillWorks) {
    EXPECT_EQ(AskCode(Visitor(), "ann@example.org"), Ok);
    const auto code = _server.EmailCode("ann@example.org");
    // Ten networks guess once each, which none of them is slowed for: the address's copy of the code ends at the fifth.
    for (int network = 20; network < 30; ++network) {
        EXPECT_EQ(TryCode(On(fmt::format("127.0.0.{}", network)), "ann@example.org", "000000"), PermissionDenied);
    }
    EXPECT_EQ(TryCode(On("127.0.0.30"), "ann@example.org", code), PermissionDenied)
        << "the eleventh guess, though right, comes too late";
    EXPECT_EQ(TryCode(Visitor(), "ann@example.org", code), Ok) << "the owner's network keeps its own copy";
}

TEST_F(SignInLimits, ANetworkThatGuessesAtManyAddressesWaitsExceptWhereItSignedInBefore) {
    Configure("network_sign_in_failures=20\n");
    const auto school = On("127.0.0.3");
    EXPECT_EQ(Password(school, "bob@example.org", "brown horse").Code, Ok);
    for (int address = 0; address < 20; ++address) {
        EXPECT_EQ(Password(school, fmt::format("pupil{}@example.org", address), "a guess").Code, Unauthenticated);
    }
    const auto refused = Password(school, "pupil20@example.org", "a guess");
    EXPECT_EQ(refused.Code, ResourceExhausted);
    EXPECT_THAT(refused.Body, HasSubstr("from your network"));
    EXPECT_EQ(Password(school, "ann@example.org", "correct horse").Code, ResourceExhausted);

    EXPECT_EQ(Password(school, "bob@example.org", "brown horse").Code, Ok) << "signed in from there before";
    EXPECT_EQ(Password(Visitor(), "ann@example.org", "correct horse").Code, Ok) << "another network";
    _server.Advance(3600 / 20);
    EXPECT_EQ(Password(school, "ann@example.org", "correct horse").Code, Ok);
}

TEST_F(SignInLimits, AGuesserWithManyTriesAtOnceHoldsOneHashAndTheOwnerAlwaysGetsIn) {
    // So that the guesser's tries are all hashed, as a wrong password is, for as long as it keeps on.
    Configure("network_sign_in_failures=1000000\n");
    std::vector<BareClient> guessers;
    for (int guesser = 0; guesser < 8; ++guesser) {
        guessers.push_back(On("127.0.0.2"));
    }
    std::atomic<bool> stop = false;
    std::mutex mutex;
    std::map<StatusCode, int> guessed;
    auto threads = GuessAtNobody(guessers, stop, [&](const BareClient::Reply& reply) {
        const std::lock_guard lock(mutex);
        ++guessed[reply.Code];
        if (reply.Code == Unavailable) {
            EXPECT_THAT(reply.Body, HasSubstr("from your network at once"));
        }
    });
    // The guesser is well under way, with every hash that it may hold and every try that may wait for one.
    while ([&] {
        const std::lock_guard lock(mutex);
        return guessed[Unauthenticated] < 8 || guessed[Unavailable] == 0;
    }()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::map<StatusCode, int> owner;
    const auto start = std::chrono::steady_clock::now();
    for (int signIn = 0; signIn < 20; ++signIn) {
        ++owner[Password(Visitor(), "ann@example.org", "correct horse").Code];
    }
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    stop = true;
    threads.clear();

    EXPECT_EQ(owner[Ok], 20) << "busy " << owner[Unavailable] << ", told to wait " << owner[ResourceExhausted];
    std::printf("the owner: 20 sign-ins in %.2f s; the guesser: %d wrong, %d turned away\n", seconds,
                guessed[Unauthenticated], guessed[Unavailable]);
}

/// A device that signed in to an address before passes the bounds that guesses put on the address and its network; its
/// token proves it at that address alone, and a wrong password with it loses it.
TEST_F(SignInLimits, AKnownDevicePassesTheGuessersBoundsAtItsOwnAddressAloneAndLosesItsTokenWithAWrongPassword) {
    const auto home = On("127.0.0.3");
    const std::string first = DeviceTokenOf(Password(home, "ann@example.org", "correct horse"));
    ASSERT_FALSE(first.empty());
    EXPECT_FALSE(DeviceTokenOf(Password(home, "bob@example.org", "brown horse")).empty());
    // A guesser on the same network, at both addresses.
    for (int guess = 0; guess < 5; ++guess) {
        Password(home, "ann@example.org", "a guess");
        Password(home, "bob@example.org", "a guess");
    }
    ASSERT_EQ(Password(home, "ann@example.org", "correct horse").Code, ResourceExhausted);
    const struct {
        const char* Name;
        const char* Address;
        const char* Password;
        std::string Token;
    } strangers[] = {
        {"another address's", "bob@example.org", "brown horse", first},
        {"a forged one", "ann@example.org", "correct horse", first.substr(0, first.rfind('.') + 1) + "forged"},
        {"one cut short", "ann@example.org", "correct horse", first.substr(0, first.size() - 1)},
    };
    for (const auto& [name, address, password, stranger] : strangers) {
        EXPECT_EQ(Password(home, address, password, stranger).Code, ResourceExhausted) << name;
    }

    const auto known = Password(home, "ann@example.org", "correct horse", first);
    EXPECT_EQ(known.Code, Ok) << known.Body;
    const std::string token = DeviceTokenOf(known);
    EXPECT_NE(token, first) << "each sign-in gives a new one";
    // The sign-in forgot the network's wrong tries there; the guesser tries again, and then with the token.
    for (int guess = 0; guess < 5; ++guess) {
        Password(home, "ann@example.org", "a guess");
    }
    EXPECT_NE(Password(home, "ann@example.org", "a guess", token).Code, Ok);
    EXPECT_EQ(Password(home, "ann@example.org", "correct horse", token).Code, ResourceExhausted)
        << "a token that guessed wrong is taken no more";
    EXPECT_EQ(Password(home, "ann@example.org", "correct horse", first).Code, Ok) << "another device's still is";

    // A mailed code proves the device too.
    ASSERT_EQ(AskCode(home, "bob@example.org"), Ok);
    const auto coded = home.Send(Rpc::AuthenticateEmailVerifyCode.Path,
                                 Wire::AuthenticateEmailVerifyCodeRequest(
                                     Text("email:'bob@example.org' code:'{}'", _server.EmailCode("bob@example.org")))
                                     .SerializeAsString());
    EXPECT_EQ(Password(home, "bob@example.org", "brown horse", DeviceTokenOf(coded)).Code, Ok);
}

/// Strangers on many networks guess at addresses without accounts, and hold every hash that everybody shares: the
/// owner's game, which signed in from this device before, signs in every time.
TEST_F(SignInLimits, GuessersOnManyNetworksLeaveAKnownDeviceItsOwnTurn) {
    constexpr int Networks = 24;
    const auto owner = On("127.0.0.3");
    std::string token = DeviceTokenOf(Password(owner, "ann@example.org", "correct horse"));
    std::vector<BareClient> guessers;
    for (int network = 0; network < Networks; ++network) {
        for (int guesser = 0; guesser < 2; ++guesser) {
            guessers.push_back(On(fmt::format("127.0.1.{}", network + 1)));
        }
    }
    std::atomic<bool> stop = false;
    std::atomic<int> busy = 0;
    auto threads =
        GuessAtNobody(guessers, stop, [&](const BareClient::Reply& reply) { busy += reply.Code == Unavailable; });
    while (busy < 20) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::map<StatusCode, int> known;
    std::map<StatusCode, int> unknown;
    for (int signIn = 0; signIn < 20; ++signIn) {
        const auto reply = Password(owner, "ann@example.org", "correct horse", token);
        ++known[reply.Code];
        if (reply.Code == Ok) {
            token = DeviceTokenOf(reply);
        }
        ++unknown[Password(owner, "ann@example.org", "correct horse").Code];
    }
    stop = true;
    threads.clear();

    EXPECT_EQ(known[Ok], 20) << "busy " << known[Unavailable] << ", told to wait " << known[ResourceExhausted];
    std::printf("the known device: %d of 20 in; without its token: %d of 20 in, %d busy\n", known[Ok], unknown[Ok],
                unknown[Unavailable]);
}

TEST_F(SignInLimits, AHouseholdSigningInTogetherFromOneNetworkWaitsItsTurnAndIsNotTurnedAway) {
    // Three players behind one address press "sign in" at the same moment: one hashes, and the others wait for it.
    constexpr int Players = 3;
    std::vector<BareClient> players;
    for (int player = 0; player < Players; ++player) {
        auto device = On("127.0.0.3");
        device.SignIn(fmt::format("device-of-player-{}", player));
        LinkWithPassword(device, fmt::format("player{}@example.org", player), "our shared flat");
        players.push_back(On("127.0.0.3"));
    }
    std::latch ready(Players);
    std::vector<StatusCode> answers(Players);
    {
        std::vector<std::jthread> threads;
        for (int player = 0; player < Players; ++player) {
            threads.emplace_back([&, player] {
                ready.arrive_and_wait();
                answers[player] =
                    Password(players[player], fmt::format("player{}@example.org", player), "our shared flat").Code;
            });
        }
    }
    EXPECT_THAT(answers, testing::Each(Ok));
}

/// A regular plays from her carrier's address, which ten farmed accounts share: they sign in again and again until the
/// network has used up its sign-ins, and her device still signs in each time, counted by her account alone. A new
/// device on that address meets the network's bound.
TEST_F(SignInLimits, AKnownDeviceSignsInBesideAFarmOnItsSharedAddress) {
    Configure("network_sign_ins=40\n");
    const std::string carrier = "127.0.7.1";
    PlayFrom(_server.Url(), _server.Key(), carrier, "device-of-dana");
    _server.Advance(25 * 60 * 60);
    PlayFrom(_server.Url(), _server.Key(), carrier, "device-of-dana");
    const auto signIn = [&](const std::string& device) {
        return On(carrier).Send(Rpc::AuthenticateDevice.Path,
                                Wire::AuthenticateDeviceRequest(Text("account<id:'{}'>", device)).SerializeAsString());
    };
    int farmed = 0;
    for (int round = 0; round < 10; ++round) {
        for (int account = 0; account < 10; ++account) {
            farmed += signIn(fmt::format("device-of-farm-{}", account)).Code == Ok;
        }
    }
    EXPECT_EQ(farmed, 100) << "known devices all, each within its account's own";
    int hers = 0;
    for (int again = 0; again < 20; ++again) {
        hers += signIn("device-of-dana").Code == Ok;
    }
    EXPECT_EQ(hers, 20);
    int fresh = 0;
    BareClient::Reply refused{Ok, {}};
    for (int device = 0; device < 60 && refused.Code == Ok; ++device) {
        refused = signIn(fmt::format("device-new-{}", device));
        fresh += refused.Code == Ok;
    }
    EXPECT_EQ(fresh, 40 - 10) << "the farm's first sign-ins were new devices";
    EXPECT_THAT(refused.Body, HasSubstr("from your network"));
    EXPECT_EQ(signIn("device-of-dana").Code, Ok);
}

TEST_F(SignInLimits, CodesAreMailedAtABoundedRateForEachNetworkAndInAll) {
    // Strangers have half of it.
    Configure("code_mails=100\n");
    // The codes that linked Ann's and Bob's addresses are forgotten.
    _server.Advance(60 * 60);
    const auto outbox = [&] {
        const auto folder = _server.DataFolder() / "outbox";
        return std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator());
    };
    // Bob signs in with a code where he will ask for one later.
    const auto home = On("127.3.0.1");
    EXPECT_EQ(AskCode(home, "bob@example.org"), Ok);
    EXPECT_EQ(TryCode(home, "bob@example.org", _server.EmailCode("bob@example.org")), Ok);

    const auto count = [](const BareClient& client, std::string_view prefix, int addresses) {
        int accepted = 0;
        for (int address = 0; address < addresses; ++address) {
            accepted += AskCode(client, fmt::format("{}{}@example.org", prefix, address)) == Ok;
        }
        return accepted;
    };
    EXPECT_EQ(count(On("127.2.0.1"), "flood", 300), 30);
    EXPECT_EQ(count(On("127.4.0.1"), "other", 30), 38 - 1 - 30) << "the three quarters of the strangers' half";
    // With Bob's, and none of Ann's, whose code has expired.
    EXPECT_EQ(outbox(), 1 + 30 + 7);
    EXPECT_EQ(AskCode(home, "bob@example.org"), Ok) << "signed in from there before";
    EXPECT_EQ(AskCode(On("127.4.0.1"), "carol@example.org"), ResourceExhausted);
    EXPECT_EQ(AskCode(Visitor(), "carol@example.org"), Ok) << "from the quarter kept for networks that asked for none";
    _server.Advance(60 * 60);
    EXPECT_EQ(AskCode(On("127.4.0.1"), "carol@example.org"), Ok);
}

/// A dozen networks that ask for all the codes they may use up the three quarters of the strangers' half of the
/// server's bound that anyone may have; newcomers, and a player on a network where she never signed in, still get
/// theirs, and the log says once that the bound is met.
TEST_F(SignInLimits, NetworksThatUseUpTheMailedCodesLeaveNewcomersTheQuarterKeptForThem) {
    // Strangers' half of it is the 300 an hour that it has by default.
    Configure("code_mails=600\n");
    // The fixture's codes are forgotten.
    _server.Advance(60 * 60);
    testing::internal::CaptureStderr();
    int flooded = 0;
    for (int network = 1; network <= 12; ++network) {
        const auto flooder = On(fmt::format("127.3.{}.1", network));
        for (int address = 0; address < Settings().NetworkCodeMails; ++address) {
            flooded += AskCode(flooder, fmt::format("flood{}-{}@example.org", network, address)) == Ok;
        }
    }
    int newcomers = 0;
    for (int network = 1; network <= 30; ++network) {
        newcomers += AskCode(On(fmt::format("127.4.{}.1", network)), fmt::format("new{}@example.org", network)) == Ok;
    }
    const auto travelling = AskCode(On("127.5.0.1"), "bob@example.org");
    const auto flooderAgain = AskCode(On("127.3.1.1"), "flood-again@example.org");
    const std::string log = testing::internal::GetCapturedStderr();
    // The last four came after the three quarters had gone, and had one each of the kept quarter as newcomers.
    EXPECT_EQ(flooded, Settings().CodeMails - Settings().CodeMails / 4 + 4) << "the strangers' half";
    EXPECT_EQ(newcomers, 30);
    EXPECT_EQ(travelling, Ok);
    EXPECT_EQ(flooderAgain, ResourceExhausted);
    const auto said = [&](std::string_view what) {
        int count = 0;
        for (auto at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) {
            ++count;
        }
        return count;
    };
    EXPECT_EQ(said("more codes are asked for than code_mails (600 an hour)"), 1) << log;
}

/// Fresh addresses of a few IPv4 networks, each asking for one code once the shared three quarters are gone, take one
/// of the kept quarter for each network of 256: the newcomers after them still get theirs.
TEST_F(SignInLimits, FreshAddressesOfAFewNetworksLeaveNewcomersTheQuarterKeptForThem) {
    _server.Advance(60 * 60);
    for (int network = 1; network <= 12; ++network) {
        const auto flooder = On(fmt::format("127.3.{}.1", network));
        for (int address = 0; address < Settings().NetworkCodeMails; ++address) {
            AskCode(flooder, fmt::format("flood{}-{}@example.org", network, address));
        }
    }
    int fresh = 0;
    for (int address = 0; address < 100; ++address) {
        fresh += AskCode(On(fmt::format("127.5.{}.{}", address % 4, 1 + address / 4)),
                         fmt::format("fresh{}@example.org", address)) == Ok;
    }
    int newcomers = 0;
    for (int network = 1; network <= 20; ++network) {
        newcomers += AskCode(On(fmt::format("127.6.{}.1", network)), fmt::format("new{}@example.org", network)) == Ok;
    }
    EXPECT_EQ(fresh, 4);
    EXPECT_EQ(newcomers, 20);
}

/// Strangers on many networks have one address mailed a few codes an hour in all; its owner, at home, still gets hers,
/// and the code that she was mailed before they came still signs her in.
TEST_F(SignInLimits, OneAddressIsMailedAFewCodesFromAllNetworksAndItsOwnersCodeStaysGood) {
    const auto home = On("127.0.0.3");
    EXPECT_EQ(Password(home, "ann@example.org", "correct horse").Code, Ok);
    EXPECT_EQ(AskCode(home, "ann@example.org"), Ok);
    const auto code = _server.EmailCode("ann@example.org");
    int mailed = 0;
    for (int network = 1; network <= 25; ++network) {
        const auto stranger = On(fmt::format("127.0.6.{}", network));
        for (int ask = 0; ask < 2; ++ask) {
            mailed += AskCode(stranger, "ann@example.org") == Ok;
        }
    }
    // Ten an hour, of which two were the owner's: the link of the fixture and the one above.
    EXPECT_EQ(mailed, 10 - 2);
    EXPECT_EQ(TryCode(home, "ann@example.org", code), Ok);
    EXPECT_EQ(AskCode(home, "ann@example.org"), Ok) << "her network signed in there";
    EXPECT_EQ(TryCode(home, "ann@example.org", _server.EmailCode("ann@example.org")), Ok);
}

TEST_F(SignInLimits, NewAccountsAreBoundedInAllWithAShareKeptForNetworksThatMadeNoneLately) {
    // Strangers have half of it.
    Configure("new_accounts=80\nnetwork_new_accounts=1000\n");
    // The fixture's accounts are forgotten.
    _server.Advance(60 * 60);
    const auto signUp = [](const BareClient& client, std::string_view device) {
        return client.Send(Rpc::AuthenticateDevice.Path,
                           Wire::AuthenticateDeviceRequest(Text("account<id:'{}'>", device)).SerializeAsString());
    };
    const auto flooder = On("127.0.0.2");
    int made = 0;
    BareClient::Reply refused;
    for (int device = 0; device < 100; ++device) {
        auto reply = signUp(flooder, fmt::format("flood-{}", device));
        if (reply.Code == Ok) {
            ++made;
        } else {
            refused = std::move(reply);
        }
    }
    EXPECT_EQ(made, 30) << "three quarters of the strangers' half are shared";
    EXPECT_EQ(refused.Code, Unavailable);
    EXPECT_EQ(refused.Reason, "busy") << "the game says that the server is busy";
    // Players of networks that made none lately still start, from the quarter kept for them.
    int newcomers = 0;
    for (int network = 0; network < 12; ++network) {
        newcomers += signUp(On(fmt::format("127.1.{}.1", network + 1)), fmt::format("newcomer-{}", network)).Code == Ok;
    }
    EXPECT_EQ(newcomers, 10);
    EXPECT_EQ(signUp(flooder, "device-of-ann").Code, Ok) << "an account that is there signs in";
    _server.Advance(60 * 60);
    EXPECT_EQ(signUp(flooder, "flood-after-an-hour").Code, Ok);
}

/// A stranger who made accounts of his own signs in to them in loops, with their right passwords and the tokens that
/// prove his devices, from a network for each: the owner, with her own token, still signs in every time, and his loops
/// are bounded.
TEST_F(SignInLimits, AStrangersLoopsOfRightSignInsToHisOwnAccountsLeaveTheOwnerHerTurn) {
    constexpr int Accounts = 3;
    const auto home = On("127.0.0.3");
    std::string token = DeviceTokenOf(Password(home, "ann@example.org", "correct horse"));
    const auto tokens = StrangersAccounts(Accounts, 4);
    std::atomic<bool> stop = false;
    std::mutex mutex;
    std::map<StatusCode, int> loops;
    const auto heardSoFar = [&](StatusCode code) {
        const std::lock_guard lock(mutex);
        return loops[code];
    };
    auto threads = LoopSignIns(tokens, 4, 2, stop, [&](StatusCode code) {
        const std::lock_guard lock(mutex);
        ++loops[code];
    });
    while (heardSoFar(Ok) < 12) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    auto owner = SignInsWithToken(home, token, 12, std::chrono::milliseconds(200));
    // Until each of his accounts has used up its hour's sign-ins by password, or for long enough to have.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline && heardSoFar(ResourceExhausted) < 100) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    stop = true;
    threads.clear();

    EXPECT_EQ(owner[Ok], 12) << "busy " << owner[Unavailable] << ", told to wait " << owner[ResourceExhausted];
    EXPECT_LE(loops[Ok], Accounts * 60) << "sixty an hour to each, the first before the loops";
    std::printf("the owner: %d of 12 in; the stranger's loops: %d in, %d busy, %d told to wait\n", owner[Ok], loops[Ok],
                loops[Unavailable], loops[ResourceExhausted]);
}

/// A stolen device token buys one try that passes the guessers' bounds, however many times it is sent at once.
TEST_F(SignInLimits, AStolenDeviceTokenIsWorthOneGuess) {
    Configure("network_sign_in_failures=3\n");
    const std::string stolen = DeviceTokenOf(Password(On("127.0.0.3"), "ann@example.org", "correct horse"));
    // The thief's network has used up its wrong tries elsewhere.
    const auto thief = On("127.0.0.6");
    for (int guess = 0; guess < 3; ++guess) {
        Password(thief, fmt::format("nobody{}@example.org", guess), "a guess");
    }
    ASSERT_EQ(Password(thief, "ann@example.org", "a guess").Code, ResourceExhausted);

    constexpr int AtOnce = 8;
    std::vector<BareClient> clients;
    for (int client = 0; client < AtOnce; ++client) {
        clients.push_back(On("127.0.0.6"));
    }
    std::latch ready(AtOnce);
    std::mutex mutex;
    std::map<StatusCode, int> answers;
    {
        std::vector<std::jthread> threads;
        for (int client = 0; client < AtOnce; ++client) {
            threads.emplace_back([&, client] {
                ready.arrive_and_wait();
                const auto reply =
                    Password(clients[client], "ann@example.org", fmt::format("guess {}", client), stolen);
                const std::lock_guard lock(mutex);
                ++answers[reply.Code];
            });
        }
    }
    EXPECT_EQ(answers[Unauthenticated], 1) << "hashed as the known device's";
    EXPECT_EQ(answers[ResourceExhausted], AtOnce - 1) << "told to wait as the thief's network";
    EXPECT_EQ(Password(thief, "ann@example.org", "correct horse", stolen).Code, ResourceExhausted) << "and lost";
}

/// A stranger's accounts on many networks of their own fill every hash and every place to wait with their right
/// sign-ins: the owner of an account of standing, one that has played on two days and kept a save, goes ahead of them
/// with her token, every time.
TEST_F(SignInLimits, AnAccountOfStandingGoesAheadOfAStrangersFreshAccountsToTheHash) {
    constexpr int64_t Day = 24 * 60 * 60;
    // Ann plays today and keeps a save, and again tomorrow.
    Wire::WriteStorageObjectsRequest save = Text("objects:<collection:'PlayerData' key:'progress' value:'{{}}'>");
    ASSERT_EQ(_ann.Try(Rpc::OnSessionInit), Ok);
    ASSERT_EQ(_ann.Try(Rpc::WriteStorageObjects, save), Ok);
    _server.Advance(Day + 60);
    _ann = SignIn("device-of-ann");
    ASSERT_EQ(_ann.Try(Rpc::OnSessionInit), Ok);
    ASSERT_EQ(_ann.Try(Rpc::GetAccount), Ok);

    const auto home = On("127.0.0.3");
    std::string token = DeviceTokenOf(Password(home, "ann@example.org", "correct horse"));
    std::atomic<bool> stop = false;
    std::atomic<int> busy = 0;
    auto threads =
        LoopSignIns(StrangersAccounts(6, 6), 6, 2, stop, [&](StatusCode code) { busy += code == Unavailable; });
    while (busy < 50) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    auto owner = SignInsWithToken(home, token, 10, std::chrono::milliseconds(100));
    stop = true;
    threads.clear();

    EXPECT_EQ(owner[Ok], 10) << "busy " << owner[Unavailable] << ", told to wait " << owner[ResourceExhausted];
}

/// A peer's network; the site that a stranger with many networks makes accounts from: an IPv6 one's first 48 bits,
/// and an IPv4 address as it is; and the site that newcomers are told apart by, which for IPv4 is its first 24 bits.
TEST(Networks, APeerIsCountedByItsAddressOrItsIpv6Network) {
    const struct {
        const char* Peer;
        const char* Network;
        const char* Wide;
        const char* Site;
    } cases[] = {
        {"ipv4:10.0.0.2:51234", "10.0.0.2", "10.0.0.2", "10.0.0.0/24"},
        {"ipv6:[2001:db8:1:2:3:4:5:6]:443", "2001:db8:1:2::/64", "2001:db8:1::/48", "2001:db8:1::/48"},
        {"ipv6:%5B2001:db8:1:2::9%5D:1", "2001:db8:1:2::/64", "2001:db8:1::/48", "2001:db8:1::/48"},
        {"ipv6:[2001:db8:1:ffff::1]:443", "2001:db8:1:ffff::/64", "2001:db8:1::/48", "2001:db8:1::/48"},
        {"ipv6:[::ffff:10.0.0.7]:5", "10.0.0.7", "10.0.0.7", "10.0.0.0/24"},
        {"ipv6:[::1]:7349", "::/64", "::/48", "::/48"},
        {"unix:/run/corvel.sock", "/run/corvel.sock", "/run/corvel.sock", "/run/corvel.sock"},
    };
    for (const auto& [peer, network, wide, site] : cases) {
        EXPECT_EQ(Attempts::NetworkOfPeer(peer), network) << peer;
        EXPECT_EQ(Attempts::WideNetworkOfPeer(peer), wide) << peer;
        EXPECT_EQ(Attempts::SiteOfPeer(peer), site) << peer;
    }
}

} // namespace
} // namespace Corvel::Server
