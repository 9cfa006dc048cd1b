#include "skins/view/CharacterBody.h"

#include "engine/math/Random.h"
#include "engine/render/Rendering.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "skins/generator/CharacterMeshes.h"

#include <utility>

namespace Corvel {

namespace {

/// The bend in x and z, the swing of the limbs, and how far the eyes are shut.
constexpr PropertyId PoseProperty = "_Pose";

constexpr float MostBend = 0.3f;
constexpr float RunningSpeed = 3.f;
constexpr float PaceChangeRate = 6.f;
constexpr float IdleStridesPerSecond = 0.6f;
constexpr float RunningStridesPerSecond = 2.8f;
constexpr float IdleSwing = 0.35f;
constexpr float BlinkSeconds = 0.16f;

float PauseBetweenBlinks() {
    return Random::Cosmetic().Range(1.6f, 4.5f);
}

} // namespace

CharacterBody::CharacterBody(Ref<CharacterMeshes> meshes, SkinLODType level, Handle<Node> spine)
    : _spine(std::move(spine)), _meshes(std::move(meshes)), _level(level) {}

void CharacterBody::OnStart() {
    _renderer->SetMesh(_meshes->Get(_level));
}

void CharacterBody::SetCullingReach(const Node& anchor, float reach) {
    _cullingAnchor = reach > 0.f ? &anchor : nullptr;
    _cullingReach = reach;
}

void CharacterBody::OnWake() {
    _renderer = Owner().Get<MeshRenderer>();
    _renderer->BecameVisible.Subscribe(this, &CharacterBody::CatchUp);
    _lastPosition = Owner().Position();
    _hasLastPosition = true;
    _stridePhase = Random::Cosmetic().Value();
    _secondsToBlink = PauseBetweenBlinks();
}

void CharacterBody::OnLateUpdate() {
    const float seconds = Time::Delta();
    if (seconds <= 0.f) {
        return;
    }
    // Unseen, the eyes still blink: the pauses between blinks are drawn from the cosmetic numbers that other looks
    // share, and those must come out as they would have.
    _eyelids = AdvanceEyelids(seconds);
    // Leaving the stride alone is safe, since nothing but the limb swing of the pose that the shader draws reads it.
    // A renderer that was seen in the last frame keeps the body going; otherwise the test is the renderer's own, on the
    // same anchor and reach, over every camera that draws the layer, and one that a camera only comes to see after this
    // catches up when it is seen, before it is drawn.
    _isBehind = !_renderer->IsVisible() && !MayBeSeen();
    if (_isBehind) {
        _hasLastPosition = false;
        return;
    }
    ShowPose(seconds);
}

bool CharacterBody::MayBeSeen() const {
    return !_cullingAnchor || Rendering::MayBeSeen(_cullingAnchor->Position(), _cullingReach, Owner().Layer());
}

void CharacterBody::ShowPose(float seconds) {
    _renderer->Properties().SetVector(PoseProperty, {Bend(), AdvanceStride(seconds), _eyelids});
}

void CharacterBody::CatchUp() {
    if (std::exchange(_isBehind, false)) {
        ShowPose(Time::Delta());
    }
}

Vector2 CharacterBody::Bend() const {
    if (!_spine) {
        return {};
    }
    const Vector3 up = _spine->LocalRotation() * Axis::Up;
    return ClampMagnitude(Vector2(up.x, up.z), MostBend) * _meshes->Style().Softness;
}

float CharacterBody::AdvanceStride(float seconds) {
    const Vector3 position = Owner().Position();
    const float travelled = Distance(ToVector2(position), ToVector2(std::exchange(_lastPosition, position)));
    if (std::exchange(_hasLastPosition, true)) {
        const bool isRunning = travelled > RunningSpeed * ScaleAcross() * seconds;
        _pace = Math::MoveTowards(_pace, isRunning ? 1.f : 0.f, PaceChangeRate * seconds);
    }
    const float strides = Math::Lerp(IdleStridesPerSecond, RunningStridesPerSecond, _pace) * seconds;
    _stridePhase = Math::Repeat(_stridePhase + strides, 1.f);
    return std::sin(_stridePhase * Math::Tau) * Math::Lerp(IdleSwing, 1.f, _pace);
}

float CharacterBody::ScaleAcross() const {
    if (!_cullingAnchor) {
        return Owner().WorldScale().x;
    }
    // Multiplied down from the anchor as the nodes between would multiply it, but not kept in them: nothing else reads
    // their scales, and a hop scales the body below the anchor in every frame, which would make them work it out again.
    const auto across = [anchor = _cullingAnchor.Get()](const auto& self, const Node& node) -> float {
        const Node* parent = node.Parent();
        return &node == anchor || !parent ? node.WorldScale().x : self(self, *parent) * node.LocalScale().x;
    };
    return across(across, Owner());
}

float CharacterBody::AdvanceEyelids(float seconds) {
    _secondsToBlink -= seconds;
    if (_secondsToBlink < -BlinkSeconds) {
        _secondsToBlink = PauseBetweenBlinks();
    }
    return std::sin(Math::Pi * Math::Clamp01(-_secondsToBlink / BlinkSeconds));
}

} // namespace Corvel
