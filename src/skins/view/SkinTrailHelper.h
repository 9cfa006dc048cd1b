#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Corvel {

class Material;
class Texture;
class TrailRenderer;

/// Streams a trail away behind a character that stands still in a preview.
class SkinTrailHelper final : public Component {
public:
    SkinTrailHelper(Handle<Node> parent, Handle<TrailRenderer> trail, Vector3 direction)
        : _parent(std::move(parent)), _trailComponent(std::move(trail)), _direction(direction) {}

    /// The helper's own copy of the trail's material.
    Material& TrailMaterial();
    void SetTexture(Ref<Texture> texture);
    void SetColor(Color color);
    void OverrideDirection(Vector3 direction) { _direction = direction; }

private:
    void OnStart() override;
    void OnLateUpdate() override;

    Handle<Node> _parent;
    Handle<TrailRenderer> _trailComponent;
    Vector3 _direction;
    Ref<Material> _trailMaterial;
    Vector3 _lastPosition{0.f};
};

} // namespace Corvel
