#pragma once

#include "server/sdk/RequestFraming.h"

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace Corvel::Server {

class Standing;

/// An HTTP server whose connections wait for their requests without a thread: one thread reads what every connection
/// sends, and a request goes to one of the workers only once it is whole, so a client that sends slowly, or holds a
/// connection open and idle as browsers do, holds no worker. Where a request ends is read once, by that thread
/// (`RequestFraming`): a worker reads the request as it was framed there and nothing more, and what cannot be framed
/// is refused as soon as it has come in. A request has a deadline as a whole, and the connections
/// are bounded for each source and in all; past a bound the oldest connection whose request is not in yet goes, so a
/// new client that sends its request at once is always served. Connections and workers are shared by the standing of
/// their sources' networks (`Standing`), as the backend's door shares its own: strangers hold a part, by site, and give
/// way first, so that a crowd of fresh addresses leaves the players' networks their pages. The routes are set here,
/// each with the most that its request's body may hold: a longer body is refused as soon as its length is told or has
/// come in, and a method that no route takes is refused as soon as the request's head is in.
class HttpGate : public httplib::Server {
public:
    struct Bounds {
        /// Connections held at once, and of them from one source (an IPv4 address, or an IPv6 network of 64 bits).
        std::size_t Connections = 256;
        std::size_t PerSource = 64;
        /// From its first byte, the time a request has to come in whole.
        std::chrono::milliseconds RequestTime{10'000};
        /// The time a connection may stay open with no request begun, after it came or after its last answer.
        std::chrono::milliseconds IdleTime{5'000};
        /// What all requests not yet whole may hold in memory together.
        std::size_t BufferedBytes = std::size_t{64} << 20;
        /// Strangers hold half of them at most, and one site of theirs a quarter of that. No answer of these services
        /// holds one on a slow reader: a connection is answered five times at most, the largest answer is some 70 KB,
        /// and the system's send buffer grows to take them all at once. What the share keeps for the players' networks
        /// is the workers that wait on the disk, and on a send buffer that the system under memory pressure does not
        /// grow.
        int Workers = 8;
        /// What the backend knows of the sources' networks; every source is a stranger's without it.
        const Standing* Standings = nullptr;
    };

    /// What the gate did, for its tests.
    struct Counts {
        std::size_t Held = 0;
        std::size_t EndedLate = 0;
        std::size_t EndedForRoom = 0;
    };

    explicit HttpGate(Bounds bounds);
    ~HttpGate() override;

    /// A route by its exact path, which takes no body, or a body of at most `bodyBytes`; a GET's route answers HEAD.
    void Get(const std::string& path, Handler handler);
    void Post(const std::string& path, std::size_t bodyBytes, Handler handler);

    /// Takes the host's address; port 0 takes any free one. The port it took; throws when it cannot.
    int Bind(const std::string& host, int port);
    /// Answers from now on, once the routes and what they read are set.
    void Serve();
    /// Ends every connection, after the answers in progress.
    void Stop();

    Counts Tally() const;

private:
    class Gate;

    /// The most that a request's body may hold, by its method and path.
    BodyBounds _bodyBounds;
    std::size_t _largestBody = 0;
    Bounds _bounds;
    int _socket = -1;
    std::unique_ptr<Gate> _gate;
};

} // namespace Corvel::Server
