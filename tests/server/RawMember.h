#pragma once

#include "engine/data/Json.h"
#include "engine/net/FramedSocket.h"
#include "engine/net/Tls.h"
#include "server/support/BareClient.h"
#include "server/support/TestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Corvel {

/// A member who speaks to the room service in its own messages, as any program on the machine could.
class RawMember {
public:
    RawMember(const Server::TestServer& server, const Server::BareClient& account, const std::string& room)
        : RawMember(server.RoomsAddress(), server.Fingerprint(), account, room) {}

    /// `mayBeRefused`: the service may refuse to make the room, as it does for a user who makes too many.
    RawMember(const std::string& roomsAddress, const std::string& fingerprint, const Server::BareClient& account,
              const std::string& room, bool mayBeRefused = false) {
        EXPECT_TRUE(Connect(_socket, roomsAddress, fingerprint));
        const auto parameters = Json::MakeObject({{"userId", Json(account.UserId)}, {"token", Json(account.Token)}});
        Send(Json::MakeObject({{"op", Json("auth")}, {"userId", Json(account.UserId)}, {"params", parameters}}));
        EXPECT_TRUE(Until({"authed"}).IsObject());
        Send(Json::MakeObject({{"op", Json("join")}, {"room", Json(room)}, {"create", Json(true)}}));
        _joined = Until({"joined", "error"})["op"].AsString() == "joined";
        EXPECT_TRUE(_joined || mayBeRefused) << room;
    }

    /// Whether the service answered the join with the room.
    bool Joined() const { return _joined; }

    /// A connection past TLS that has not signed in.
    static bool Connect(FramedSocket& socket, const std::string& roomsAddress, const std::string& fingerprint) {
        const auto address = FramedSocket::SplitAddress(roomsAddress);
        if (!address ||
            socket.Connect(roomsAddress, std::chrono::seconds(5)) != FramedSocket::ConnectResult::Connected) {
            return false;
        }
        Tls::ServerTrust trust(address->first, fingerprint, /*trustsFirstContact=*/false);
        return socket.SecureAsClient(trust, std::chrono::seconds(5));
    }

    void Send(const Json& message) { SendText(message.Dump()); }
    void SendText(const std::string& text) { EXPECT_TRUE(Offer(text)); }
    /// False when the service has ended the connection before it took the whole message.
    bool Offer(const std::string& text) { return _socket.Send(text); }

    /// The next message of one of those operations; null once the connection ends.
    Json Until(std::initializer_list<std::string_view> ops) {
        for (auto text = _socket.Receive(); text; text = _socket.Receive()) {
            if (Json message = Json::Parse(*text); std::ranges::count(ops, message["op"].AsString()) > 0) {
                return message;
            }
        }
        return Json();
    }

    /// What a client's keep-alive timer does: the service drops a member that it has not heard from for a while.
    void KeepAlive() { EXPECT_TRUE(Ping()); }

    /// One ping and its own pong, as a round trip is timed; false once the connection ends.
    bool Ping() { return Offer(Json::MakeObject({{"op", Json("ping")}}).Dump()) && Until({"pong"}).IsObject(); }

    /// The error that the message earns, or null when the service takes it.
    Json Refusal(const Json& message) { return Refusal(message.Dump()); }
    Json Refusal(const std::string& text) {
        SendText(text);
        Send(Json::MakeObject({{"op", Json("ping")}}));
        Json answer = Until({"error", "pong"});
        if (answer["op"].AsString() == "error") {
            EXPECT_TRUE(Until({"pong"}).IsObject());
            return answer;
        }
        return Json();
    }

private:
    FramedSocket _socket;
    bool _joined = false;
};

} // namespace Corvel
