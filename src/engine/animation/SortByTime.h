#pragma once

#include <algorithm>
#include <vector>

namespace Corvel {

/// Keys of the same time keep their order, which is how a jump is written. They come sorted or nearly so, which makes
/// an insertion sort the quickest.
template <class Key>
void SortByTime(std::vector<Key>& keys) {
    for (auto key = keys.begin(); key != keys.end(); ++key) {
        std::rotate(std::ranges::upper_bound(keys.begin(), key, key->time, {}, &Key::time), key, key + 1);
    }
}

} // namespace Corvel
