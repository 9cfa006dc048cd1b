#include "server/accounts/KnownDevices.h"

#include "server/accounts/Guesses.h"
#include "server/accounts/Identities.h"
#include "server/core/Attempts.h"
#include "server/core/Call.h"
#include "server/core/Crypto.h"

#include <fmt/format.h>

#include <charconv>

namespace Corvel::Server::KnownDevices {
namespace {

constexpr std::string_view Lost = "device-lost";
constexpr std::string_view Held = "device-held";
/// Longer than a try waits for its hash and hashes, so that a try that ended without a word leaves the token to the
/// next one soon after.
constexpr int64_t HeldSeconds = 30;
constexpr size_t NonceBytes = 18;
/// A token is a nonce, its end and a signature, each short: a longer text is no token.
constexpr size_t MaxTokenBytes = 160;

/// What the signature covers: the address and its owner are not in the token, but it is good for them alone.
std::string Signature(const Call& call, const Identity& address, std::string_view userId, std::string_view nonce,
                      std::string_view expires) {
    return Crypto::Sign(fmt::format("device|{}|{}|{}|{}", Identities::DigestOf(call, address), userId, nonce, expires),
                        call.Config.TokenSecret);
}

std::string_view NonceOf(std::string_view token) {
    return token.substr(0, token.find('.'));
}

bool Proves(Call& call, const Identity& address, std::string_view userId, std::string_view token) {
    if (token.empty() || token.size() > MaxTokenBytes) {
        return false;
    }
    const auto firstDot = token.find('.');
    const auto lastDot = token.rfind('.');
    if (firstDot == std::string_view::npos || firstDot == lastDot) {
        return false;
    }
    const auto nonce = token.substr(0, firstDot);
    const auto expires = token.substr(firstDot + 1, lastDot - firstDot - 1);
    int64_t end = 0;
    if (std::from_chars(expires.data(), expires.data() + expires.size(), end).ptr != expires.data() + expires.size() ||
        end <= call.Now) {
        return false;
    }
    return Crypto::SecretsEqual(token.substr(lastDot + 1), Signature(call, address, userId, nonce, expires)) &&
           !Attempts::IsRemembered(call, Lost, nonce);
}

} // namespace

std::string Issue(Call& call, const Identity& address, std::string_view userId) {
    const auto nonce = Crypto::RandomText(NonceBytes);
    const auto expires = std::to_string(call.Now + Guesses::KnownSeconds);
    return fmt::format("{}.{}.{}", nonce, expires, Signature(call, address, userId, nonce, expires));
}

bool Take(Call& call, const Identity& address, std::string_view userId, std::string_view token) {
    return Proves(call, address, userId, token) && Attempts::Claim(call, Held, NonceOf(token), HeldSeconds);
}

void Give(Call& call, std::string_view token) {
    Attempts::Forget(call, Held, NonceOf(token));
}

void Lose(Call& call, std::string_view token) {
    Attempts::Remember(call, Lost, NonceOf(token), Guesses::KnownSeconds);
}

} // namespace Corvel::Server::KnownDevices
