#pragma once

#include "engine/async/Task.h"

#include <chrono>
#include <string>

namespace Corvel {

/// Whether a server takes connections at an address, asked on a thread of its own, so that no other I/O waits behind a
/// server that lets a connection hang.
class ServerProbe {
public:
    /// "host:port"; false for an address that names no host, a refusal, or no answer within the time.
    static Task<bool> AnswersAsync(std::string address, std::chrono::milliseconds timeout);
};

} // namespace Corvel
