#include "backend/client/transport/CallMetadata.h"

#include <algorithm>
#include <string>

namespace Corvel::Backend {

void CallMetadata::Replace(const std::string& key, std::string value) {
    const auto place = std::ranges::find(_entries, key, &Entry::first) - _entries.begin();
    std::erase_if(_entries, [&](const Entry& entry) { return entry.first == key; });
    _entries.emplace(_entries.begin() + place, key, std::move(value));
}

bool CallMetadata::HasOnlyBearer(const std::string& token) const {
    const auto isCredential = [](const Entry& entry) { return entry.first == Authorization; };
    return !token.empty() && std::ranges::count_if(_entries, isCredential) == 1 &&
           std::ranges::find_if(_entries, isCredential)->second == Bearer(token);
}

} // namespace Corvel::Backend
