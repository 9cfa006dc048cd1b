#pragma once

#include <cstdint>

namespace Corvel::Server {

/// A relay that takes connections and never says a word, as a stalled one does; closed, it resets them all.
class SilentRelay {
public:
    SilentRelay();
    ~SilentRelay();
    SilentRelay(const SilentRelay&) = delete;
    SilentRelay& operator=(const SilentRelay&) = delete;

    std::uint16_t Port() const { return _port; }
    void Close();

private:
    int _socket;
    std::uint16_t _port = 0;
};

} // namespace Corvel::Server
