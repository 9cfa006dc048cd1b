#pragma once

#include "engine/animation/AnimationTrack.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Corvel {

class AnimatorMachine;
struct AnimatorLayer;

/// Ties an animator's tracks to the nodes below it, blends its layers, and writes the result. A channel is written only
/// when its state is entered or its value changes, so tweens and code may use whatever is at rest.
class AnimatorPose {
public:
    /// Bound to nothing: it shows nothing until one that is bound replaces it.
    AnimatorPose() = default;
    /// Takes the present values below `root` as the pose at rest.
    AnimatorPose(Node& root, const AnimatorMachine& machine);

    bool IsBound() const { return _isBound; }
    /// The last `Show` left every node at rest, and nothing has been followed since.
    bool ShowsRest() const { return _atRest; }

    void Show(const AnimatorMachine& machine);
    void ShowRest();
    /// Keeps up with the machine without writing: only the layers that may blend into a state work their departures
    /// out, since a blend starts from them. The next `Show` writes the whole pose of then.
    void Follow(const AnimatorMachine& machine);
    /// Works out every layer's departures, for a blend that is about to start from them.
    void CatchUp(const AnimatorMachine& machine);

private:
    /// One property of one node, as every `Show` reads it and most writes need it: a cache line each. What clips do to
    /// it is kept as a departure from rest, which blends and adds linearly.
    struct alignas(64) Slot {
        Vector4 rest{};
        Vector4 shown{};
        /// A bit for each channel that is written next time even if it has not changed.
        unsigned forced = 0;
        bool isFactor = false;
        /// Set when it is one of `node`'s own local values, which are read and written on the node directly.
        NodeValue nodeValue = NodeValue::None;
        Node* node = nullptr;
        Handle<Object> subject;
    };
    /// What else a slot needs, apart: what it was made for, and what some properties need to be written.
    struct Target {
        const AnimationTrack* track = nullptr;
        /// The Euler angles last written, which a rotation read back may not give.
        Vector3 angles{};
        /// For a value that is not the node's own.
        std::unique_ptr<TweenProperty> property;
    };
    /// The keys of one curve of a state's clip, where it goes, and the key value that leaves it at rest. The keys are
    /// read where the controller keeps them, without the curve in between.
    struct Channel {
        const Keyframe* keys = nullptr;
        std::uint32_t keyCount = 0;
        std::uint16_t slot = 0;
        std::uint8_t index = 0;
        float neutral = 0.f;
    };

    /// Where one layer's departures stand. They are kept by slot in `_departures`: now, and when its state was entered.
    struct LayerPose {
        int entries = 0;
        /// What they were last worked out from, since the same state, blend and moment of the clip give the same
        /// departures again: a layer at rest, or one that follows a parameter that has not moved.
        bool isSampled = false;
        int sampledState = -1;
        float sampledBlend = 0.f;
        float sampledTime = 0.f;
        /// Those of `sampledState`.
        std::span<const Channel> channels;
    };

    static constexpr std::uint64_t NeverFollowed = ~std::uint64_t{0};

    std::size_t SlotFor(Node& root, const AnimationTrack& track);
    /// A channel for each of the track's curves that has keys.
    void AddChannels(std::size_t slot, const AnimationTrack& track);
    /// Every layer is in a state without tracks, blended in, and every node is shown at rest.
    bool IsAtRest(const AnimatorMachine& machine) const;
    void Sample(const AnimatorMachine& machine, std::size_t index);
    std::span<Vector4> Now(std::size_t layer);
    std::span<Vector4> Before(std::size_t layer);
    std::span<const Channel> ChannelsOf(int state) const;
    void Write(std::size_t slot, Vector4 departure);
    static Vector4 Read(const Slot& slot, const Target& target);
    static void Write(const Slot& slot, Target& target, Vector4 value);

    // What an update of a pose at rest reads comes first.
    bool _isBound = false;
    /// Set by `Follow`: some layers' departures are out of date, and nothing has been written.
    bool _behind = false;
    /// Set by a `Show` that left everything at rest, which the next one, unless a state has been entered since, would
    /// only repeat.
    bool _atRest = false;
    /// The machine's count of entries at that `Show`.
    std::uint64_t _restEntries = 0;
    /// The machine's count of entries at a `Follow` that left every layer that blends in a state without keys, fully
    /// blended in: until a state is entered their departures stay nothing, so the next ones have nothing to work out.
    std::uint64_t _stillFollowedAt = NeverFollowed;
    std::vector<Slot> _slots;
    /// By slot.
    std::vector<Target> _targets;
    /// The curves that each state's tracks have, in the order of its tracks and their channels: a state's from
    /// `_channelStart[state]` to `_channelStart[state + 1]`. All in one place, as are the departures, since a pose that
    /// shows reads most of them in every update, and the tracks' empty channels are never read.
    std::vector<Channel> _channels;
    std::vector<std::uint32_t> _channelStart;
    std::vector<LayerPose> _layers;
    /// Every layer's departures now, by slot, and after them every layer's departures when its state was entered.
    std::vector<Vector4> _departures;
    /// The layers with a state that blends in, whose departures are needed even while they are not shown.
    std::vector<std::size_t> _blendingLayers;
};

} // namespace Corvel
