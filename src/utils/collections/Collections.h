#pragma once

#include "engine/math/Random.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <queue>
#include <ranges>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Corvel {

/// Lookups and random picks over lists. Chance comes from the game's generator.
class Collections {
public:
    template <class List>
    using ItemOf = std::ranges::range_value_t<List>;

    /// The first match, or a default item.
    template <class List, class Predicate>
    static ItemOf<List> Find(const List& list, Predicate predicate) {
        const auto found = std::ranges::find_if(list, predicate);
        return found == std::end(list) ? ItemOf<List>{} : *found;
    }

    /// The position of the first item that satisfies a predicate or equals a value; -1 when there is none.
    template <class List, class Wanted>
    static int IndexOf(const List& list, const Wanted& wanted) {
        const auto found = std::ranges::find_if(list, [&](const auto& item) -> bool {
            if constexpr (requires { wanted(item); }) {
                return wanted(item);
            } else {
                return item == wanted;
            }
        });
        return found == std::end(list) ? -1 : static_cast<int>(std::distance(std::begin(list), found));
    }

    /// The item at the nearest valid index, or `defaultValue` from an empty list.
    template <class List>
    static ItemOf<List> GetClamped(const List& list, int index, ItemOf<List> defaultValue = {}) {
        return std::empty(list) ? defaultValue : std::begin(list)[std::clamp(index, 0, Count(list) - 1)];
    }

    /// An empty list throws `std::out_of_range`.
    template <class List>
    static ItemOf<List> GetRandom(const List& list) {
        if (std::empty(list)) {
            throw std::out_of_range("Cannot pick from an empty list");
        }
        return std::begin(list)[Random::Range(0, Count(list))];
    }

    /// A copy in random order.
    template <class List>
    static std::vector<ItemOf<List>> GetRandoms(const List& list) {
        std::multimap<float, ItemOf<List>> keyed;
        for (const auto& item : list) {
            keyed.emplace(Random::Value(), item);
        }
        std::vector<ItemOf<List>> items;
        for (auto& [key, item] : keyed) {
            items.push_back(std::move(item));
        }
        return items;
    }

    template <class List>
    static std::queue<ItemOf<List>> ToQueue(const List& list) {
        return std::queue(std::deque<ItemOf<List>>(std::begin(list), std::end(list)));
    }

private:
    template <class List>
    static int Count(const List& list) {
        return static_cast<int>(std::size(list));
    }
};

} // namespace Corvel
