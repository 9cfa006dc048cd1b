#pragma once

#include "engine/math/Random.h"

#include <concepts>
#include <optional>
#include <vector>

namespace Corvel {

template <class T>
concept IWeightedEntry = requires(const T& entry) {
    { entry.Weight } -> std::convertible_to<int>;
};

/// Picks among entries by their integer `Weight`.
class WeightedEntryUtils {
public:
    /// The index of an entry, with a chance in proportion to its weight; nothing unless the weights sum above 0.
    template <IWeightedEntry T>
    static std::optional<int> TryGetRandomWeightedEntry(const std::vector<T>& entries) {
        int total = 0;
        for (const T& entry : entries) {
            total += entry.Weight;
        }
        if (total <= 0) {
            return std::nullopt;
        }
        int index = 0;
        for (int left = Random::Range(0, total); left >= entries[index].Weight; ++index) {
            left -= entries[index].Weight;
        }
        return index;
    }
};

} // namespace Corvel
