#pragma once

#include "core/logging/VandorLogger.h"
#include "engine/data/FormatText.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {

/// The first entry whose `field` is `key`. When there is none it logs `message` and the key, and answers null.
template <class Entry, class Field, class Key>
const Entry* FindLogged(const std::vector<Entry>& entries, Field Entry::* field, const Key& key,
                        std::string_view message) {
    const auto found = std::ranges::find(entries, key, field);
    if (found != entries.end()) {
        return &*found;
    }
    VandorLogger::LogError(std::string(message) + FormatText("{0}", key));
    return nullptr;
}

} // namespace Corvel
