#include "server/accounts/Passwords.h"

#include "server/accounts/Identities.h"
#include "server/core/Bounds.h"
#include "server/core/Call.h"
#include "server/core/Crypto.h"

#include <fmt/format.h>

namespace Corvel::Server::Passwords {
namespace {

constexpr size_t MinBytes = 8;
constexpr size_t MaxBytes = 1024;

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
    return call.Unlocked([&] { return Crypto::HashPassword(password); });
}

void RequireMatch(Call& call, const Identity& address, std::string_view password) {
    RequireText(password, "The password", MaxBytes);
    const auto checked = Identities::OwnerOf(call, address);
    const bool matches = call.Unlocked([&] { return Matches(checked, password); });
    const auto owner = Identities::OwnerOf(call, address);
    if (!matches || !owner || owner->PasswordHash != checked->PasswordHash) {
        throw Refusal(StatusCode::Unauthenticated, "The address or the password is wrong.");
    }
}

} // namespace Corvel::Server::Passwords
