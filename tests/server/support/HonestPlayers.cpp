#include "server/support/HonestPlayers.h"

#include "engine/data/Json.h"
#include "engine/net/FramedSocket.h"
#include "engine/net/Tls.h"
#include "server/support/BareClient.h"
#include "wire/account.pb.h"
#include "wire/session.pb.h"
#include "wire/storage.pb.h"

#include <fmt/format.h>
#include <google/protobuf/empty.pb.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <tuple>

namespace Corvel::Server {
namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

bool Pongs(FramedSocket& socket) {
    if (!socket.Send(Json::MakeObject({{"op", Json("ping")}}).Dump())) {
        return false;
    }
    for (auto text = socket.Receive(); text; text = socket.Receive()) {
        if (Json::Parse(*text)["op"].AsString() == "pong") {
            return true;
        }
    }
    return false;
}

std::unique_ptr<FramedSocket> JoinRoom(const HonestPlayers::Server& server, const BareClient& account,
                                       const std::string& room) {
    auto socket = std::make_unique<FramedSocket>();
    const auto address = FramedSocket::SplitAddress(server.RoomsAddress);
    Tls::ServerTrust trust(address ? address->first : "", server.Fingerprint, /*trustsFirstContact=*/false);
    if (!address ||
        socket->Connect(server.RoomsAddress, std::chrono::seconds(5)) != FramedSocket::ConnectResult::Connected ||
        !socket->SecureAsClient(trust, std::chrono::seconds(5))) {
        return nullptr;
    }
    const auto until = [&](std::string_view op) {
        for (auto text = socket->Receive(); text; text = socket->Receive()) {
            if (const auto said = Json::Parse(*text)["op"].AsString(); said == op || said == "error") {
                return said == op;
            }
        }
        return false;
    };
    const auto parameters = Json::MakeObject({{"userId", Json(account.UserId)}, {"token", Json(account.Token)}});
    if (!socket->Send(Json::MakeObject({{"op", Json("auth")}, {"userId", Json(account.UserId)}, {"params", parameters}})
                          .Dump()) ||
        !until("authed") ||
        !socket->Send(Json::MakeObject({{"op", Json("join")}, {"room", Json(room)}, {"create", Json(true)}}).Dump()) ||
        !until("joined")) {
        return nullptr;
    }
    return socket;
}

HonestPlayers::HonestPlayers(Server server, int players, const std::string& name)
    : _server(std::move(server)), _name(name), _sessions(static_cast<std::size_t>(players)) {
    for (int player = 0; player < players; ++player) {
        _players.emplace_back([this, player] { Play(player); });
        if (!_server.RoomsAddress.empty()) {
            _players.emplace_back([this, player] { StayInRoom(player); });
        }
    }
}

HonestPlayers::~HonestPlayers() {
    Stop();
}

void HonestPlayers::Stop() {
    _stopping = true;
    _players.clear();
}

void HonestPlayers::Play(int player) {
    const std::string device = fmt::format("device-of-{}-{}", _name, player);
    Wire::OnSessionInitReq sessionStart;
    sessionStart.set_platform("linux");
    sessionStart.set_version("1.0.0");
    Wire::WriteStorageObjectsRequest save;
    auto& object = *save.add_objects();
    object.set_collection("PlayerData");
    object.set_key("progress");
    std::unique_ptr<BareClient> client;
    int roundsLeft = 0;
    for (int round = 0; !_stopping; ++round) {
        if (roundsLeft == 0) {
            // The game starts again: a connection of its own, its sign-in, and the session's start.
            client = std::make_unique<BareClient>(_server.Url, _server.Key);
            auto start = Clock::now();
            try {
                client->SignIn(device);
                Record("sign-in", MillisecondsSince(start), true);
            } catch (const std::exception& error) {
                Record("sign-in", MillisecondsSince(start), false, error.what());
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                continue;
            }
            {
                const std::lock_guard lock(_mutex);
                _sessions[static_cast<std::size_t>(player)] = {client->UserId, client->Token};
            }
            start = Clock::now();
            const auto started = client->Send(Rpc::OnSessionInit.Path, sessionStart.SerializeAsString());
            Record("session start", MillisecondsSince(start), started.Code == StatusCode::Ok, started.Body);
            roundsLeft = RoundsASitting;
        }
        --roundsLeft;
        object.set_value(fmt::format(R"({{"round":{}}})", round));
        auto start = Clock::now();
        const auto saved = client->Send(Rpc::WriteStorageObjects.Path, save.SerializeAsString());
        Record("save", MillisecondsSince(start), saved.Code == StatusCode::Ok, saved.Body);
        start = Clock::now();
        const auto echoed = client->Send(Rpc::Echo.Path, google::protobuf::Empty().SerializeAsString());
        Record("echo", MillisecondsSince(start), echoed.Code == StatusCode::Ok, echoed.Body);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void HonestPlayers::StayInRoom(int player) {
    const std::string room = fmt::format("room-of-device-of-{}-{}", _name, player);
    std::unique_ptr<FramedSocket> member;
    // It makes no call: it only carries the session to the rooms.
    BareClient account(_server.Url, _server.Key);
    while (!_stopping) {
        {
            const std::lock_guard lock(_mutex);
            std::tie(account.UserId, account.Token) = _sessions[static_cast<std::size_t>(player)];
        }
        if (account.Token.empty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        const auto start = Clock::now();
        // The room is joined once, and joined again only when the connection to it went.
        const bool joined = member || (member = JoinRoom(_server, account, room));
        const bool pinged = joined && Pongs(*member);
        Record("room ping", MillisecondsSince(start), pinged, joined ? "no pong" : "not joined");
        if (!pinged) {
            member.reset();
        }
        std::this_thread::sleep_for(RoomPingEvery);
    }
}

void HonestPlayers::Record(const std::string& kind, double milliseconds, bool ok, const std::string& why) {
    const std::lock_guard lock(_mutex);
    _times[kind].push_back(milliseconds);
    if (!ok) {
        ++_failures[kind];
        if (_said.size() < 5) {
            _said.push_back(fmt::format("{}: {}", kind, why));
        }
    }
}

HonestPlayers::Figures HonestPlayers::Of(const std::string& kind) const {
    const std::lock_guard lock(_mutex);
    std::vector<double> times;
    Figures figures;
    for (const auto& [each, some] : _times) {
        if (kind.empty() || kind == each) {
            times.insert(times.end(), some.begin(), some.end());
            const auto failed = _failures.find(each);
            figures.Failures += failed == _failures.end() ? 0 : failed->second;
        }
    }
    figures.Calls = static_cast<int>(times.size());
    figures.P50Ms = Percentile(times, 50);
    figures.P99Ms = Percentile(times, 99);
    figures.SlowestMs = times.empty() ? 0 : std::ranges::max(times);
    return figures;
}

std::string HonestPlayers::Summary() const {
    std::string summary;
    std::vector<std::string> kinds;
    {
        const std::lock_guard lock(_mutex);
        for (const auto& [kind, _] : _times) {
            kinds.push_back(kind);
        }
    }
    for (const auto& kind : kinds) {
        const auto figures = Of(kind);
        summary += fmt::format("{}: {} calls, {} failed, p50 {:.1f} ms, p99 {:.1f} ms, slowest {:.1f} ms; ", kind,
                               figures.Calls, figures.Failures, figures.P50Ms, figures.P99Ms, figures.SlowestMs);
    }
    const std::lock_guard lock(_mutex);
    for (const auto& said : _said) {
        summary += said + "; ";
    }
    return summary;
}

double Percentile(std::vector<double> values, int percent) {
    if (values.empty()) {
        return 0;
    }
    std::ranges::sort(values);
    return values[std::min(values.size() - 1, values.size() * std::size_t(percent) / 100)];
}

} // namespace Corvel::Server
