#pragma once

#include "engine/math/Random.h"

#include <vector>

namespace Corvel::Random {

/// Any one of the items, each as likely as the next; the default value, and no draw, when there are none.
template <class T>
T PickOrDefault(const std::vector<T>& items) {
    return items.empty() ? T{} : items[Range(0, static_cast<int>(items.size()))];
}

} // namespace Corvel::Random
