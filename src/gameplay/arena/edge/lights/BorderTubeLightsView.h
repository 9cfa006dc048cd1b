#pragma once

#include "engine/object/Event.h"
#include "engine/scene/Component.h"
#include "gameplay/arena/borders/BorderRing.h"
#include "gameplay/arena/edge/lights/BorderLightsSettings.h"

namespace Corvel {

class MeshRenderer;

/// The arena's rim as a tube with a light at every point of the outline. The shape is written once for each arena; a
/// frame rewrites only the strengths, and only while some of them change.
class BorderTubeLightsView final : public Component {
public:
    static Ref<BorderTubeLightsView> Build(Node& parent);

    Event<> GeometryChanged;
    BorderLightsSettings LightsSettings;

    /// An outline of fewer than three points leaves the tube as it is.
    void CreateBorder(PointSpan outline);
    void Rebuild();
    PointSpan Points() const { return _ring.Points(); }
    float GetMeanSegmentLength() const;

    /// One for each point, from 0 to 1.
    float Strength(int index) const { return _lights.at(index).Strength; }
    /// Lights the border on both sides of the place nearest to `position`. No light is ever dimmed by it.
    void ActivateAround(int nearestIndex, Vector2 position, float fadeWidth);
    void BeginFadeOut();
    void FillAlwaysOnStrength();
    void TickActivation(float deltaTime);
    void UploadStrengths();

private:
    enum class Direction : int8_t { Falling = -1, Still = 0, Rising = 1 };

    struct Light {
        float Strength = 0.f;
        float Target = 0.f;
        Direction Motion = Direction::Still;
    };

    struct TubeVertex {
        Vector3 Position;
        Vector2 Uv;
    };

    void BuildMesh();
    void LightAlong(int index, float distance, float fadeWidth, bool forward);
    void Raise(Light& light, float strength);
    void SetMotion(Light& light, Direction motion);

    Handle<MeshRenderer> _meshRenderer;
    BorderRing _ring;
    /// From each point to the next.
    std::vector<float> _segmentLengths;
    std::vector<Light> _lights;
    std::vector<float> _strengthVertices;
    int _movingCount = 0;
    bool _strengthsDirty = false;
};

} // namespace Corvel
