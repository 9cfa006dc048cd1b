#include "server/accounts/Passwords.h"

#include "server/accounts/Guesses.h"
#include "server/accounts/HashTurns.h"
#include "server/accounts/Identities.h"
#include "server/accounts/KnownDevices.h"
#include "server/accounts/SignIns.h"
#include "server/core/Attempts.h"
#include "server/core/Bounds.h"
#include "server/core/Call.h"
#include "server/core/Crypto.h"
#include "server/core/Standing.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <optional>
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

/// Every password's hash: two at once, and four tries waiting in all, which together hold no more workers than
/// `HashTurns::MostWorkers`. A flood of wrong passwords leaves workers and memory for every other sign-in, and the
/// calls that hash nothing have workers of their own.
HashTurns hashes(2, HashTurns::MostWorkers - 2, LongestWait);

/// Which tries go first: a device that proves it signed in to the address before, by its account's standing or its
/// network's if that stands higher, ahead of every try that proves nothing, however many strangers guess; of those,
/// one from a network of standing ahead of a stranger's. A try that proves nothing borrows no more than that of its
/// network, since anyone may name any address, and one free account that played once lends its standing to a
/// stranger's lines: what a household's few borrow before a session (`Standing::BeforeSession`), and a network has no
/// more than `NetworkSignInsWaiting` tries waiting. The order is the standing's own (`Standing::OrderOf`).
int OrderOf(Standing::Level level, bool isKnownDevice) {
    return Standing::OrderOf(level, isKnownDevice);
}

/// What the player reads when the holder's own tries fill its turn.
constexpr std::string_view NetworkIsFull = "Too many sign-in tries from your network at once. Try again in a moment.";
constexpr std::string_view Busy = "The server is busy. Try again in a moment.";

struct Turn {
    HashTurns::Try Try;
    std::string_view HolderIsFull;
};

Turn UnprovedTurn(const Call& call) {
    const auto network = Attempts::NetworkOfPeer(call.Peer);
    return {{.Holder = "network:" + network,
             .Network = network,
             .Order = OrderOf(call.Standings.BeforeSession(network, 0), false),
             .WaitingOfHolder = call.Config.NetworkSignInsWaiting,
             .WaitingOfNetwork = call.Config.NetworkSignInsWaiting},
            NetworkIsFull};
}

/// One try waiting for each address, and a network's tries as many as it may have waiting of any kind, so that a
/// stranger's own accounts on one network leave room for the owners of others.
Turn KnownDeviceTurn(const Call& call, const Identity& address, const std::string& userId) {
    const auto network = Attempts::NetworkOfPeer(call.Peer);
    const auto level = std::max(call.Standings.OfAccount(userId), call.Standings.BeforeSession(network, 0));
    return {{.Holder = "address:" + Identities::DigestOf(call, address),
             .Network = network,
             .Order = OrderOf(level, true),
             .WaitingOfHolder = 1,
             .WaitingOfNetwork = call.Config.NetworkSignInsWaiting},
            Busy};
}

/// What the player reads when the try is refused.
Refusal RefusalFor(const Turn& turn, HashTurns::Answer answer) {
    return {StatusCode::Unavailable, std::string(answer == HashTurns::Answer::HolderIsFull ? turn.HolderIsFull : Busy),
            RefusalReason::Busy};
}

/// Runs the hash outside the call's transaction, so that the database serves others while it runs or waits for its
/// turn. A try that finds no room at once is refused before the call lets the database go, and writes nothing; one
/// refused after, keeps what the call wrote once `refused` has run.
template <class Work, class Refused>
auto Hashing(Call& call, const Turn& turn, Work work, Refused refused) {
    if (const auto answer = hashes.RefusalOf(turn.Try)) {
        throw RefusalFor(turn, *answer);
    }
    auto answer = HashTurns::Answer::Taken;
    std::optional<decltype(work())> result;
    call.Unlocked([&] {
        answer = hashes.Take(turn.Try);
        if (answer == HashTurns::Answer::Taken) {
            struct Release {
                const Turn& Taken;
                ~Release() { hashes.Give(Taken.Try.Holder); }
            } release{turn};
            result = work();
        }
        return 0;
    });
    if (!result) {
        refused();
        call.KeepWrites();
        throw RefusalFor(turn, answer);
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
    return Hashing(call, UnprovedTurn(call), [&] { return Crypto::HashPassword(password); }, [] {});
}

void RequireMatch(Call& call, const Identity& address, std::string_view password, std::string_view deviceToken) {
    RequireText(password, "The password", MaxBytes);
    Guesses guesses(call, address, WrongPasswords);
    const auto checked = Identities::OwnerOf(call, address);
    // A known device passes the bounds that strangers' guesses put on the address and the network, and goes ahead of
    // them to the hash: a wrong password loses it that turn, and it then waits with everybody. Its token is taken for
    // this try alone, so that a copy of it sent many times at once buys one guess.
    const bool isKnown = checked && KnownDevices::Take(call, address, checked->UserId, deviceToken);
    if (!isKnown) {
        // Before the hash, so that a guesser who must wait costs the server nothing.
        guesses.RequireTurn();
    }
    if (checked) {
        SignIns::RequireTurn(call, SignIns::Way::Password, {checked->UserId, isKnown});
    }
    const Turn turn = isKnown ? KnownDeviceTurn(call, address, checked->UserId) : UnprovedTurn(call);
    const bool matches = Hashing(
        call, turn, [&] { return Matches(checked, password); },
        [&] {
            if (isKnown) {
                KnownDevices::Give(call, deviceToken);
            }
        });
    const auto owner = Identities::OwnerOf(call, address);
    if (!matches || !owner || owner->PasswordHash != checked->PasswordHash) {
        if (isKnown) {
            KnownDevices::Lose(call, deviceToken);
        }
        guesses.Wrong(StatusCode::Unauthenticated, "The address or the password is wrong.");
    }
    if (isKnown) {
        KnownDevices::Give(call, deviceToken);
    }
    SignIns::Count(call, SignIns::Way::Password, {owner->UserId, isKnown});
    guesses.Right();
}

} // namespace Corvel::Server::Passwords
