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

AnimatorPose::AnimatorPose(Node& root, const AnimatorMachine& machine) {
    for (const AnimatorState& state : machine.Controller()->states) {
        std::vector<std::size_t>& slots = _trackSlots.emplace_back();
        for (const AnimationTrack& track : state.clip.tracks) {
            slots.push_back(SlotFor(root, track));
        }
    }
    const std::vector<Vector4> atRest(_slots.size(), Vector4(0.f));
    _layers.assign(machine.Layers().size(), {atRest, atRest});
    for (const AnimatorState& state : machine.Controller()->states) {
        const auto layer = static_cast<std::size_t>(state.layer);
        if (state.blend > 0.f && std::ranges::find(_blendingLayers, layer) == _blendingLayers.end()) {
            _blendingLayers.push_back(layer);
        }
    }
    std::ranges::sort(_blendingLayers);
}

void AnimatorPose::Show(const AnimatorMachine& machine) {
    _behind = false;
    if (_atRest && machine.Entries() == _restEntries) {
        return;
    }
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        if (machine.Layers()[i].state >= 0) {
            Sample(machine, machine.Layers()[i], _layers[i]);
        }
    }
    for (std::size_t slot = 0; slot < _slots.size(); ++slot) {
        Vector4 departure(0.f);
        for (const LayerPose& layer : _layers) {
            departure += layer.now[slot];
        }
        Write(_slots[slot], departure);
    }
    _atRest = IsAtRest(machine);
    _restEntries = machine.Entries();
}

bool AnimatorPose::IsAtRest(const AnimatorMachine& machine) const {
    const auto still = [this](const AnimatorLayer& layer) {
        return layer.state < 0 || (_trackSlots[layer.state].empty() && layer.blend >= 1.f);
    };
    const auto shownAtRest = [](const Slot& slot) { return slot.forced == 0 && slot.shown == Vector4(0.f); };
    return std::ranges::all_of(machine.Layers(), still) && std::ranges::all_of(_slots, shownAtRest);
}

void AnimatorPose::Follow(const AnimatorMachine& machine) {
    // A layer that enters its states at once holds nothing of its last pose, so it can be left until it shows.
    for (const std::size_t i : _blendingLayers) {
        if (machine.Layers()[i].state >= 0) {
            Sample(machine, machine.Layers()[i], _layers[i]);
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
            Sample(machine, machine.Layers()[i], _layers[i]);
        }
    }
}

void AnimatorPose::ShowRest() {
    _behind = false;
    _atRest = false;
    for (LayerPose& layer : _layers) {
        std::ranges::fill(layer.now, Vector4(0.f));
        layer.isSampled = false;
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

void AnimatorPose::Sample(const AnimatorMachine& machine, const AnimatorLayer& layer, LayerPose& pose) {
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
    if (weight >= 1.f) {
        // Nothing is left of the state before, so its departures are neither kept nor read. A blend only lessens as a
        // state is entered, which keeps them again.
        std::ranges::fill(pose.now, Vector4(0.f));
    } else {
        if (entered) {
            pose.before = pose.now;
        }
        std::ranges::transform(pose.before, pose.now.begin(),
                               [weight](Vector4 before) { return before * (1.f - weight); });
    }

    const std::vector<AnimationTrack>& tracks = machine.Controller()->states[layer.state].clip.tracks;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const std::size_t index = _trackSlots[layer.state][i];
        Slot& slot = _slots[index];
        for (int channel = 0; channel < AnimationTrack::ChannelCount; ++channel) {
            if (const AnimationCurve& curve = tracks[i].channels[channel]; !curve.IsEmpty()) {
                pose.now[index][channel] +=
                    weight * (curve.Evaluate(time) - Neutral(tracks[i].mode, slot.rest[channel]));
                slot.forced |= entered ? 1u << channel : 0u;
            }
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
