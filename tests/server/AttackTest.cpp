// A stranger who sends what the game never would: every method of the backend, mangled, huge, repeated and out of
// order, with and without a session. The short form runs in ./check; `CORVEL_ATTACK_SECONDS` makes it last longer
// (tools/attack-server).

#include "server/RawMember.h"
#include "server/ServerTest.h"
#include "server/core/FailureLog.h"
#include "wire/account.pb.h"
#include "wire/features.pb.h"
#include "wire/friends.pb.h"
#include "wire/leaderboards.pb.h"
#include "wire/player.pb.h"
#include "wire/profile.pb.h"
#include "wire/push.pb.h"
#include "wire/room_invites.pb.h"
#include "wire/session.pb.h"
#include "wire/storage.pb.h"
#include "wire/synced_storage.pb.h"

#include <fmt/ranges.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/empty.pb.h>
#include <google/protobuf/reflection.h>
#include <google/protobuf/stubs/logging.h>
#include <google/protobuf/wrappers.pb.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <mutex>
#include <numeric>
#include <random>
#include <ranges>
#include <thread>
#include <vector>

namespace Corvel::Server {
namespace {

using enum StatusCode;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

struct Target {
    std::string_view Path;
    const Message* Prototype;
};

template <class Request, class Response>
Target Of(RpcMethod<Request, Response> method) {
    return {method.Path, &Request::default_instance()};
}

/// Every method that the server answers.
std::vector<Target> Methods() {
    return {Of(Rpc::AcceptFriendRequest),
            Of(Rpc::AuthenticateDevice),
            Of(Rpc::AuthenticateEmail),
            Of(Rpc::AuthenticateEmailRequestCode),
            Of(Rpc::AuthenticateEmailVerifyCode),
            Of(Rpc::AuthenticateGoogle),
            Of(Rpc::AuthenticateGoogleWithCode),
            Of(Rpc::CancelFriendRequest),
            Of(Rpc::CorvelLeaderboardGetConfigs),
            Of(Rpc::CorvelLeaderboardSetScoreDebug),
            Of(Rpc::CorvelLeaderboardSync),
            Of(Rpc::CorvelSuggestedFriendsSync),
            Of(Rpc::CreateFriendInvite),
            Of(Rpc::CustomFeaturesGetConfigs),
            Of(Rpc::DeleteAccount),
            Of(Rpc::Echo),
            Of(Rpc::FcmNotificationConsumed),
            Of(Rpc::FcmTokenDelete),
            Of(Rpc::FcmTokenUpdate),
            Of(Rpc::FeatureInstanceList),
            Of(Rpc::GetAccount),
            Of(Rpc::GetFriends),
            Of(Rpc::GetPlayerProfile),
            Of(Rpc::GetPlayerProfilesWithFallback),
            Of(Rpc::GetUserClientVersions),
            Of(Rpc::LinkDevice),
            Of(Rpc::LinkEmail),
            Of(Rpc::LinkEmailRequestCode),
            Of(Rpc::LinkEmailVerifyCode),
            Of(Rpc::LinkGoogle),
            Of(Rpc::LinkGoogleWithCode),
            Of(Rpc::MergeAccount),
            Of(Rpc::OnSessionInit),
            Of(Rpc::PresencePing),
            Of(Rpc::ReadStorageObjects),
            Of(Rpc::RedeemFriendInvite),
            Of(Rpc::RejectFriendRequest),
            Of(Rpc::RemoveFriend),
            Of(Rpc::RoomInvitesAckInvitation),
            Of(Rpc::RoomInvitesAckJoinRequest),
            Of(Rpc::RoomInvitesCancel),
            Of(Rpc::RoomInvitesKickPlayer),
            Of(Rpc::RoomInvitesRequestJoin),
            Of(Rpc::RoomInvitesSend),
            Of(Rpc::RoomInvitesSync),
            Of(Rpc::SendFriendRequest),
            Of(Rpc::SessionLogout),
            Of(Rpc::SessionRefresh),
            Of(Rpc::SyncedStorageCompleteSync),
            Of(Rpc::SyncedStorageGetObjects),
            Of(Rpc::SyncedStoragePutObjectsAtomic),
            Of(Rpc::SyncedStorageSynchronize),
            Of(Rpc::UnlinkDeviceV2),
            Of(Rpc::UnlinkEmail),
            Of(Rpc::UnlinkGoogle),
            Of(Rpc::UpdateCheck),
            Of(Rpc::UpdatePlayerProfile),
            Of(Rpc::WriteStorageObjects)};
}

/// Makes requests that a game would never send: fields filled with what is known to the stranger (its own and
/// another's ids and tokens), with what breaks parsers and queries, and with sizes past every bound.
class Mangler {
public:
    Mangler(uint32_t seed, std::vector<std::string> known) : _random(seed), _known(std::move(known)) {}

