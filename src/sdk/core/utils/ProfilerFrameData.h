#pragma once

#include "sdk/core/utils/Extensions.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <ranges>
#include <string>
#include <string_view>

namespace Corvel::Sdk {

/// A text of at most 128 bytes that needs no allocation, for a profiler's samples.
class BlittableString128 {
public:
    BlittableString128(std::string_view text = {}) {
        std::ranges::copy(Extensions::TruncateToBytes(text, _bytes.size()), _bytes.begin());
    }

    std::string ToString() const { return {_bytes.begin(), std::ranges::find(_bytes, '\0')}; }
    auto operator<=>(const BlittableString128&) const = default;

private:
    std::array<char, 128> _bytes{};
};

/// A profiler's samples by key, with a count of changes by which a reader can tell whether its copy is stale.
template <class Key, class Value>
class ProfilerFrameData {
public:
    /// False when it replaced a value.
    bool Add(const Key& key, Value value) {
        ++_version;
        return _data.insert_or_assign(key, std::move(value)).second;
    }

    bool Remove(const Key& key) {
        const bool wasPresent = _data.erase(key) > 0;
        _version += wasPresent;
        return wasPresent;
    }

    const Value* TryGetValue(const Key& key) const { return _data.contains(key) ? &_data.at(key) : nullptr; }
    auto Values() const { return std::views::values(_data); }
    std::uint32_t Version() const { return _version; }

private:
    std::map<Key, Value> _data;
    std::uint32_t _version = 0;
};

} // namespace Corvel::Sdk
