#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace Corvel::Server {

/// Requests to the SDK's services whose heads a reader could frame otherwise than HTTP/1.1 says, each of a kind that
/// would leave a worker waiting for a body that never comes: a length of no value, a length or a coding with a space
/// before its colon, the identity coding, a head of 60 KiB in one write, a second host with a space before its colon.
std::vector<std::string> UnframedHeads(int port);

/// A stranger's connections from one address, `each` of every unframed head at once, each sent again on a new
/// connection 20 ms after it is answered or let go, until it goes.
class UnframedSenders {
public:
    UnframedSenders(const std::string& from, int port, int each);
    ~UnframedSenders();

    /// The heads sent, and of them those answered.
    int Sent() const { return _sent; }
    int Answered() const { return _answered; }

private:
    std::atomic<bool> _stopping = false;
    std::atomic<int> _sent = 0;
    std::atomic<int> _answered = 0;
    std::vector<std::jthread> _senders;
};

} // namespace Corvel::Server
