/*
 * Clamps remote numbers in place through one template, which logs a warning for each value it has
 * to change.
 */
#include "features/RemoteBounds.h"

#include "engine/runtime/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Corvel {

namespace {

template <class T>
void Replace(std::string_view record, std::string_view field, T& value, T least, T most) {
    // NaN is tested first, since `clamp` works by comparisons, which are false for NaN, and would
    // hand it back unchanged. With 0 to 10, 12 becomes 10 and 7 stays; `least` must not exceed
    // `most`.
    const T bounded = std::isnan(static_cast<double>(value)) ? least : std::clamp(value, least, most);
    if (bounded == value) {
        return;
    }
    // Logged before the assignment, while `value` still holds what was received.
    Log::Warning(
        fmt::format("{}.{} of {} is outside {} to {}: {} is used", record, field, value, least, most, bounded));
    value = bounded;
}

} // namespace

void RemoteBounds::Bound(std::string_view record, std::string_view field, int& value, int least, int most) {
    Replace(record, field, value, least, most);
}

void RemoteBounds::Bound(std::string_view record, std::string_view field, float& value, float least, float most) {
    Replace(record, field, value, least, most);
}

void RemoteBounds::Bound(std::string_view record, std::string_view field, FixedArray<float>& values, float least,
                         float most) {
    for (float& value : values) {
        Replace(record, field, value, least, most);
    }
}

} // namespace Corvel
