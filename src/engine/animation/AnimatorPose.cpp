/*
 * Turns the states of an AnimatorMachine into values on nodes. The constructor resolves tracks to
 * slots, one for each pair of path and property, and flattens their curves into channels grouped
 * by state. Sample works out a layer's departures from rest, Show adds up the layers, and Write
 * puts the sum on the node. Follow and CatchUp sample without writing, so that the next blend
 * starts from the right pose. States and layers serve as indices, so the machine must play the
 * controller that the pose was built from.
 */
#include "engine/animation/AnimatorPose.h"

#include "engine/animation/AnimatorMachine.h"
#include "engine/runtime/Log.h"

#include <algorithm>
#include <utility>

namespace Corvel {
namespace {

/// The key value that leaves a channel at rest.
float Neutral(TrackMode mode, float rest) {
    // Sample subtracts this from the key's value. A Factor key of 1.5 departs by 0.5, which Write
    // turns, for a rest of 2, into 2 + 2 * 0.5 = 3.
    return mode == TrackMode::Offset ? 0.f : mode == TrackMode::Factor ? 1.f : rest;
}

} // namespace

AnimatorPose::AnimatorPose(Node& root, const AnimatorMachine& machine) : _isBound(true) {
    for (const AnimatorState& state : machine.Controller()->states) {
        _channelStart.push_back(static_cast<std::uint32_t>(_channels.size()));
        for (const AnimationTrack& track : state.clip.tracks) {
            AddChannels(SlotFor(root, track), track);
        }
    }
    // One entry more than there are states, so that ChannelsOf finds the end of the last one too.
    _channelStart.push_back(static_cast<std::uint32_t>(_channels.size()));
    _layers.resize(machine.Layers().size());
    // Needs the final count of slots. With 2 layers and 3 slots it holds 12 vectors, 0 to 5 for
    // now and 6 to 11 for the moment of entry, so Before(1) starts at 9.
    _departures.assign(2 * _layers.size() * _slots.size(), Vector4(0.f));
    for (const AnimatorState& state : machine.Controller()->states) {
        const auto layer = static_cast<std::size_t>(state.layer);
        if (state.blend > 0.f && std::ranges::find(_blendingLayers, layer) == _blendingLayers.end()) {
            _blendingLayers.push_back(layer);
        }
    }
    std::ranges::sort(_blendingLayers);
}

void AnimatorPose::AddChannels(std::size_t slot, const AnimationTrack& track) {
    for (std::uint32_t index = 0; index < AnimationTrack::ChannelCount; ++index) {
        if (const AnimationCurve& curve = track.channels[index]; !curve.IsEmpty()) {
            const auto keys = curve.Keys();
            // The pointer leads into the controller's own curve, whose keys must stay in place
            // while the pose is used. The rest value has been read by now, in SlotFor.
            _channels.push_back({keys.data(), static_cast<std::uint32_t>(keys.size()), static_cast<std::uint16_t>(slot),
                                 static_cast<std::uint8_t>(index), Neutral(track.mode, _slots[slot].rest[index])});
        }
    }
}

void AnimatorPose::Show(const AnimatorMachine& machine) {
    _behind = false;
    // Follow, CatchUp and ShowRest clear the flag, so the first Show after them goes through the
    // whole pose.
    if (_atRest && machine.Entries() == _restEntries) {
        return;
    }
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        if (machine.Layers()[i].state >= 0) {
            Sample(machine, i);
        }
    }
    for (std::size_t slot = 0; slot < _slots.size(); ++slot) {
        Vector4 departure(0.f);
        for (std::size_t layer = 0; layer < _layers.size(); ++layer) {
            departure += _departures[layer * _slots.size() + slot];
        }
        Write(slot, departure);
    }
    // Comes after the writes, since it tests `forced` and `shown`, which they bring up to date.
    _atRest = IsAtRest(machine);
    _restEntries = machine.Entries();
}

