#include "server/support/CallingCrowd.h"

#include "engine/data/Json.h"
#include "engine/net/FramedSocket.h"
#include "engine/net/Tls.h"
#include "server/support/BareClient.h"
#include "server/support/Flood.h"
#include "server/support/HonestPlayers.h"
#include "server/support/OtherNetwork.h"
#include "server/support/RawHttp2.h"
#include "wire/account.pb.h"
#include "wire/session.pb.h"
#include "wire/storage.pb.h"

#include <google/protobuf/empty.pb.h>

#include <algorithm>

namespace Corvel::Server {
namespace {

using Clock = std::chrono::steady_clock;

/// Far more than the answers of a connection's lifetime take.
const std::string WideWindow{0x3f, char(0xff), 0, 0};

/// Sends the call's frames on the stream.
bool SendCall(RawHttp2& connection, std::uint32_t stream, const RawCall& call) {
    const std::string frames =
        RawHttp2::Encode(RawHttp2::Headers, RawHttp2::EndHeaders, stream,
                         Hpack().Call(call.Path, call.Authorization).Bytes()) +
        RawHttp2::Encode(RawHttp2::Data, RawHttp2::EndStream, stream, RawHttp2::GrpcMessage(call.Body, false));
    return connection.SendRaw(frames);
}

/// Handles a frame as a client must: the server's settings are acknowledged. True when it belongs to the stream and
/// carries its response message.
bool Answered(RawHttp2& connection, const RawHttp2::Frame& frame, std::uint32_t stream) {
    if (frame.Type == RawHttp2::Settings && (frame.Flags & RawHttp2::Ack) == 0) {
        connection.Send(RawHttp2::Settings, RawHttp2::Ack, 0, {});
    }
    return frame.Type == RawHttp2::Data && frame.Stream == stream && frame.Payload.size() >= 5;
}

} // namespace

std::unique_ptr<FramedSocket> SignedInToTheRoomsFrom(int port, const std::string& fingerprint, const std::string& from,
                                                     const std::string& userId, const std::string& token,
                                                     int* descriptorOut, std::chrono::milliseconds late) {
    const int descriptor = ConnectFrom(from, port);
    if (descriptor < 0) {
        return nullptr;
    }
    std::this_thread::sleep_for(late);
    if (descriptorOut != nullptr) {
        *descriptorOut = descriptor;
    }
    auto socket = std::make_unique<FramedSocket>(descriptor);
    Tls::ServerTrust trust("127.0.0.1", fingerprint, /*trustsFirstContact=*/false);
    if (!socket->SecureAsClient(trust, std::chrono::seconds(2))) {
        return nullptr;
    }
    const auto parameters = Json::MakeObject({{"userId", Json(userId)}, {"token", Json(token)}});
    if (!socket->Send(
            Json::MakeObject({{"op", Json("auth")}, {"userId", Json(userId)}, {"params", parameters}}).Dump())) {
        return nullptr;
    }
    const auto answer = socket->Receive();
    if (!answer || Json::Parse(*answer)["op"].AsString() != "authed") {
        return nullptr;
    }
    return socket;
}

bool SignsInToTheRooms(int port, const std::string& fingerprint, const std::string& from, const std::string& userId,
                       const std::string& token, std::chrono::milliseconds late) {
    return SignedInToTheRoomsFrom(port, fingerprint, from, userId, token, nullptr, late) != nullptr;
}

NewcomersServed ServeNewcomers(std::string_view url, std::string_view serverKey, int roomsPort,
                               const std::string& fingerprint, std::string_view site) {
    NewcomersServed served;
    for (int newcomer = 0; newcomer < 10; ++newcomer) {
        served.Backend += BareClient(url, serverKey).Try(Rpc::Echo) == StatusCode::Ok;
    }
    for (int newcomer = 0; newcomer < 4; ++newcomer) {
        BareClient player(url, serverKey);
        try {
            player.SignIn(fmt::format("device-of-newcomer-{}", newcomer));
        } catch (const Refusal&) {
            continue;
        }
        served.Rooms += SignsInToTheRooms(roomsPort, fingerprint, fmt::format("{}.{}.1", site, newcomer), player.UserId,
                                          player.Token);
    }
    return served;
}

RoomCrowd::RoomCrowd(std::vector<std::string> from, int port, std::string fingerprint, Account account, int most,
                     int threads)
    : _from(std::move(from)), _port(port), _fingerprint(std::move(fingerprint)), _account(std::move(account)) {
    for (int thread = 0; thread < threads; ++thread) {
        const int share = most / threads + (thread < most % threads ? 1 : 0);
        _threads.emplace_back([this, thread, threads, share] {
            Run(static_cast<std::size_t>(thread), static_cast<std::size_t>(threads), share);
        });
    }
}

RoomCrowd::~RoomCrowd() {
    _stopping = true;
    _threads.clear();
}

bool RoomCrowd::AwaitTried(int count, double seconds) const {
    return AwaitAtLeast(_tried, count, seconds);
}

void RoomCrowd::Run(std::size_t first, std::size_t step, int most) {
    std::vector<std::unique_ptr<FramedSocket>> held(static_cast<std::size_t>(most));
    std::size_t next = first;
    auto pingAt = Clock::now();
    // Well inside the rooms' silence timeout, and between sign-ins too, so that a long fill keeps what it holds.
    const auto pingWhenDue = [&] {
        if (Clock::now() < pingAt) {
            return;
        }
        pingAt = Clock::now() + std::chrono::seconds(3);
        for (auto& member : held) {
            if (member && !Pongs(*member)) {
                member.reset();
                --_held;
                ++_ended;
            }
        }
    };
    while (!_stopping) {
        for (auto& member : held) {
            if (_stopping) {
                break;
            }
            pingWhenDue();
            if (member) {
                continue;
            }
            ++_tried;
            member = SignedInToTheRoomsFrom(_port, _fingerprint, _from[next % _from.size()], _account.UserId,
                                            _account.Token);
            next += step;
            _held += member != nullptr;
        }
        pingWhenDue();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    _held -= static_cast<int>(std::ranges::count_if(held, [](const auto& member) { return member != nullptr; }));
}

PlayedAccount PlayFrom(const std::string& url, const std::string& key, const std::string& from,
                       const std::string& device) {
    const OtherNetwork home(url, from);
    BareClient game(home.Url(), key);
    game.SignIn(device);
    Wire::OnSessionInitReq start;
    start.set_platform("android");
    game.Call(Rpc::OnSessionInit, start);
    Wire::WriteStorageObjectsRequest save;
    auto& object = *save.add_objects();
    object.set_collection("PlayerData");
    object.set_key("progress");
    object.set_value(R"({"level":3})");
    game.Call(Rpc::WriteStorageObjects, save);
    // The call after them finds her standing.
    game.Call(Rpc::GetAccount);
    return {game.UserId, game.Token};
}

RawCaller::RawCaller(int port, std::string from) : _port(port), _from(std::move(from)) {}

RawCaller::~RawCaller() = default;

bool RawCaller::Open() const {
    return _connection && _connection->Open();
}

bool RawCaller::Connect() {
    if (_connection) {
        Drain();
        if (_connection->Open()) {
            return true;
        }
        ++_dropped;
        _connection.reset();
    }
    auto connection = std::make_unique<RawHttp2>(_port, _from, std::chrono::seconds(2));
    if (!connection->Open() || !connection->Preface() || !connection->Send(RawHttp2::WindowUpdate, 0, 0, WideWindow)) {
        return false;
    }
    _connection = std::move(connection);
    _stream = 1;
    return true;
}

void RawCaller::Drain() {
    while (_connection && _connection->Open()) {
        const auto frame = _connection->Read(std::chrono::milliseconds(0));
        if (!frame) {
            break;
        }
        Answered(*_connection, *frame, 0);
    }
}

bool RawCaller::Call(const RawCall& call, std::chrono::milliseconds within) {
    if (!Connect()) {
        return false;
    }
    const std::uint32_t stream = _stream;
    _stream += 2;
    if (!SendCall(*_connection, stream, call)) {
        return false;
    }
    bool answered = false;
    for (const auto until = Clock::now() + within; _connection->Open() && !_connection->Closed(stream);) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0) {
            break;
        }
        if (const auto frame = _connection->Read(left)) {
            answered = Answered(*_connection, *frame, stream) || answered;
        }
    }
    return answered && _connection->Closed(stream);
}

