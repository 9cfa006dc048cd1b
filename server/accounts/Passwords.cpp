#include "server/accounts/Passwords.h"

#include "server/accounts/Guesses.h"
#include "server/accounts/Identities.h"
#include "server/core/Bounds.h"
#include "server/core/Call.h"
#include "server/core/Crypto.h"

#include <fmt/format.h>

#include <semaphore>

namespace Corvel::Server::Passwords {
namespace {

constexpr size_t MinBytes = 8;
constexpr size_t MaxBytes = 1024;

/// Five wrong tries, then one every quarter of an hour: the owner who has forgotten the password asks for a code.
constexpr GuessLimits WrongPasswords{
    .OfPair = {"password", 5, 15 * 60},
    .OfAddress = {"password-address", 20, 5 * 60},
    .WaitMessage = "Too many wrong passwords for this address. Wait a few minutes, or sign in with a mailed code."};

/// A hash takes a worker for a while, and a flood of wrong passwords must leave workers for every other call: past
/// this many at once, a password is refused at once as the server being busy.
constexpr std::ptrdiff_t HashingAtOnce = 2;
std::counting_semaphore<HashingAtOnce> hashingSlots(HashingAtOnce);

template <class Work>
auto Hashing(Call& call, Work work) {
    if (!hashingSlots.try_acquire()) {
        call.KeepWrites();
        throw Refusal(StatusCode::Unavailable, "The server is busy. Try again in a moment.");
    }
    struct Release {
        ~Release() { hashingSlots.release(); }
    } release;
    return call.Unlocked(work);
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
