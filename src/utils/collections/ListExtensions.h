#pragma once

#include "engine/math/Random.h"
#include "engine/runtime/UntilShutdown.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Corvel {

/// Chunking, shuffling, and a random pick that does not repeat itself.
class ListExtensions {
public:
    /// Consecutive pieces of `chunkSize` items; the last may be shorter.
    template <class T>
    static std::vector<std::vector<T>> ChunkBy(const std::vector<T>& source, int chunkSize) {
        if (chunkSize <= 0) {
            throw std::invalid_argument("Chunk size must be greater than 0.");
        }
        std::vector<std::vector<T>> chunks;
        for (auto first = source.begin(); first != source.end();) {
            const auto last = first + std::min<std::ptrdiff_t>(chunkSize, source.end() - first);
            chunks.emplace_back(first, last);
            first = last;
        }
        return chunks;
    }

    /// Differs, where the list allows, from the last pick out of any list of this type, and at first from `T{}`.
    template <class T>
    static T GetRandomItem(const std::vector<T>& items) {
        if (items.empty()) {
            throw std::invalid_argument("Items list cannot be null or empty");
        }
        if (items.size() == 1) {
            return items.front();
        }
        T& lastSelected = Engine::UntilShutdown<LastPick<T>>().Item;
        const bool canDiffer = std::ranges::any_of(items, [&](const T& item) { return item != lastSelected; });
        const T* picked = nullptr;
        do {
            picked = &items[DrawIndex(items.size())];
        } while (canDiffer && *picked == lastSelected);
        return lastSelected = *picked;
    }

    template <class T>
    static void Shuffle(std::vector<T>& list) {
        for (int count = static_cast<int>(list.size()); count > 1; --count) {
            std::iter_swap(list.begin() + Random::Range(0, count), list.begin() + count - 1);
        }
    }

    /// Sorts the items by a random key drawn for each in the list's order; ties keep their order.
    template <class T>
    static void OrderByRandomKey(std::vector<T>& list) {
        std::vector<std::pair<float, T>> keyed;
        keyed.reserve(list.size());
        for (T& item : list) {
            keyed.emplace_back(Random::Value(), std::move(item));
        }
        std::ranges::stable_sort(keyed, {}, &std::pair<float, T>::first);
        for (std::size_t i = 0; i < keyed.size(); ++i) {
            list[i] = std::move(keyed[i].second);
        }
    }

private:
    template <class T>
    struct LastPick {
        T Item = T();
    };

    /// From a generator of its own, so that these picks do not shift the game's other draws.
    static std::size_t DrawIndex(std::size_t count);
};

} // namespace Corvel
