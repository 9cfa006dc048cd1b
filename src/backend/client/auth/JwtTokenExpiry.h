#pragma once

#include "engine/data/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Corvel::Backend {

struct JwtClaims {
    std::optional<std::int64_t> ExpirationUnixTimeSeconds;
    /// Empty when the token names nobody.
    std::string UserId;
};

/// Reads a token's claims without checking its signature, which only the server can.
class JwtTokenExpiry {
public:
    static std::optional<JwtClaims> TryGetClaims(std::string_view token);
    /// Whether it ends within the skew from now, or has no end to go by.
    static bool IsExpired(const JwtClaims& claims, DateTime utcNow, TimeSpan clockSkew);
};

} // namespace Corvel::Backend
