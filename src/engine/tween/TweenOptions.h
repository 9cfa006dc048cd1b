#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Corvel {

class Object;

enum class LoopMode {
    Restart,
    /// There and back; each way is one loop.
    Yoyo,
    /// Each loop goes on from where the last one ended. A sequence restarts instead.
    Incremental,
};

enum class TweenPhase { Update, LateUpdate, FixedStep };

/// What a tween does about the node that it is linked to. It always dies with it.
enum class TweenLink { KillOnDestroy, KillOnDisable, PauseWhileDisabled };

enum class RotateMode {
    /// Each angle takes the short way round.
    Shortest,
    /// The angles are taken as they stand, and may be more than a turn apart.
    Exact,
};

struct ShakeOptions {
    /// Jolts a second.
    int vibrato = 10;
    /// How many degrees a jolt may stray from going straight back.
    float randomness = 90.f;
    bool fadeOut = true;
    /// Jolts stray to one side only, which looks more like swinging than rattling.
    bool harmonic = false;
};

/// What tweens are found by: an object, or a name.
class TweenKey {
public:
    TweenKey() = default;
    TweenKey(const Object& object) : _object(&object) {}
    TweenKey(std::string name) : _name(std::move(name)) {}
    TweenKey(std::string_view name) : _name(name) {}
    TweenKey(const char* name) : _name(name) {}

    bool IsEmpty() const { return !_object && _name.empty(); }
    bool operator==(const TweenKey&) const = default;
    /// Equal keys have equal hashes.
    std::size_t Hash() const {
        if (!_object) {
            return std::hash<std::string>{}(_name);
        }
        // Objects lie at least sixteen bytes apart, so the low bits say nothing.
        constexpr std::uint64_t Spread = 0x9e3779b97f4a7c15u;
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(_object) >> 4) * Spread >> 32);
    }

private:
    /// Only ever compared, so that an object can still kill its tweens while it is being destroyed.
    const void* _object = nullptr;
    std::string _name;
};

} // namespace Corvel