    std::string Request(const Message& prototype) {
        switch (Pick(10)) {
        case 0:
            return Bytes(Pick(2) == 0 ? Pick(64) : Pick(64 * 1024));
        case 1: {
            // A request cut short, or with its bytes flipped.
            std::string bytes = Filled(prototype);
            if (!bytes.empty()) {
                Pick(2) == 0 ? bytes.resize(Pick(bytes.size()))
                             : void(bytes[Pick(bytes.size())] ^= static_cast<char>(1 << Pick(8)));
            }
            return bytes;
        }
        case 2:
            // The same request twice over: its repeated fields twice as long, its others the later.
            return Filled(prototype) + Filled(prototype);
        default:
            return Filled(prototype);
        }
    }

    size_t Pick(size_t below) { return below == 0 ? 0 : std::uniform_int_distribution<size_t>(0, below - 1)(_random); }

private:
    std::string Filled(const Message& prototype) {
        std::unique_ptr<Message> message(prototype.New());
        Fill(*message, 0);
        return message->SerializeAsString();
    }

    void Fill(Message& message, int depth) {
        const auto* descriptor = message.GetDescriptor();
        const auto* reflection = message.GetReflection();
        for (int index = 0; index < descriptor->field_count(); ++index) {
            const FieldDescriptor* field = descriptor->field(index);
            if (Pick(3) == 0) {
                continue;
            }
            if (field->is_repeated()) {
                // Past every bound of a list, but only at the top, where it stays within what one request may be.
                const bool isMessage = field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE;
                const size_t count = Pick(8) == 0 && depth == 0 ? (isMessage ? 300 : 300 + Pick(3000)) : Pick(4);
                for (size_t item = 0; item < count; ++item) {
                    if (field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
                        if (depth < 4) {
                            Fill(*reflection->AddMessage(&message, field), depth + 1);
                        }
                    } else {
                        PutScalar(message, field);
                    }
                }
            } else if (field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
                if (depth < 4) {
                    Fill(*reflection->MutableMessage(&message, field), depth + 1);
                }
            } else {
                PutScalar(message, field);
            }
        }
    }

