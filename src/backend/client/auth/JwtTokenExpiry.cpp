/*
 * Reads the payload of a three-part token and judges its expiry by the caller's clock, giving
 * nullopt where the text cannot be parsed.
 */
#include "backend/client/auth/JwtTokenExpiry.h"

#include "engine/data/Json.h"
#include "engine/data/Strings.h"
#include "engine/data/codec/Encoding.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel::Backend {

std::optional<JwtClaims> JwtTokenExpiry::TryGetClaims(std::string_view token) {
    const std::vector<std::string> sections = Strings::Split(token, ".");
    const auto text = sections.size() == 3 ? Encoding::TryFromBase64(sections[1]) : std::nullopt;
    const auto payload = text ? Json::TryParse(*text) : std::nullopt;
    if (!payload || !payload->IsObject()) {
        return std::nullopt;
    }

    JwtClaims claims;
    // An expiry that is missing or no integer stays unset, and the other claims are still read.
    if (const Json& expiry = (*payload)["exp"]; expiry.IsInteger()) {
        claims.ExpirationUnixTimeSeconds = expiry.AsInt64();
    }
    if (const Json& user = (*payload)["uid"]; user.IsString() && !Strings::IsBlank(user.AsString())) {
        claims.UserId = user.AsString();
    }
    return claims;
}

bool JwtTokenExpiry::IsExpired(const JwtClaims& claims, DateTime utcNow, TimeSpan clockSkew) {
    if (clockSkew < TimeSpan::Zero()) {
        throw std::out_of_range("Clock skew cannot be negative.");
    }
    // The skew is rounded up to whole seconds, and a missing expiry takes the limit itself, so it
    // counts as expired. At time 1000 with a skew of 300 the limit is 1300: an expiry of 1300 has
    // expired, 1301 has not.
    const std::int64_t limit = utcNow.ToUnixSeconds() + static_cast<std::int64_t>(std::ceil(clockSkew.TotalSeconds()));
    return claims.ExpirationUnixTimeSeconds.value_or(limit) <= limit;
}

} // namespace Corvel::Backend
