/*
 * Keeps a strength for each outline point and writes it to a separate vertex stream of a tube
 * mesh. CreateBorder measures the outline, and Rebuild writes the shape with all lights dark. From
 * then on ActivateAround and BeginFadeOut set targets, TickActivation moves the strengths towards
 * them, and UploadStrengths sends them to the mesh. A count of moving lights and a dirty flag let
 * the last two return early when there is nothing to do.
 */
#include "gameplay/arena/edge/lights/BorderTubeLightsView.h"

#include "engine/math/Segment.h"
#include "engine/render/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Template.h"
#include "gameplay/arena/borders/PlaygroundBorderSettings.h"
#include "qa/performance/ProfilerMarkerHelper.h"
#include "utils/geometry/FastInverseSqrUtils.h"

#include <numeric>

namespace Corvel {

namespace {

constexpr int StrengthStream = 1;
/// So that one long frame does not empty the tube.
constexpr float MaxDrainStepSeconds = 1.f / 30.f;

float FastLength(Vector2 vector) {
    const float lengthSq = SqrMagnitude(vector);
    // The squared length times its inverse root is the length: 9 * 1/3 = 3. Tiny vectors count as
    // zero, which keeps zero out of the inverse root.
    return lengthSq <= FastInverseSqrUtils::DefaultEpsilon ? 0.f
                                                           : lengthSq * FastInverseSqrUtils::FastInvSqrt(lengthSq);
}

} // namespace

Ref<BorderTubeLightsView> BorderTubeLightsView::Build(Node& parent) {
    Draft root(parent, "BorderTubeLightsView");
    auto& view = root->Add<BorderTubeLightsView>();
    const auto mesh = MakeRef<Mesh>("BorderTubeLightsMesh");
    mesh->SetLayout({{VertexAttribute::Position, VertexFormat::Float3},
                     {VertexAttribute::Uv0, VertexFormat::Float2},
                     {VertexAttribute::Uv1, VertexFormat::Float1, StrengthStream}});
    view._meshRenderer = MeshRenderer::Build(root, mesh, Material::Shared("border-tube"));
    // The vertices are built from these settings, so a rebuild request has to write the mesh
    // again. Before the first outline, Rebuild simply returns.
    PlaygroundBorderSettings::Shared().OnRebuildRequested.Subscribe(&view, &BorderTubeLightsView::Rebuild);
    return root.Wake(view);
}

void BorderTubeLightsView::CreateBorder(PointSpan outline) {
    // A refused outline must leave the segment lengths alone too, since they have to match the
    // points the ring still holds.
    if (!_ring.SetOutline(outline)) {
        return;
    }
    _segmentLengths.clear();
    for (int i = 0; i < _ring.PointCount(); ++i) {
        // The last entry closes the ring: with 4 points, entry 3 runs from point 3 back to point
        // 0.
        _segmentLengths.push_back(FastLength(outline[_ring.Next(i)] - outline[i]));
    }
    Rebuild();
}

void BorderTubeLightsView::Rebuild() {
    if (_ring.PointCount() == 0) {
        return;
    }
    _lights.assign(_ring.PointCount(), {});
    _movingCount = 0;
    // Set although all strengths are zero, because UploadStrengths would otherwise skip the new
    // mesh.
    _strengthsDirty = true;
    BuildMesh();
    UploadStrengths();
    // Raised last, so that listeners find the new shape and strengths in place.
    GeometryChanged.Raise();
}

void BorderTubeLightsView::BuildMesh() {
    const auto scope = ProfilerMarkerHelper::Auto("BorderLights.Tube.BuildMesh");
    std::vector<TubeVertex> vertices;
    vertices.reserve(_ring.VertexCount());
    for (const MeshVertex& vertex : _ring.BuildVertices(PlaygroundBorderSettings::Shared())) {
        vertices.push_back({vertex.position, vertex.uv});
    }
    Mesh& mesh = *_meshRenderer->GetMesh();
    mesh.SetVertices(vertices);
    mesh.SetIndices(_ring.BuildTriangles());
    mesh.RecalculateBounds();
}

float BorderTubeLightsView::GetMeanSegmentLength() const {
    const float total = std::accumulate(_segmentLengths.begin(), _segmentLengths.end(), 0.f);
    return _segmentLengths.empty() ? 0.f : total / static_cast<float>(_segmentLengths.size());
}

void BorderTubeLightsView::ActivateAround(int nearestIndex, Vector2 position, float fadeWidth) {
    const auto scope = ProfilerMarkerHelper::Auto("BorderLights.Tube.ActivateAround");
    if (nearestIndex < 0 || nearestIndex >= std::ssize(_lights) || fadeWidth <= 0.f) {
        return;
    }
    const PointSpan points = Points();
    const int previous = _ring.Previous(nearestIndex);
    // The contact can lie on either segment that meets at the nearest point, so both are measured;
    // a tie goes to the one before.
    const NearestPoint before = NearestOnSegment(position, points[previous], points[nearestIndex]);
    const NearestPoint after = NearestOnSegment(position, points[nearestIndex], points[_ring.Next(nearestIndex)]);
    const bool isAfter = after.DistanceSq < before.DistanceSq;

    const int start = isAfter ? nearestIndex : previous;
    const int end = _ring.Next(start);
    const Vector2 contact = isAfter ? after.Point : before.Point;
    // Light spreads outwards from both ends of the contact's segment. With the contact 0.3 past
    // point 5 on a segment of length 1 and a fade width of 1, point 5 gets Falloff(0.3) and point
    // 6 gets Falloff(0.7).
    LightAlong(start, FastLength(contact - points[start]), fadeWidth, /*forward=*/false);
    LightAlong(end, FastLength(points[end] - contact), fadeWidth, /*forward=*/true);
}

void BorderTubeLightsView::LightAlong(int index, float distance, float fadeWidth, bool forward) {
    // The count stops a fade wider than the border from going round the ring more than once.
    for (int lit = 0; lit < _ring.PointCount() && distance < fadeWidth; ++lit) {
        Raise(_lights[index], LightsSettings.Falloff(distance / fadeWidth));
        const int neighbour = forward ? _ring.Next(index) : _ring.Previous(index);
        // A segment's length is stored at its first point, so the step from 5 back to 4 reads
        // entry 4, while the step from 5 on to 6 reads entry 5.
        distance += _segmentLengths[forward ? index : neighbour];
        index = neighbour;
    }
}

void BorderTubeLightsView::Raise(Light& light, float strength) {
    if (strength > light.Target) {
        light.Target = strength;
        // A light already brighter than its new target holds where it is: one fading at 0.8 and
        // raised to 0.5 stays at 0.8 until the next fade-out.
        SetMotion(light, light.Strength < strength ? Direction::Rising : Direction::Still);
    }
}

void BorderTubeLightsView::SetMotion(Light& light, Direction motion) {
    // Keeps the count in step with the motions: Still to Rising adds one, Rising to Falling adds
    // nothing, and Falling to Still takes one away.
    _movingCount += (motion != Direction::Still) - (light.Motion != Direction::Still);
    light.Motion = motion;
}

void BorderTubeLightsView::BeginFadeOut() {
    for (Light& light : _lights) {
        // Cleared for dark lights as well, or an old target would make Raise ignore a weaker
        // contact later.
        light.Target = 0.f;
        SetMotion(light, light.Strength > 0.f ? Direction::Falling : Direction::Still);
    }
}

void BorderTubeLightsView::FillAlwaysOnStrength() {
    for (Light& light : _lights) {
        _strengthsDirty |= light.Strength < 1.f;
        // Replaces the motion without SetMotion, which is why the count is reset after the loop.
        // Lights already at full strength do not cause another upload.
        light = {.Strength = 1.f, .Target = 1.f};
    }
    _movingCount = 0;
}

void BorderTubeLightsView::TickActivation(float deltaTime) {
    const auto scope = ProfilerMarkerHelper::Auto("BorderLights.Tube.TickActivation");
    if (_movingCount == 0) {
        return;
    }
    const float rise = LightsSettings.TubeActivationSpeed * deltaTime;
    // Only the fall is capped: at a speed of 2, a frame of 0.1 seconds takes away about 0.067
    // instead of 0.2.
    const float fall = LightsSettings.TubeDeactivationSpeed * std::min(deltaTime, MaxDrainStepSeconds);
    for (Light& light : _lights) {
        if (light.Motion == Direction::Still) {
            continue;
        }
        light.Strength =
            Math::MoveTowards(light.Strength, light.Target, light.Motion == Direction::Rising ? rise : fall);
        // The exact comparison relies on MoveTowards ending on the target itself.
        if (light.Strength == light.Target) {
            SetMotion(light, Direction::Still);
        }
    }
    _strengthsDirty = true;
}

void BorderTubeLightsView::UploadStrengths() {
    const auto scope = ProfilerMarkerHelper::Auto("BorderLights.Tube.UploadStrengths");
    if (!std::exchange(_strengthsDirty, false)) {
        return;
    }
    _strengthVertices.resize(_ring.VertexCount());
    for (std::size_t vertex = 0; vertex < _strengthVertices.size(); ++vertex) {
        // Each column of vertices shares one light, and the remainder wraps round: with 4 points,
        // a fifth column repeats light 0. The dirty flag is set only when lights exist, so the
        // divisor is not zero.
        _strengthVertices[vertex] = _lights[vertex / BorderRing::VertsPerColumn % _lights.size()].Strength;
    }
    _meshRenderer->GetMesh()->WriteVertices<float>(0, _strengthVertices, StrengthStream);
}

} // namespace Corvel
