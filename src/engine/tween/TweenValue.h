#pragma once

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <concepts>
#include <functional>
#include <utility>

namespace Corvel {

template <class T>
concept Tweenable = std::same_as<T, float> || std::same_as<T, Vector2> || std::same_as<T, Vector3> ||
                    std::same_as<T, Vector4> || std::same_as<T, Color>;

/// Any value that can be animated, as four floats, so that one piece of code serves them all. A number fills all four.
struct TweenValue {
    enum Channel { X, Y, Z, Alpha };

    TweenValue(float value) : channels(value) {}
    TweenValue(Vector2 value) : channels(value, 0.f, 0.f) {}
    TweenValue(Vector3 value) : channels(value, 0.f) {}
    TweenValue(Vector4 value) : channels(value) {}
    TweenValue(Color value) : channels(value.r, value.g, value.b, value.a) {}
    TweenValue(Quaternion value) : channels(value.x, value.y, value.z, value.w) {}

    template <class T>
    T As() const {
        if constexpr (std::same_as<T, float>) {
            return channels.x;
        } else if constexpr (std::same_as<T, Color>) {
            return Color{channels.x, channels.y, channels.z, channels.w};
        } else if constexpr (std::same_as<T, Quaternion>) {
            return Quaternion(channels.w, channels.x, channels.y, channels.z);
        } else {
            return T(channels);
        }
    }

    Vector4 channels;
};

/// How a tween gets from its start value to its end value.
enum class TweenBlend { Straight, ShortestAngles, Spherical };

/// The way to one animated value.
struct TweenProperty {
    template <class T, class Get, class Set>
    static TweenProperty Of(Get get, Set set) {
        return {[get = std::move(get)]() -> TweenValue { return get(); },
                [set = std::move(set)](TweenValue value) mutable { set(value.As<T>()); }};
    }

    /// A getter and a setter of `subject`, which the tween must not outlive.
    template <class Subject, class Get, class Set>
    static TweenProperty Member(Subject& subject, Get get, Set set) {
        using T = std::remove_cvref_t<std::invoke_result_t<Get, Subject&>>;
        return Of<T>([&subject, get] { return std::invoke(get, subject); },
                     [&subject, set](T value) { std::invoke(set, subject, value); });
    }

    /// One channel of this value. The others stay free for other tweens and code.
    TweenProperty Channel(int channel) const;

    std::function<TweenValue()> read;
    std::function<void(TweenValue)> write;
};

} // namespace Corvel
