/*
 * Keeps colour and opacity as two key lists, sorted when they are set, and blends linearly within
 * each to answer Evaluate.
 */
#include "engine/animation/Gradient.h"

#include "engine/animation/SortByTime.h"

#include <algorithm>
#include <utility>

namespace Corvel {
namespace {

template <class Key, class Value>
Value Blend(const std::vector<Key>& keys, Value Key::* value, float time, Value fallback) {
    if (keys.empty()) {
        return fallback;
    }
    // The first key later than `time`, so of two keys at the same time the second counts from that
    // moment on. It also keeps the divisor below above zero. Times outside the keys take the
    // nearest end. Between 2 at 0 and 6 at 1, a time of 0.25 gives 2 + 4 * 0.25 = 3.
    const auto next = std::ranges::upper_bound(keys, time, {}, &Key::time);
    if (next == keys.begin() || next == keys.end()) {
        return (next == keys.begin() ? keys.front() : keys.back()).*value;
    }
    const Key& from = *(next - 1);
    const Key& to = *next;
    return from.*value + (to.*value - from.*value) * ((time - from.time) / (to.time - from.time));
}

} // namespace

Gradient::Gradient(std::initializer_list<GradientColorKey> keys) {
    SetColorKeys(keys);
    _alphaKeys.reserve(keys.size());
    // Reads the sorted member, not `keys`, so the alpha keys come out in order too.
    for (const GradientColorKey& key : _colorKeys) {
        _alphaKeys.push_back({key.time, key.color.a});
    }
}

Gradient Gradient::Between(const Color& start, const Color& end) {
    return {{0.f, start}, {1.f, end}};
}

Gradient Gradient::Fade(std::vector<GradientAlphaKey> keys) {
    Gradient gradient;
    gradient.SetAlphaKeys(std::move(keys));
    return gradient;
}

Color Gradient::Evaluate(float time) const {
    Color color = Blend(_colorKeys, &GradientColorKey::color, time, Colors::White);
    color.a = Blend(_alphaKeys, &GradientAlphaKey::alpha, time, 1.f);
    return color;
}

void Gradient::SetColorKeys(std::vector<GradientColorKey> keys) {
    _colorKeys = std::move(keys);
    SortByTime(_colorKeys);
}

void Gradient::SetAlphaKeys(std::vector<GradientAlphaKey> keys) {
    _alphaKeys = std::move(keys);
    SortByTime(_alphaKeys);
}

} // namespace Corvel
