#pragma once

#include "server/http2/RequestBody.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Corvel::Server::Http2 {

/// One call on a connection: its request as it arrives, then its answer until the client has taken it.
struct Stream {
    std::int32_t Id = 0;
    std::string Method;
    std::string Path;
    std::string ContentType;
    std::string Authorization;
    std::string Encoding;
    std::string Timeout;
    /// The header list as it decoded, counted as HTTP/2 counts it.
    std::size_t HeaderBytes = 0;
    /// The request's frame as it arrives, counted among the connection's requests in hand until it is answered.
    RequestBody Body;
    std::size_t BodyInHand = 0;
    /// When the last of its request came, and when its HEADERS did, for the bounds of a call sent in part.
    std::chrono::steady_clock::time_point ReceivedAt;
    std::chrono::steady_clock::time_point BeganAt;
    /// Answered before the request ended: what else arrives is dropped.
    bool Answered = false;
    bool Dispatched = false;
    /// Arrived whole, and waits to be handed to the workers until the client's windows let its connection's answers
    /// out; its deadline runs from when it arrived.
    bool Waiting = false;
    std::chrono::steady_clock::time_point ArrivedAt;
    /// The request's message once it arrived whole, until the call is handed to the workers.
    std::string Request;
    /// Answered before the client sent all of it: it is told to send no more once the answer is out.
    bool ResetAfterAnswer = false;
    std::shared_ptr<std::atomic<bool>> Cancelled;
    /// The answer's message in its frame, and how much of it the library has taken.
    std::string Out;
    std::size_t Taken = 0;
    /// The answer's trailers, sent once its message is.
    std::string Status;
    std::string Message;
    std::string Reason;
    bool RetryAfter = false;
};

} // namespace Corvel::Server::Http2
