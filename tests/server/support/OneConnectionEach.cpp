#include "server/support/OneConnectionEach.h"

#include "server/support/Flood.h"
#include "server/support/RawHttp2.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace Corvel::Server {
namespace {

/// One source's connection, while it is open.
class Opened {
public:
    Opened(OneConnectionEach::Kind kind, const std::string& from, int port) {
        if (kind == OneConnectionEach::Kind::Silent) {
            _socket = ConnectFrom(from, port);
            return;
        }
        auto connection = std::make_unique<RawHttp2>(port, from, std::chrono::seconds(1));
        if (connection->Open() && connection->Preface()) {
            _http2 = std::move(connection);
        }
    }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
    ~Opened() {
        if (_socket >= 0) {
            close(_socket);
        }
    }

    /// Whether the server has not ended it.
    bool Open() {
        if (_http2) {
            return _http2->Open() && !_http2->EndsWithin(std::chrono::milliseconds(0));
        }
        return _socket >= 0 && !IsClosed(_socket);
    }

private:
    int _socket = -1;
    std::unique_ptr<RawHttp2> _http2;
};

} // namespace

OneConnectionEach::OneConnectionEach(std::vector<std::string> from, int port, Kind kind, int threads)
    : _from(std::move(from)), _port(port), _kind(kind) {
    for (int thread = 0; thread < threads; ++thread) {
        _threads.emplace_back(
            [this, thread, threads] { Run(static_cast<std::size_t>(thread), static_cast<std::size_t>(threads)); });
    }
}

OneConnectionEach::~OneConnectionEach() {
    _stopping = true;
    _threads.clear();
}

bool OneConnectionEach::AwaitHeld(int count, double seconds) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (_held < count && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return _held >= count;
}

void OneConnectionEach::Run(std::size_t first, std::size_t step) {
    std::vector<std::unique_ptr<Opened>> held;
    for (auto index = first; index < _from.size(); index += step) {
        held.push_back(nullptr);
    }
    while (!_stopping) {
        for (std::size_t slot = 0; slot < held.size() && !_stopping; ++slot) {
            auto& connection = held[slot];
            if (connection && !connection->Open()) {
                connection.reset();
                --_held;
                ++_ended;
            }
            if (!connection) {
                auto opened = std::make_unique<Opened>(_kind, _from[first + slot * step], _port);
                if (opened->Open()) {
                    connection = std::move(opened);
                    ++_held;
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    _held -=
        static_cast<int>(std::ranges::count_if(held, [](const auto& connection) { return connection != nullptr; }));
}

} // namespace Corvel::Server
