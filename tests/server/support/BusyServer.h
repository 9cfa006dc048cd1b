#pragma once

#include "server/support/OtherNetwork.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace Corvel::Server {

class TestServer;

/// Players on other networks who sign in with their passwords again and again, several at once, for as long as it
/// lives: the server then has no hash of a password free for anybody else, and answers that it is busy.
class BusyServer {
public:
    explicit BusyServer(const TestServer& server);
    BusyServer(const BusyServer&) = delete;
    BusyServer& operator=(const BusyServer&) = delete;
    ~BusyServer();

private:
    std::vector<std::unique_ptr<OtherNetwork>> _networks;
    std::atomic<bool> _stop = false;
    std::atomic<int> _signedIn = 0;
    std::vector<std::jthread> _players;
};

} // namespace Corvel::Server
