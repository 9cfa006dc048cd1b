#pragma once

#include "server/core/Router.h"
#include "server/core/Standing.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace Corvel::Server::Http2 {

class Loop;

/// A call that has arrived whole, on its way to a worker and back to its connection's loop with the answer.
struct Job {
    Loop* Back = nullptr;
    std::uint64_t Connection = 0;
    std::int32_t Stream = 0;
    /// Whom the call is counted under while it is in hand.
    std::string Source;
    /// The account whose session the connection's last call showed and the server checked, if any: its calls wait
    /// their turn as one, from whatever source.
    std::string Asker;
    std::string Path;
    /// Which workers answer it.
    Lane InLane = Lane::Quick;
    /// The standing of its connection: the session that the connection's last call showed and the server checked, or
    /// the network's before any.
    Standing::Level Level = Standing::Level::None;
    std::string Authorization;
    std::string Peer;
    std::string Body;
    /// What the call's request is counted as among its connection's requests in hand, until the answer is back.
    std::size_t Counted = 0;
    std::chrono::steady_clock::time_point Deadline = std::chrono::steady_clock::time_point::max();
    /// Set by the loop when the client gave the call up: it is not run then.
    std::shared_ptr<std::atomic<bool>> Cancelled;
};

} // namespace Corvel::Server::Http2