bool AnimatorPose::IsAtRest(const AnimatorMachine& machine) const {
    const auto still = [&states = machine.Controller()->states](const AnimatorLayer& layer) {
        return layer.state < 0 || (states[layer.state].clip.tracks.empty() && layer.blend >= 1.f);
    };
    const auto shownAtRest = [](const Slot& slot) { return slot.forced == 0 && slot.shown == Vector4(0.f); };
    return std::ranges::all_of(machine.Layers(), still) && std::ranges::all_of(_slots, shownAtRest);
}

void AnimatorPose::Follow(const AnimatorMachine& machine) {
    _behind = true;
    _atRest = false;
    // Most animators that nobody sees go on in states that show nothing of their own, which leaves their layers'
    // departures as they were; only a state entered can change that.
    if (machine.Entries() == _stillFollowedAt) {
        return;
    }
    // A layer that enters its states at once holds nothing of its last pose, so it can be left until it shows.
    bool still = true;
    for (const std::size_t i : _blendingLayers) {
        if (const AnimatorLayer& layer = machine.Layers()[i]; layer.state >= 0) {
            Sample(machine, i);
            still = still && layer.blend >= 1.f && ChannelsOf(layer.state).empty();
        }
    }
    // A layer that is still blending, or whose state has channels, can change without a new entry,
    // so the shortcut above stays off.
    _stillFollowedAt = still ? machine.Entries() : NeverFollowed;
}

// `_behind` stays set, as nothing has been written. Calling this again costs little, because
// Sample skips a layer whose inputs are the same.
void AnimatorPose::CatchUp(const AnimatorMachine& machine) {
    if (!_behind) {
        return;
    }
    _atRest = false;
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        if (machine.Layers()[i].state >= 0) {
            Sample(machine, i);
        }
    }
}

void AnimatorPose::ShowRest() {
    _behind = false;
    _atRest = false;
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        std::ranges::fill(Now(i), Vector4(0.f));
        // Otherwise Sample could find the same state, blend and time again and leave the zeros in
        // place.
        _layers[i].isSampled = false;
    }
    for (std::size_t slot = 0; slot < _slots.size(); ++slot) {
        Write(slot, Vector4(0.f));
    }
}

std::size_t AnimatorPose::SlotFor(Node& root, const AnimationTrack& track) {
    const auto known = std::ranges::find_if(_targets, [&track](const Target& target) {
        return target.track->path == track.path && target.track->propertyName == track.propertyName;
    });
    if (known != _targets.end()) {
        return static_cast<std::size_t>(known - _targets.begin());
    }
    // Added even if the binding fails below, so that the track's channels have a valid index;
    // Write passes over a slot without a subject. The first track to name the property decides
    // whether its departures multiply.
    Slot& slot = _slots.emplace_back(Slot{.isFactor = track.mode == TrackMode::Factor});
    Target& target = _targets.emplace_back(Target{.track = &track});
    std::optional<BoundProperty> bound;
    if (const Handle<Node> node = track.path.empty() ? Handle<Node>(&root) : root.Find(track.path)) {
        bound = track.bind(*node);
        if (bound && bound->nodeValue != NodeValue::None) {
            slot.node = node.Get();
            slot.nodeValue = bound->nodeValue;
            // Set before the Read below, which returns these angles instead of asking the node.
            target.angles = slot.node->LocalEulerAngles();
        }
    }
    if (bound) {
        slot.subject = bound->subject;
        if (slot.nodeValue == NodeValue::None) {
            target.property = std::make_unique<TweenProperty>(std::move(bound->property));
        }
        slot.rest = Read(slot, target);
    } else {
        Log::Error("The animator of " + root.Path() + " finds no " + track.propertyName + " at '" + track.path + "'.");
    }
    return _slots.size() - 1;
}

std::span<Vector4> AnimatorPose::Now(std::size_t layer) {
    return std::span(_departures).subspan(layer * _slots.size(), _slots.size());
}

std::span<Vector4> AnimatorPose::Before(std::size_t layer) {
    return Now(_layers.size() + layer);
}

std::span<const AnimatorPose::Channel> AnimatorPose::ChannelsOf(int state) const {
    return std::span(_channels).subspan(_channelStart[state], _channelStart[state + 1] - _channelStart[state]);
}