CallingCrowd::CallingCrowd(std::vector<std::string> from, int port, RawCall call, std::chrono::milliseconds every,
                           int threads)
    : CallingCrowd(std::move(from), port, std::vector<RawCall>{std::move(call)}, every, threads) {}

CallingCrowd::CallingCrowd(std::vector<std::string> from, int port, std::vector<RawCall> calls,
                           std::chrono::milliseconds every, int threads)
    : _from(std::move(from)), _port(port), _calls(std::move(calls)), _every(every) {
    for (int thread = 0; thread < threads; ++thread) {
        _threads.emplace_back(
            [this, thread, threads] { Run(static_cast<std::size_t>(thread), static_cast<std::size_t>(threads)); });
    }
}

CallingCrowd::~CallingCrowd() {
    _stopping = true;
    _threads.clear();
}

bool CallingCrowd::AwaitHeld(int count, double seconds) const {
    return AwaitAtLeast(_held, count, seconds);
}

void EachAtOnce(std::size_t count, const std::function<void(std::size_t)>& each, int threads) {
    std::atomic<std::size_t> next = 0;
    std::vector<std::jthread> running;
    for (int thread = 0; thread < threads; ++thread) {
        running.emplace_back([&] {
            for (auto index = next++; index < count; index = next++) {
                each(index);
            }
        });
    }
}

bool AwaitAtLeast(const std::atomic<int>& count, int atLeast, double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (count < atLeast && Clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return count >= atLeast;
}

void CallingCrowd::Run(std::size_t first, std::size_t step) {
    struct Slot {
        std::unique_ptr<RawCaller> Caller;
        const RawCall* Call;
        Clock::time_point NextCall;
        bool Held = false;
    };
    std::vector<Slot> slots;
    for (auto index = first; index < _from.size(); index += step) {
        slots.push_back(
            {std::make_unique<RawCaller>(_port, _from[index]), &_calls[index % _calls.size()], Clock::now(), false});
    }
    while (!_stopping) {
        for (auto& slot : slots) {
            if (_stopping) {
                break;
            }
            slot.Caller->Drain();
            if (slot.Held && !slot.Caller->Open()) {
                slot.Held = false;
                --_held;
                ++_ended;
                // At once, as a crowd that holds the port would.
                slot.NextCall = Clock::now();
            }
            if (Clock::now() < slot.NextCall) {
                continue;
            }
            // The call opens the connection again if it must, and is answered at once, or not at all.
            _answered += slot.Caller->Call(*slot.Call, std::chrono::milliseconds(500));
            slot.NextCall = Clock::now() + _every;
            if (!slot.Held && slot.Caller->Open()) {
                slot.Held = true;
                ++_held;
            } else if (!slot.Held) {
                ++_refused;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    _held -= static_cast<int>(std::ranges::count_if(slots, [](const Slot& slot) { return slot.Held; }));
}

} // namespace Corvel::Server
