/*
 * Lets a chain of joints lag behind the animated pose and turns the bones to point at them. Each
 * late update reads the pose, moves the joints in fixed time steps and then bends the bones. The
 * bend is undone in the next update, from the local rotations noted while reading the pose, so
 * that it never builds up from frame to frame. The first joint is pinned to its pose and is not
 * simulated.
 */
#include "engine/animation/SpringChain.h"

#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <span>
#include <utility>

namespace Corvel {
namespace {

/// After a stall the chain gives up the lost time rather than spend the next frame catching up.
constexpr float MostStepsPerFrame = 3.f;

} // namespace

SpringChain::SpringChain(Handle<Node> root, const SpringSettings& settings)
    : _root(std::move(root)), _settings(settings) {}

void SpringChain::Rebuild() {
    // The rotations to put back are stored in the joints, so this must come before they are
    // cleared.
    Straighten();
    _joints.clear();
}

void SpringChain::OnLateUpdate() {
    if (_joints.empty()) {
        AddJoints(_root ? *_root : Owner(), -1);
    }
    if (!ReadPose()) {
        Rebuild();
        return;
    }
    const float stepSeconds = 1.f / std::max(_settings.updateRate, 1.f);
    // At 60 steps a second, a stall of 0.2 s is cut to 0.05 s, so at most three steps follow.
    _unsteppedSeconds = std::min(_unsteppedSeconds + Time::Delta(), MostStepsPerFrame * stepSeconds);
    const Vector3 travel = _joints.front().posed - std::exchange(_joints.front().position, _joints.front().posed);
    for (Joint& joint : std::span(_joints).subspan(1)) {
        // Both positions shift together, since their difference is the joint's speed and must not
        // change here.
        joint.position += travel * _settings.inert;
        joint.previous += travel * _settings.inert;
    }
    // Time too short for a whole step stays for the next frame.
    for (; _unsteppedSeconds >= stepSeconds; _unsteppedSeconds -= stepSeconds) {
        Step();
    }
    Bend();
}

void SpringChain::AddJoints(Node& bone, int parent) {
    const auto add = [this](Joint joint) {
        joint.position = PresentPosition(joint);
        joint.previous = joint.position;
        if (joint.parent >= 0) {
            ++_joints[joint.parent].children;
        }
        _joints.push_back(std::move(joint));
    };
    const int index = static_cast<int>(_joints.size());
    add({.bone = bone, .parent = parent});
    for (const Ref<Node>& child : bone.Children()) {
        // A child that sits on its parent's origin, as a mesh does, is no bone: it gives no direction to bend.
        if (child->LocalPosition() != Vector3{}) {
            AddJoints(*child, index);
        }
    }
    // The tip counts as the leaf's one child, and that is what lets Bend turn the leaf.
    if (_joints[index].children == 0 && _settings.tip != Vector3{}) {
        add({.bone = {}, .parent = index});
    }
}

Vector3 SpringChain::PresentPosition(const Joint& joint) const {
    return joint.bone ? joint.bone->Position() : _joints[joint.parent].bone->TransformPoint(_settings.tip);
}

/// Returns false when a bone has been destroyed.
bool SpringChain::ReadPose() {
    for (Joint& joint : _joints) {
        if (joint.bone) {
            joint.posedRotation = joint.bone->LocalRotation();
        } else if (joint.bone.Identity()) {
            // An empty handle that still has an identity once held a bone; a tip's handle never
            // did.
            return false;
        }
        joint.posed = PresentPosition(joint);
    }
    return true;
}

// The speed is the distance covered since the last step, with no separate field for it. Parents
// come first, so Constrain sees where the parent stands after this same step.
void SpringChain::Step() {
    for (Joint& joint : std::span(_joints).subspan(1)) {
        const Vector3 velocity = joint.position - std::exchange(joint.previous, joint.position);
        joint.position += velocity * (1.f - _settings.damping);
        Constrain(joint);
    }
}

// Home is where the joint would be if the parent carried it exactly as posed. Two lengths is the
// farthest it can be from there on the sphere around its parent, so stiffness 0 sets no real limit
// and stiffness 1 holds it at home. With length 1, stiffness 0.1 and elasticity 0.1, a stray of 3
// shrinks to 2.7 and is cut to 1.8. The last line restores the bone's length.
void SpringChain::Constrain(Joint& joint) const {
    const Joint& parent = _joints[joint.parent];
    const float length = Distance(joint.posed, parent.posed);
    const Vector3 home = parent.position + (joint.posed - parent.posed);
    const float leeway = 2.f * length * (1.f - _settings.stiffness);
    const Vector3 stray = ClampMagnitude((joint.position - home) * (1.f - _settings.elasticity), leeway);
    joint.position = parent.position + Normalized(home + stray - parent.position) * length;
}

void SpringChain::Bend() {
    _isBent = true;
    for (const Joint& joint : std::span(_joints).subspan(1)) {
        // A bone that forks cannot point at all its children, and stays as it is.
        if (const Joint& parent = _joints[joint.parent]; parent.children == 1) {
            // Measured anew for each joint, because turning the bones above has already moved this
            // one.
            const Vector3 present = PresentPosition(joint) - parent.bone->Position();
            const Vector3 wanted = joint.position - parent.position;
            parent.bone->SetRotation(FromToRotation(present, wanted) * parent.bone->Rotation());
        }
    }
}

void SpringChain::Straighten() {
    // Clearing the flag makes a second call do nothing; otherwise it would overwrite what the
    // animation has written since.
    if (!std::exchange(_isBent, false)) {
        return;
    }
    for (const Joint& joint : _joints) {
        // The same test as in Bend, so that a fork keeps its rotation.
        if (joint.bone && joint.children == 1) {
            joint.bone->SetLocalRotation(joint.posedRotation);
        }
    }
}

} // namespace Corvel
