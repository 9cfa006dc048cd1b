#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace Corvel::Server {

class TestServer;

/// Players on the game's own network (a household, a class) who sign in with their passwords again and again, several
/// at once, for as long as it lives: the network then holds every try that it may have waiting for a hash, and the
/// server answers another from it that it is busy. Strangers on other networks would not do: a newcomer network takes
/// a waiting place from the one that holds the most.
class BusyServer {
public:
    explicit BusyServer(const TestServer& server);
    BusyServer(const BusyServer&) = delete;
    BusyServer& operator=(const BusyServer&) = delete;
    ~BusyServer();

private:
    std::atomic<bool> _stop = false;
    std::atomic<int> _signedIn = 0;
    std::vector<std::jthread> _players;
};

} // namespace Corvel::Server
