#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace Corvel::Server {

/// The password hashes that run at once, and the tries that wait for one. A hash takes a worker and 64 MiB for a
/// while, and each try that waits holds a worker too, so all of them together hold at most `HashTurns::MostWorkers` of
/// the workers of sign-ins and codes (`Lane::Slow`), and leave the rest to the tries that are refused before either.
///
/// Each try is held by someone, such as its caller's network or the address that it signs in to, who hashes one
/// password at a time and has only so many tries waiting; and by its caller's network, which has only so many waiting
/// whoever holds them. The tries of a higher order go first and, when no room is left to wait, take the place of the
/// latest of a lower order, who is told that the server is busy; of one order, they go in the order that they came,
/// except that a try whose holder is hashing lets those behind it pass, and a network with more tries waiting than the
/// newcomer's gives up its latest to it. A try that finds no room, or waits too long, is refused.
class HashTurns {
public:
    enum class Answer { Taken, HolderIsFull, AllTaken };

    struct Try {
        std::string Holder;
        std::string Network;
        /// Higher goes first.
        int Order = 0;
        int WaitingOfHolder = 1;
        int WaitingOfNetwork = 1;
    };

    static constexpr int MostWorkers = 6;

    HashTurns(int hashingAtOnce, int waitingInAll, std::chrono::milliseconds longestWait)
        : _hashingAtOnce(hashingAtOnce), _waitingInAll(waitingInAll), _longestWait(longestWait) {}

    /// Waits for the try's turn, on the calling thread; `Give` the holder back once taken.
    Answer Take(const Try& attempt);
    /// What the try would be refused with now, if it would neither hash nor wait: so that a flood's tries that would
    /// be refused are, before they cost anything more.
    std::optional<Answer> RefusalOf(const Try& attempt);
    void Give(const std::string& holder);

private:
    struct Waiter {
        uint64_t Ticket = 0;
        const Try* Attempt = nullptr;
        bool IsSetAside = false;
    };

    /// Whether a try hashes now, waits in a place of its own or in another's, or is refused.
    struct Admission {
        bool IsNow = false;
        Waiter* InPlaceOf = nullptr;
        std::optional<Answer> Refused;
    };
    Admission Admit(const Try& attempt);
    bool IsFree(const std::string& holder) const;
    std::ptrdiff_t WaitingOfHolder(const std::string& holder) const;
    std::ptrdiff_t WaitingOfNetwork(const std::string& network) const;
    /// The waiter who goes next, if a hash is free for anyone waiting.
    const Waiter* Next() const;
    /// The waiter whose place the try may take when no room is left to wait; none when it may take no one's.
    Waiter* PlaceFor(const Try& attempt);
    Answer RefusalFor(const Try& attempt) const;

    const int _hashingAtOnce;
    const int _waitingInAll;
    const std::chrono::milliseconds _longestWait;
    std::mutex _mutex;
    std::condition_variable _turn;
    std::set<std::string, std::less<>> _hashing;
    std::set<uint64_t> _setAside;
    std::deque<Waiter> _waiting;
    uint64_t _nextTicket = 0;
};

} // namespace Corvel::Server
