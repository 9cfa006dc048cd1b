#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Corvel::Server {

/// Strangers who open TLS connections to a loopback port at a steady pace, each address at its own, however slowly
/// the server answers: each finishes its handshake, says nothing more (or, when they call, sends an Echo and whatever
/// the server answers is dropped unread) and stays open until the server closes it. Bounded: a handshake not done
/// within a few seconds is let go, and the flood keeps to a share of the open files.
class HandshakeFlood {
public:
    enum class Kind { Silent, Calls };

    HandshakeFlood(std::vector<std::string> from, int port, int perSecond, Kind kind = Kind::Silent);
    HandshakeFlood(const HandshakeFlood&) = delete;
    HandshakeFlood& operator=(const HandshakeFlood&) = delete;
    ~HandshakeFlood();

    /// Handshakes finished so far, those that failed or took too long, and the connections that the server closed.
    int Secured() const { return _secured; }
    int Failed() const { return _failed; }
    int Ended() const { return _ended; }

private:
    void Run(const std::string& from, std::stop_token stop);

    int _port;
    int _perSecond;
    Kind _kind;
    std::size_t _mostPerAddress = 0;
    std::atomic<int> _secured = 0;
    std::atomic<int> _failed = 0;
    std::atomic<int> _ended = 0;
    std::vector<std::jthread> _threads;
};

/// The time that a new TLS connection from that address takes to finish its handshake, TCP's connect included; none
/// when it did not within the patience.
std::optional<std::chrono::duration<double, std::milli>> TimeToSecure(const std::string& from, int port,
                                                                      std::chrono::milliseconds patience);

class BareClient;

/// How a player fared beside a flood: every 20 ms a new TLS connection of hers from 127.0.0.1, timed to its handshake's
/// end, then a sign-in of her device on her own connection, a failed one timed as the time it took.
struct PlayerBesideAFlood {
    std::vector<double> Connects;
    std::vector<double> SignIns;
    int ConnectsFailed = 0;
    int SignInsFailed = 0;
};
PlayerBesideAFlood TimeAPlayer(int port, const BareClient& player, const std::string& device,
                               std::chrono::milliseconds during);

} // namespace Corvel::Server
