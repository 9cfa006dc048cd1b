#include "server/accounts/Passwords.h"

#include "server/accounts/Guesses.h"
#include "server/accounts/Identities.h"
#include "server/core/Attempts.h"
#include "server/core/Bounds.h"
#include "server/core/Call.h"
#include "server/core/Crypto.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace Corvel::Server::Passwords {
namespace {

constexpr size_t MinBytes = 8;
constexpr size_t MaxBytes = 1024;

/// Five wrong tries, then one every quarter of an hour: the owner who has forgotten the password asks for a code.
constexpr GuessLimits WrongPasswords{
    .OfPair = {"password", 5, 15 * 60},
    .OfAddress = {"password-address", 20, 5 * 60},
    .WaitMessage = "Too many wrong passwords for this address. Wait a few minutes, or sign in with a mailed code."};

/// A hash takes a worker and 64 MiB for a while, so only a few run at once, and a flood of wrong passwords must leave
/// workers and memory for every other call.
constexpr int HashingAtOnce = 2;
/// The tries that may wait for a hash at once, in all: each holds a worker meanwhile, and the listener has workers for
/// these and for the calls that do not hash.
constexpr int WaitingInAll = 4;
/// How long a try waits for its turn: the time of a few hashes, well within what a player waits for a sign-in.
constexpr auto LongestWait = std::chrono::seconds(3);

/// The hashes that run, each held by the network of its caller, and the tries that wait for one. A network hashes one
/// password at a time, so that a guesser's tries at once wait behind each other and leave the other hashes to
/// everybody else, such as the owner; a household's or a class's tries at once wait their turn too, up to
/// `network_sign_ins_waiting` of them. They are served in the order that they came, except that a try whose network
/// is hashing lets those behind it pass. A try that finds no room to wait, or waits too long, is refused as the server
/// being busy.
class HashSlots {
public:
    enum class Answer { Taken, NetworkIsFull, AllTaken };

    Answer Take(const std::string& network, int waitingOfNetwork) {
        std::unique_lock lock(_mutex);
        const bool isAnyoneNext =
            std::ranges::any_of(_waiting, [&](const Waiter& waiter) { return IsFree(waiter.Network); });
        if (!isAnyoneNext && IsFree(network)) {
            _hashing.insert(network);
            return Answer::Taken;
        }
        if (std::ssize(_waiting) >= WaitingInAll || WaitingOf(network) >= waitingOfNetwork) {
            return RefusalFor(network);
        }
        const auto ticket = _nextTicket++;
        _waiting.push_back({ticket, network});
        const bool isTurn = _turn.wait_for(lock, LongestWait, [&] { return IsNext(ticket); });
        std::erase_if(_waiting, [&](const Waiter& waiter) { return waiter.Ticket == ticket; });
        // Those behind it may be next now.
        _turn.notify_all();
        if (!isTurn) {
            return RefusalFor(network);
        }
        _hashing.insert(network);
        return Answer::Taken;
    }

    void Give(const std::string& network) {
        {
            const std::lock_guard lock(_mutex);
            _hashing.erase(network);
        }
        _turn.notify_all();
    }

private:
    struct Waiter {
        uint64_t Ticket = 0;
        std::string Network;
    };

    bool IsFree(const std::string& network) const {
        return std::ssize(_hashing) < HashingAtOnce && !_hashing.contains(network);
    }

    std::ptrdiff_t WaitingOf(const std::string& network) const {
        return std::ranges::count(_waiting, network, &Waiter::Network);
    }

    /// Whose tries stand in the way: the network's own, or everybody's.
    Answer RefusalFor(const std::string& network) const {
        return _hashing.contains(network) || WaitingOf(network) > 0 ? Answer::NetworkIsFull : Answer::AllTaken;
    }

    /// Whether the ticket is the first of those waiting whose network may hash now.
    bool IsNext(uint64_t ticket) const {
        const auto first = std::ranges::find_if(_waiting, [&](const Waiter& waiter) { return IsFree(waiter.Network); });
        return first != _waiting.end() && first->Ticket == ticket;
    }

    std::mutex _mutex;
    std::condition_variable _turn;
    std::set<std::string, std::less<>> _hashing;
    std::deque<Waiter> _waiting;
    uint64_t _nextTicket = 0;
};

HashSlots hashSlots;

/// Runs the hash outside the call's transaction, so that the database serves others while it runs or waits for its
/// turn.
template <class Work>
auto Hashing(Call& call, Work work) {
    const std::string network = Attempts::NetworkOfPeer(call.Peer);
    auto answer = HashSlots::Answer::Taken;
    std::optional<decltype(work())> result;
    call.Unlocked([&] {
        answer = hashSlots.Take(network, call.Config.NetworkSignInsWaiting);
        if (answer == HashSlots::Answer::Taken) {
            struct Release {
                const std::string& Network;
                ~Release() { hashSlots.Give(Network); }
            } release{network};
            result = work();
        }
        return 0;
    });
    if (!result) {
        call.KeepWrites();
        throw Refusal(StatusCode::Unavailable,
                      answer == HashSlots::Answer::NetworkIsFull
                          ? "Too many sign-in tries from your network at once. Try again in a "
                            "moment."
                          : "The server is busy. Try again in a moment.",
                      RefusalReason::Busy);
    }
    return *std::move(result);
}

bool Matches(const std::optional<Identities::Owner>& owner, std::string_view password) {
    if (!owner || owner->PasswordHash.empty()) {
        Crypto::HashPassword(password);
        return false;
    }
    return Crypto::VerifyPassword(owner->PasswordHash, password);
}

} // namespace

std::string Hash(Call& call, std::string_view password) {
    RequireAtMost(password.size(), MaxBytes, "The password");
    if (password.size() < MinBytes) {
        throw Refusal(StatusCode::InvalidArgument, fmt::format("A password needs at least {} characters.", MinBytes));
    }
    return Hashing(call, [&] { return Crypto::HashPassword(password); });
}

void RequireMatch(Call& call, const Identity& address, std::string_view password) {
    RequireText(password, "The password", MaxBytes);
    Guesses guesses(call, address, WrongPasswords);
    // Before the hash, so that a guesser who must wait costs the server nothing.
    guesses.RequireTurn();
    const auto checked = Identities::OwnerOf(call, address);
    const bool matches = Hashing(call, [&] { return Matches(checked, password); });
    const auto owner = Identities::OwnerOf(call, address);
    if (!matches || !owner || owner->PasswordHash != checked->PasswordHash) {
        guesses.Wrong(StatusCode::Unauthenticated, "The address or the password is wrong.");
    }
    guesses.Right();
}

} // namespace Corvel::Server::Passwords
