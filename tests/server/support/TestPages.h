#pragma once

#include <memory>
#include <string>

namespace Corvel::Server {

/// The server's pages and HTTP services (privacy, remote configuration, the help page) inside this process, on a
/// loopback port, with a temporary data folder, as `./play` runs them beside the game.
class TestPages {
public:
    TestPages();
    ~TestPages();

    /// "http://127.0.0.1:PORT", which a game finds in CORVEL_SDK_HOST.
    const std::string& Url() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace Corvel::Server
