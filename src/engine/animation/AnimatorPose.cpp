#include "engine/animation/AnimatorPose.h"

#include "engine/animation/AnimatorMachine.h"
#include "engine/runtime/Log.h"

#include <algorithm>
#include <utility>

namespace Corvel {
namespace {

/// The key value that leaves a channel at rest.
float Neutral(TrackMode mode, float rest) {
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
    _channelStart.push_back(static_cast<std::uint32_t>(_channels.size()));
    _layers.resize(machine.Layers().size());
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
            _channels.push_back(
                {&curve, static_cast<std::uint32_t>(slot), index, Neutral(track.mode, _slots[slot].rest[index])});
        }
    }
}

void AnimatorPose::Show(const AnimatorMachine& machine) {
    _behind = false;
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
        Write(_slots[slot], departure);
    }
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
    // A layer that enters its states at once holds nothing of its last pose, so it can be left until it shows.
    for (const std::size_t i : _blendingLayers) {
        if (machine.Layers()[i].state >= 0) {
            Sample(machine, i);
        }
    }
    _behind = true;
    _atRest = false;
}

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
        _layers[i].isSampled = false;
    }
    for (Slot& slot : _slots) {
        Write(slot, Vector4(0.f));
    }
}

std::size_t AnimatorPose::SlotFor(Node& root, const AnimationTrack& track) {
    const auto known = std::ranges::find_if(_slots, [&track](const Slot& slot) {
        return slot.track->path == track.path && slot.track->propertyName == track.propertyName;
    });
    if (known != _slots.end()) {
        return static_cast<std::size_t>(known - _slots.begin());
    }
    Slot& slot = _slots.emplace_back(Slot{.track = &track});
    if (const Handle<Node> node = track.path.empty() ? Handle<Node>(&root) : root.Find(track.path)) {
        slot.bound = track.bind(*node);
    }
    if (slot.bound) {
        slot.rest = slot.bound->property.read().channels;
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
    const bool entered = std::exchange(pose.entries, layer.entries) != layer.entries;
    if (!entered && pose.isSampled && pose.sampledState == layer.state && pose.sampledBlend == weight &&
        pose.sampledTime == time) {
        return;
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
            std::ranges::copy(now, before.begin());
        }
        std::ranges::transform(before, now.begin(), [weight](Vector4 before) { return before * (1.f - weight); });
    }

    for (const Channel& channel : ChannelsOf(layer.state)) {
        now[channel.slot][channel.index] += weight * (channel.curve->Evaluate(time) - channel.neutral);
        if (entered) {
            _slots[channel.slot].forced |= 1u << channel.index;
        }
    }
}

void AnimatorPose::Write(Slot& slot, Vector4 departure) {
    if (!slot.bound || !slot.bound->subject || (slot.forced == 0 && departure == slot.shown)) {
        return;
    }
    const Vector4 posed = slot.rest + (slot.track->mode == TrackMode::Factor ? slot.rest * departure : departure);
    TweenValue value = slot.bound->property.read();
    for (int channel = 0; channel < AnimationTrack::ChannelCount; ++channel) {
        if ((slot.forced >> channel & 1u) != 0 || departure[channel] != slot.shown[channel]) {
            value.channels[channel] = posed[channel];
        }
    }
    slot.forced = 0;
    slot.shown = departure;
    slot.bound->property.write(value);
}

} // namespace Corvel