    std::string Text() {
        static const std::vector<std::string> odd = {
            "",
            "' OR '1'='1",
            "x'); DROP TABLE users; --",
            "../../../../etc/passwd",
            "%s%s%s%n",
            std::string("\0\x01\x7f", 3),
            "\u00e4\u05d0\u0628\U0001F600",
            "\u202e\u200d\u2066name",
            "ann@example.org",
            "Bearer ",
            "com.quorvin.corvel://server?address=127.0.0.1:1&key=k",
            "-1",
            "99999999999999999999999",
        };
        switch (Pick(6)) {
        case 0:
            return odd[Pick(odd.size())];
        case 1:
            return _known[Pick(_known.size())];
        case 2:
            return std::string(Pick(4) == 0 ? 300 * 1024 + Pick(1 << 20) : 100 + Pick(20'000), 'x');
        case 3:
            return Letters(Pick(300));
        default:
            return fmt::format("{}", Pick(1'000'000));
        }
    }

    int64_t Number() {
        static const int64_t odd[] = {0, -1, 1, INT32_MAX, INT32_MIN, INT64_MAX, INT64_MIN, 1798000000, 3600};
        return Pick(2) == 0 ? odd[Pick(std::size(odd))] : static_cast<int64_t>(_random());
    }

    /// A value for a field that is no message: set, or added to a list.
    void PutScalar(Message& message, const FieldDescriptor* field) {
        using R = google::protobuf::Reflection;
        switch (field->cpp_type()) {
        case FieldDescriptor::CPPTYPE_STRING:
            return Put(message, field, Text(), &R::SetString, &R::AddString);
        case FieldDescriptor::CPPTYPE_INT32:
            return Put(message, field, static_cast<int32_t>(Number()), &R::SetInt32, &R::AddInt32);
        case FieldDescriptor::CPPTYPE_INT64:
            return Put(message, field, Number(), &R::SetInt64, &R::AddInt64);
        case FieldDescriptor::CPPTYPE_UINT32:
            return Put(message, field, static_cast<uint32_t>(Number()), &R::SetUInt32, &R::AddUInt32);
        case FieldDescriptor::CPPTYPE_UINT64:
            return Put(message, field, static_cast<uint64_t>(Number()), &R::SetUInt64, &R::AddUInt64);
        case FieldDescriptor::CPPTYPE_DOUBLE:
            return Put(message, field, Pick(2) == 0 ? 1e308 * 10 : static_cast<double>(Number()), &R::SetDouble,
                       &R::AddDouble);
        case FieldDescriptor::CPPTYPE_FLOAT:
            return Put(message, field, static_cast<float>(Number()), &R::SetFloat, &R::AddFloat);
        case FieldDescriptor::CPPTYPE_BOOL:
            return Put(message, field, Pick(2) == 0, &R::SetBool, &R::AddBool);
        case FieldDescriptor::CPPTYPE_ENUM:
            return Put(message, field, static_cast<int>(Number() % 40), &R::SetEnumValue, &R::AddEnumValue);
        case FieldDescriptor::CPPTYPE_MESSAGE:
            return;
        }
    }

    template <class Value>
    static void Put(Message& message, const FieldDescriptor* field, Value value,
                    void (google::protobuf::Reflection::*set)(Message*, const FieldDescriptor*, Value) const,
                    void (google::protobuf::Reflection::*add)(Message*, const FieldDescriptor*, Value) const) {
        const auto* reflection = message.GetReflection();
        (reflection->*(field->is_repeated() ? add : set))(&message, field, std::move(value));
    }

    /// Valid UTF-8 of every width, as a string field must hold; what is not is sent as raw bytes.
    std::string Letters(size_t count) {
        static const char* const letters[] = {"a", "\u00e4", "\u0628", "\u200f", "\u202e", "\U0001F600", "\x01", " "};
        std::string text;
        for (size_t letter = 0; letter < count; ++letter) {
            text += letters[Pick(std::size(letters))];
        }
        return text;
    }

    std::string Bytes(size_t count) {
        std::string bytes(count, '\0');
        for (auto& byte : bytes) {
            byte = static_cast<char>(_random());
        }
        return bytes;
    }

    std::mt19937 _random;
    std::vector<std::string> _known;
};

/// How long the long form runs; the short form's few rounds when unset.
std::chrono::seconds AttackTime() {
    const char* seconds = std::getenv("CORVEL_ATTACK_SECONDS");
    return std::chrono::seconds(seconds != nullptr ? std::atoi(seconds) : 0);
}

class ServerAttack : public ServerTest {};

TEST_F(ServerAttack, EveryMethodTakesMangledHugeRepeatedAndOutOfOrderInputAndFailsAtNothing) {
    // The stranger has an account of its own, and knows another player's id and what a link carries.
    auto stranger = SignIn("device-of-a-stranger");
    const std::vector<std::string> known = {stranger.UserId,        _ann.UserId,         stranger.Token,
                                            stranger.RefreshToken,  _server.Key(),       "device-of-ann",
                                            "PlayerData",           "ann@example.org",   "WorldBoard",
                                            "device-of-a-stranger", std::string(36, '0')};
    const auto methods = Methods();
    BareClient anonymous = Visitor();
    anonymous.Authorization.clear();
    BareClient withKey = Visitor();

    // The short form is the same every time; the long form meets something new each time, and says what.
    const uint32_t seed = AttackTime().count() > 0 ? std::random_device()() : 20270101;
    std::cout << fmt::format("seed {}\n", seed);
    Mangler mangler(seed, known);
    const auto until = std::chrono::steady_clock::now() + AttackTime();
    int calls = 0;
    std::map<std::string, int> failed;
    std::map<int, int> codes;
    for (int round = 0; round < 12 || std::chrono::steady_clock::now() < until; ++round) {
        // In a new order each round: what needs another call before it comes before it as often as after.
        std::vector<size_t> order(methods.size());
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), std::mt19937(round));
        for (const size_t method : order) {
            const Target& target = methods[method];
            // Without what it needs now and then, and with the session or the key that the method wants, since
            // the stranger has both.
            const bool bare = mangler.Pick(8) == 0;
            const std::string body = mangler.Request(*target.Prototype);
            auto reply = (bare ? anonymous : stranger).Send(target.Path, body);
            if (!bare && reply.Code == Unauthenticated) {
                reply = withKey.Send(target.Path, body);
                if (reply.Code == Unauthenticated) {
                    // It ended its own session or account by its calls; it signs in again, as it could, after the
                    // hour that its network waits for a new account when it deleted too many.
                    if (withKey.Try(Rpc::AuthenticateDevice, Text("account<id:'device-of-a-stranger'>")) ==
                        ResourceExhausted) {
                        _server.Advance(60 * 60);
                    }
                    stranger = SignIn("device-of-a-stranger");
                }
            }
            ++calls;
            ++codes[int(reply.Code)];
            // What the server refused is the stranger's answer; only a failure of its own is a fault.
            const bool fault = reply.Code == DataLoss ||
                               (reply.Code == Internal && reply.Body != "The request is malformed.") ||
                               (reply.Code == Unavailable && reply.Reason.empty());
            if (fault) {
                ++failed[fmt::format("{} {}: {}", target.Path, int(reply.Code), reply.Body)];
            }
        }
    }
    std::cout << fmt::format("{} calls answered: {}\n", calls, fmt::join(codes, ", "));
    EXPECT_TRUE(failed.empty()) << fmt::format("{} of {} calls failed: {}", failed.size(), calls,
                                               fmt::join(failed | std::views::keys, "\n"));
    // And the players beside it play on, signed in again where the stranger's waits have outlived their sessions.
    _ann = SignIn("device-of-ann");
    _bob = SignIn("device-of-bob");
    EXPECT_EQ(_ann.Try(Rpc::GetAccount), Ok);
    EXPECT_EQ(
        _bob.Try(Rpc::WriteStorageObjects, Text("objects<collection:'PlayerData' key:'save' value:'{{}}' version:''>")),
        Ok);
    EXPECT_EQ(SignIn("device-of-a-newcomer").Try(Rpc::GetAccount), Ok);
}

/// A room message that the game would never send: a known operation or another, out of order, with fields of any kind
/// and size.
std::string RoomMessage(Mangler& mangler) {
    static const char* const ops[] = {"join",     "leave",        "set_room", "set_player", "nickname",
                                      "set_open", "set_master",   "relay",    "ping",       "regions",
                                      "auth",     "set_expected", "start",    "unknown",    ""};
    static const char* const fields[] = {"room", "props",  "value", "actor", "users",
                                         "data", "create", "frame", "inputs"};
    const auto value = [&](auto& self, int depth) -> std::string {
        switch (mangler.Pick(depth > 3 ? 4 : 7)) {
        case 0:
            return fmt::format("{}", static_cast<int64_t>(mangler.Pick(1u << 31)) - (1 << 30));
        case 1:
            return fmt::format("\"{}\"", std::string(mangler.Pick(4) == 0 ? 70'000 : mangler.Pick(40), 'x'));
        case 2:
            return mangler.Pick(2) == 0 ? "null" : "true";
        case 3:
            return "1e999";
        case 4: {
            std::string items;
            for (size_t item = mangler.Pick(6); item > 0; --item) {
                items += (items.empty() ? "" : ",") + self(self, depth + 1);
            }
            return "[" + items + "]";
        }
        default: {
            std::string members;
            for (size_t member = mangler.Pick(6); member > 0; --member) {
                members += fmt::format("{}\"{}\":{}", members.empty() ? "" : ",",
                                       fields[mangler.Pick(std::size(fields))], self(self, depth + 1));
            }
            return "{" + members + "}";
        }
        }
    };
    std::string message = fmt::format("{{\"op\":\"{}\"", ops[mangler.Pick(std::size(ops))]);
    for (size_t field = mangler.Pick(4); field > 0; --field) {
        message += fmt::format(",\"{}\":{}", fields[mangler.Pick(std::size(fields))], value(value, 0));
    }
    message += "}";
    // Cut short now and then.
    return mangler.Pick(8) == 0 ? message.substr(0, mangler.Pick(message.size())) : message;
}

TEST_F(ServerAttack, ARoomMembersMangledAndOutOfOrderMessagesHoldUpNobodyElse) {
    RawMember ann(_server, _ann, "party-under-attack");
    const auto strangerAccount = SignIn("device-of-a-stranger");
    auto stranger = std::make_unique<RawMember>(_server, strangerAccount, "party-under-attack");
    const uint32_t seed = AttackTime().count() > 0 ? std::random_device()() : 20270102;
    std::cout << fmt::format("seed {}\n", seed);
    Mangler mangler(seed, {});
    const auto until = std::chrono::steady_clock::now() + AttackTime();
    int sent = 0;
    int ended = 0;
    for (int message = 0; message < 600 || std::chrono::steady_clock::now() < until; ++message) {
        bool open = stranger->Offer(RoomMessage(mangler));
        ++sent;
        if (open && message % 20 == 19) {
            // It reads its answers, as a stranger that wants to go on must.
            open = stranger->Offer(R"({"op":"ping"})") && stranger->Until({"pong"}).IsObject();
        }
        if (!open) {
            // The service let it go; it comes back, into the same room, as it may.
            ++ended;
            stranger = std::make_unique<RawMember>(_server.RoomsAddress(), _server.Fingerprint(), strangerAccount,
                                                   "party-under-attack", /*mayBeRefused=*/true);
        }
        if (message % 100 == 99) {
            ann.KeepAlive();
        }
    }
    std::cout << fmt::format("{} messages, the stranger let go {} times\n", sent, ended);
    ann.KeepAlive();
    RawMember bob(_server, _bob, "another-party");
    EXPECT_TRUE(bob.Joined());
    bob.KeepAlive();
}

TEST_F(ServerAttack, TextThatIsNotUtf8IsRefusedAndTheHostIsToldOnceAndNotOnceARequest) {
    std::mutex mutex;
    std::vector<std::string> lines;
    FailureLog::RouteProtocolLibrary([&](std::string_view line) {
        const std::lock_guard lock(mutex);
        lines.emplace_back(line);
    });
    Wire::LinkEmailRequestCodeReq request;
    request.set_email("ann@example.org");
    std::string bytes = request.SerializeAsString();
    bytes[bytes.find('@')] = '\xff';
    for (int call = 0; call < 200; ++call) {
        const auto reply = _ann.Send(Rpc::LinkEmailRequestCode.Path, bytes);
        EXPECT_EQ(reply.Code, Internal);
        EXPECT_EQ(reply.Body, "The request is malformed.");
    }
    {
        const std::lock_guard lock(mutex);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("contains invalid UTF-8"), std::string::npos) << lines[0];
    }
    FailureLog::RouteProtocolLibrary([](std::string_view line) { std::fwrite(line.data(), 1, line.size(), stderr); });
}

TEST(FailureLog, EachKindOfFailureIsToldOnceAndThenHowManyMoreCameOnceAMinute) {
    auto now = std::chrono::steady_clock::time_point{};
    std::vector<std::string> lines;
    FailureLog log([&](std::string_view line) { lines.emplace_back(line); }, [&] { return now; });
    const CallRecord busy{"/nakama.api.Nakama/AuthenticateEmail", Unavailable, "The server is busy."};
    const CallRecord malformed{"/nakama.api.Nakama/GetAccount", Internal, "The request is malformed."};
    for (int call = 0; call < 10'000; ++call) {
        log.Record(busy);
        log.Record(malformed);
        log.Record({"/nakama.api.Nakama/GetAccount", PermissionDenied, "Not yours."});
    }
    ASSERT_EQ(lines.size(), 2u) << "refusals of what the caller may not do are not the server's failures";
    EXPECT_EQ(lines[0],
              "corvel-server: /nakama.api.Nakama/AuthenticateEmail ended with status 14. The server is busy.\n");
    now += std::chrono::seconds(61);
    log.Record(busy);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2],
              "corvel-server: 10000 more in 61 s: /nakama.api.Nakama/AuthenticateEmail ended with status 14. The "
              "server is busy.\n");
    EXPECT_NE(lines[3].find("9999 more in 61 s"), std::string::npos);
    // Quiet for a minute, the next one is told at once again.
    now += std::chrono::seconds(61);
    log.Record(busy);
    log.Record(malformed);
    EXPECT_EQ(lines.back(),
              "corvel-server: /nakama.api.Nakama/GetAccount ended with status 13. The request is malformed.\n");
    // Failures that differ in their text are told apart up to a bound, and the rest together.
    lines.clear();
    for (size_t kind = 0; kind < FailureLog::MostKinds + 100; ++kind) {
        log.Record({"/nakama.api.Nakama/GetAccount", Internal, fmt::format("Failure {}", kind)});
    }
    EXPECT_LE(lines.size(), FailureLog::MostKinds + 1);
}

} // namespace
} // namespace Corvel::Server
