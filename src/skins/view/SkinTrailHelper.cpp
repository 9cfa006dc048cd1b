/*
 * Moves the points of a trail by hand in each frame, so that it streams off in a fixed direction,
 * and colours it through a material of its own.
 */
#include "skins/view/SkinTrailHelper.h"

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/render/renderers/TrailRenderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"

namespace Corvel {

namespace {

constexpr float DriftSpeed = 5.f;

} // namespace

Material& SkinTrailHelper::TrailMaterial() {
    if (!_trailMaterial) {
        // Cloned at first use, so that colours and textures set here do not reach others that
        // share the material. The trail must have a material by then.
        _trailMaterial = _trailComponent->GetMaterial()->Clone();
        _trailComponent->SetMaterial(_trailMaterial);
    }
    return *_trailMaterial;
}

void SkinTrailHelper::SetTexture(Ref<Texture> texture) {
    TrailMaterial().SetMainTexture(std::move(texture));
    // White leaves the texture untinted by an earlier `SetColor`, which in turn drops the texture.
    TrailMaterial().SetMainColor(Colors::White);
}

void SkinTrailHelper::SetColor(Color color) {
    TrailMaterial().SetMainColor(color.WithAlpha(1.f));
    TrailMaterial().SetMainTexture(nullptr);
}

void SkinTrailHelper::OnStart() {
    TrailMaterial();
    _lastPosition = Owner().Position();
}

void SkinTrailHelper::OnLateUpdate() {
    const Vector3 position = _parent->Position();
    // All points get the same shift: what the parent moved, so that the trail keeps up with it,
    // and the drift.
    const Vector3 shift = position - _lastPosition + _direction * (Time::Delta() * DriftSpeed);
    _lastPosition = position;
    for (int index = 0; index < _trailComponent->PositionCount(); ++index) {
        _trailComponent->SetPosition(index, _trailComponent->GetPosition(index) + shift);
    }
}

} // namespace Corvel
