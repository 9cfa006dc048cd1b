#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Corvel {
class FramedSocket;
}

namespace Corvel::Server {

class BareClient;

/// Players who go on playing beside an attack until they stop, as the game plays: each sitting starts on a connection
/// of its own with a sign-in and the session's start, then plays its rounds on that connection (a save and an Echo
/// each), while its member of a room pings the room all along; after a few seconds the game starts again, as a player
/// who comes back does. Each call's time and failures are kept by its kind.
class HonestPlayers {
public:
    struct Server {
        std::string Url;
        std::string Key;
        std::string RoomsAddress;
        std::string Fingerprint;
    };
    struct Figures {
        int Calls = 0;
        int Failures = 0;
        double P50Ms = 0;
        double P99Ms = 0;
        double SlowestMs = 0;
    };

    /// `players` play at once, each from its own device; `name` tells them apart from those of other tests.
    HonestPlayers(Server server, int players = 2, const std::string& name = "honest");
    HonestPlayers(const HonestPlayers&) = delete;
    HonestPlayers& operator=(const HonestPlayers&) = delete;
    ~HonestPlayers();

    /// Waits for the rounds under way to end, and plays no more.
    void Stop();

    /// All calls of every kind together, or of one kind: "sign-in", "session start", "save", "echo", "room ping".
    Figures Of(const std::string& kind = {}) const;
    /// Each kind's figures, and what the first failures said.
    std::string Summary() const;

private:
    /// Rounds of calls in a sitting, and how often its room is pinged.
    static constexpr int RoundsASitting = 30;
    static constexpr auto RoomPingEvery = std::chrono::milliseconds(200);

    void Play(int player);
    /// The player's member of a room, once its first sitting signed in: joined again whenever it was let go.
    void StayInRoom(int player);
    void Record(const std::string& kind, double milliseconds, bool ok, const std::string& why = {});

    Server _server;
    std::string _name;
    std::atomic<bool> _stopping = false;
    mutable std::mutex _mutex;
    std::map<std::string, std::vector<double>> _times;
    std::map<std::string, int> _failures;
    std::vector<std::string> _said;
    /// Each player's latest account and session, for its room.
    std::vector<std::pair<std::string, std::string>> _sessions;
    std::vector<std::jthread> _players;
};

/// A member of a room of its own, signed in to the rooms' port with the player's session; none when it was refused.
std::unique_ptr<FramedSocket> JoinRoom(const HonestPlayers::Server& server, const BareClient& account,
                                       const std::string& room);

/// Whether the rooms still hold the member: it pings, and hears its pong.
bool Pongs(FramedSocket& socket);

/// The value at a percentile of some times, such as 99; 0 of none.
double Percentile(std::vector<double> values, int percent);

} // namespace Corvel::Server
