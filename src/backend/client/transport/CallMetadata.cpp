/*
 * Replaces headers in place and checks which credentials a call shows, both matching keys without
 * regard to case.
 */
#include "backend/client/transport/CallMetadata.h"

#include "engine/data/Strings.h"

#include <algorithm>
#include <string>

namespace Corvel::Backend {

void CallMetadata::Replace(const std::string& key, std::string value) {
    const auto isKey = [&](const Entry& entry) { return Strings::EqualsIgnoreCase(entry.first, key); };
    // Taken before the erasing: nothing ahead of the first match is removed, so the index stays
    // valid. From a, k, b, k it is 1, and the result is a, k, b; without a match it is the end.
    const auto place = std::ranges::find_if(_entries, isKey) - _entries.begin();
    std::erase_if(_entries, isKey);
    _entries.emplace(_entries.begin() + place, Strings::ToLower(key), std::move(value));
}

bool CallMetadata::HasOnlyBearer(const std::string& token) const {
    const auto isCredential = [](const Entry& entry) { return Strings::EqualsIgnoreCase(entry.first, Authorization); };
    if (token.empty() || std::ranges::count_if(_entries, isCredential) != 1) {
        return false;
    }
    const std::string_view value = std::ranges::find_if(_entries, isCredential)->second;
    constexpr std::string_view Scheme = "Bearer ";
    // The scheme may be in any case, the token must match exactly. Testing the prefix first also
    // keeps substr from throwing on a shorter value.
    return Strings::StartsWithIgnoreCase(value, Scheme) && value.substr(Scheme.size()) == token;
}

} // namespace Corvel::Backend