void AnimatorPose::Sample(const AnimatorMachine& machine, std::size_t index) {
    const AnimatorLayer& layer = machine.Layers()[index];
    LayerPose& pose = _layers[index];
    const float time = machine.ClipTime(layer);
    const float weight = layer.blend;
    // Compares entries and not only states, since a state that is entered again while it plays
    // starts a new blend too.
    const bool entered = std::exchange(pose.entries, layer.entries) != layer.entries;
    if (!entered && pose.isSampled && pose.sampledState == layer.state && pose.sampledBlend == weight &&
        pose.sampledTime == time) {
        return;
    }
    if (!pose.isSampled || pose.sampledState != layer.state) {
        pose.channels = ChannelsOf(layer.state);
    }
    pose.isSampled = true;
    pose.sampledState = layer.state;
    pose.sampledBlend = weight;
    pose.sampledTime = time;
    const std::span<Vector4> now = Now(index);
    if (weight >= 1.f) {
        // Nothing is left of the state before, so its departures are neither kept nor read. A blend only lessens as a
        // state is entered, which keeps them again.
        std::ranges::fill(now, Vector4(0.f));
    } else {
        const std::span<Vector4> before = Before(index);
        if (entered) {
            // Has to happen before `now` is overwritten. If a blend is cut short, `now` holds the
            // mixture, so the next one starts there without a jump. A departure of 4 at entry and
            // one of 8 in the new state give 4 * 0.75 + 8 * 0.25 = 5 at a blend of 0.25.
            std::ranges::copy(now, before.begin());
        }
        std::ranges::transform(before, now.begin(), [weight](Vector4 before) { return before * (1.f - weight); });
    }

    for (const Channel& channel : pose.channels) {
        const float value = AnimationCurve::Evaluate({channel.keys, channel.keyCount}, time);
        now[channel.slot][channel.index] += weight * (value - channel.neutral);
        if (entered) {
            // Has the channel written even if its departure equals the one shown, as other code
            // may have moved the value meanwhile. The bit outlasts Follow and waits for the next
            // Write.
            _slots[channel.slot].forced |= 1u << channel.index;
        }
    }
}

void AnimatorPose::Write(std::size_t index, Vector4 departure) {
    Slot& slot = _slots[index];
    if (slot.forced == 0 && departure == slot.shown) {
        return;
    }
    if (!slot.subject) {
        return;
    }
    Target& target = _targets[index];
    const Vector4 posed = slot.rest + (slot.isFactor ? slot.rest * departure : departure);
    // The present value fills the channels that are not written. With a rest of (1, 2, 3) and a
    // departure that goes from zero to (0, 5, 0), y becomes 7 while x and z stay as read. A
    // departure that falls back to 0 differs from `shown`, which restores the rest.
    Vector4 value = Read(slot, target);
    for (int channel = 0; channel < AnimationTrack::ChannelCount; ++channel) {
        if ((slot.forced >> channel & 1u) != 0 || departure[channel] != slot.shown[channel]) {
            value[channel] = posed[channel];
        }
    }
    slot.forced = 0;
    slot.shown = departure;
    Write(slot, target, value);
}

Vector4 AnimatorPose::Read(const Slot& slot, const Target& target) {
    switch (slot.nodeValue) {
    case NodeValue::Position:
        return Vector4(slot.node->LocalPosition(), 0.f);
    case NodeValue::EulerAngles:
        return Vector4(target.angles, 0.f);
    case NodeValue::Scale:
        return Vector4(slot.node->LocalScale(), 0.f);
    case NodeValue::None:
        break;
    }
    return target.property->read().channels;
}

void AnimatorPose::Write(const Slot& slot, Target& target, Vector4 value) {
    switch (slot.nodeValue) {
    case NodeValue::Position:
        slot.node->SetLocalPosition(Vector3(value));
        return;
    case NodeValue::EulerAngles:
        target.angles = Vector3(value);
        slot.node->SetLocalEulerAngles(target.angles);
        return;
    case NodeValue::Scale:
        slot.node->SetLocalScale(Vector3(value));
        return;
    case NodeValue::None:
        break;
    }
    target.property->write(value);
}

} // namespace Corvel
