#include "server/accounts/Passwords.h"

#include "server/accounts/Guesses.h"
#include "server/accounts/Identities.h"
#include "server/accounts/KnownDevices.h"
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

/// How long a try waits for its turn: the time of a few hashes, well within what a player waits for a sign-in.
constexpr auto LongestWait = std::chrono::seconds(3);

/// The hashes that run, each held by one holder, such as the network of its caller, and the tries that wait for one. A
/// holder hashes one password at a time, so that a guesser's tries at once wait behind each other and leave the other
/// hashes to everybody else; a household's or a class's tries at once wait their turn too, up to a bound for each
/// holder. They are served in the order that they came, except that a try whose holder is hashing lets those behind it
/// pass. A try that finds no room to wait, or waits too long, is refused as the server being busy.
class HashSlots {
public:
    enum class Answer { Taken, NetworkIsFull, AllTaken };

    /// A hash takes a worker and 64 MiB for a while, so only a few run at once; each try that waits for one holds a
    /// worker too.
    HashSlots(int hashingAtOnce, int waitingInAll) : _hashingAtOnce(hashingAtOnce), _waitingInAll(waitingInAll) {}

    Answer Take(const std::string& network, int waitingOfNetwork) {
        std::unique_lock lock(_mutex);
        const bool isAnyoneNext =
            std::ranges::any_of(_waiting, [&](const Waiter& waiter) { return IsFree(waiter.Network); });
        if (!isAnyoneNext && IsFree(network)) {
            _hashing.insert(network);
            return Answer::Taken;
        }
        if (std::ssize(_waiting) >= _waitingInAll || WaitingOf(network) >= waitingOfNetwork) {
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
        return std::ssize(_hashing) < _hashingAtOnce && !_hashing.contains(network);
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

    const int _hashingAtOnce;
    const int _waitingInAll;
    std::mutex _mutex;
    std::condition_variable _turn;
    std::set<std::string, std::less<>> _hashing;
    std::deque<Waiter> _waiting;
    uint64_t _nextTicket = 0;
};

/// Everybody's: two hashes, and four tries waiting in all, each network's up to `network_sign_ins_waiting`. A flood of
/// wrong passwords leaves workers and memory for every other call.
HashSlots everybody(2, 4);
/// The known devices' own, held by the address that they sign in to: strangers who guess at other addresses never
/// stand in their way, and one address's devices hash one password at a time, with one more waiting.
HashSlots knownDevices(1, 2);
constexpr int KnownDevicesWaitingOfAddress = 1;

/// Where a try waits for its hash: in its network's turn among everybody's, or in its address's among the known
/// devices'.
struct Turn {
    HashSlots& Slots;
    std::string Holder;
    int WaitingOfHolder;
    /// What the player reads when the holder's own tries fill its turn.
    std::string_view HolderIsFull;
};

constexpr std::string_view Busy = "The server is busy. Try again in a moment.";

Turn EverybodysTurn(const Call& call) {
    return {everybody, Attempts::NetworkOfPeer(call.Peer), call.Config.NetworkSignInsWaiting,
            "Too many sign-in tries from your network at once. Try again in a moment."};
}

/// Runs the hash outside the call's transaction, so that the database serves others while it runs or waits for its
/// turn.
template <class Work>
auto Hashing(Call& call, const Turn& turn, Work work) {
    auto answer = HashSlots::Answer::Taken;
    std::optional<decltype(work())> result;
    call.Unlocked([&] {
        answer = turn.Slots.Take(turn.Holder, turn.WaitingOfHolder);
        if (answer == HashSlots::Answer::Taken) {
            struct Release {
                const Turn& Taken;
                ~Release() { Taken.Slots.Give(Taken.Holder); }
            } release{turn};
            result = work();
        }
        return 0;
    });
    if (!result) {
        call.KeepWrites();
        throw Refusal(StatusCode::Unavailable,
                      std::string(answer == HashSlots::Answer::NetworkIsFull ? turn.HolderIsFull : Busy),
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
    return Hashing(call, EverybodysTurn(call), [&] { return Crypto::HashPassword(password); });
}

void RequireMatch(Call& call, const Identity& address, std::string_view password, std::string_view deviceToken) {
    RequireText(password, "The password", MaxBytes);
    Guesses guesses(call, address, WrongPasswords);
    const auto checked = Identities::OwnerOf(call, address);
    // A known device passes the bounds that strangers' guesses put on the address and the network, as it passes their
    // queue: a wrong password loses it that turn, and it then waits with everybody.
    const bool isKnown = checked && KnownDevices::Proves(call, address, checked->UserId, deviceToken);
    if (!isKnown) {
        // Before the hash, so that a guesser who must wait costs the server nothing.
        guesses.RequireTurn();
    }
    const Turn turn = isKnown
                          ? Turn{knownDevices, Identities::DigestOf(call, address), KnownDevicesWaitingOfAddress, Busy}
                          : EverybodysTurn(call);
    const bool matches = Hashing(call, turn, [&] { return Matches(checked, password); });
    const auto owner = Identities::OwnerOf(call, address);
    if (!matches || !owner || owner->PasswordHash != checked->PasswordHash) {
        if (isKnown) {
            KnownDevices::Lose(call, deviceToken);
        }
        guesses.Wrong(StatusCode::Unauthenticated, "The address or the password is wrong.");
    }
    guesses.Right();
}

} // namespace Corvel::Server::Passwords
