#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Corvel {

class Material;
class Mesh;
class MeshRenderer;
class ParticleSystem;

/// What the zone's shader adds to its colours.
struct ZoneHueShift {
    bool Enabled = false;
    float Hue = 0.f;
    float Saturation = 0.f;
    float Value = 0.f;
};

struct DissolveRequest {
    Ref<Corvel::Mesh> Mesh;
    Vector2 Origin{};
    /// At which the circle covers all of the mesh.
    float Radius = 0.f;
    Ref<Material> ZoneMaterial;
    Color ZoneColor;
    /// Gives only its queue.
    Ref<Material> ShadowMaterial;
    Color ShadowColor;
    ZoneHueShift HueShift{};
};

/// A copy of some territory that a frayed circle eats away, while flakes of its paint blow off. Inactive, it is free.
class ZoneDissolveOverlay final : public Component {
public:
    static Ref<ZoneDissolveOverlay> Build(Node& parent);

    /// It returns by itself when the circle has passed.
    void Play(const DissolveRequest& request);
    void Return();

private:
    void SetupMaterials(const DissolveRequest& request);
    void SetupParticles(const DissolveRequest& request, float seconds);
    void SetRadius(float radius);

    Handle<MeshRenderer> _zoneMeshRenderer;
    Handle<MeshRenderer> _shadowMeshRenderer;
    Handle<ParticleSystem> _flakes;
    Tween _sweep;
};

} // namespace Corvel
