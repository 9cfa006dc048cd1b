/*
 * Turns a list of world points into a ribbon mesh. A subclass supplies the points, `RefreshPoints`
 * gathers and thins them into `_path`, and `BuildMesh` walks that path, adding a cap, a bend at
 * each point and another cap, all as pairs of vertices that `AddRung` stitches to the pair before.
 * `_path`, `_vertices` and `_indices` are scratch storage reused between calls, so `RefreshPoints`
 * has to run before `BuildMesh`, which needs at least two points.
 */
#include "engine/render/renderers/StripRenderer.h"

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <numbers>

namespace Corvel {
namespace {

constexpr float ShortestSegment = 1e-4f;
/// In half widths: the point of a sharp bend is cut back to this.
constexpr float LongestMitre = 2.f;
/// The cosine of the gentlest bend that is worth rounding.
constexpr float GentleBend = 0.97f;

Vector3 DirectionOr(Vector3 vector, Vector3 fallback) {
    const float length = glm::length(vector);
    return length > 1e-6f ? vector / length : fallback;
}

} // namespace

StripRenderer::StripRenderer() : _mesh(MakeRef<Mesh>("Strip")) {
    SetMaterial(Material::Shared("sprite"));
}

void StripRenderer::SetWidths(float start, float end) {
    _widthMultiplier = 1.f;
    _widthCurve = AnimationCurve::Linear(0.f, start, 1.f, end);
    _keptRevision.reset();
}

void StripRenderer::RefreshPoints() const {
    _path.clear();
    CollectPoints(_path);
    const auto coincide = [](Vector3 a, Vector3 b) { return glm::distance(a, b) < ShortestSegment; };
    // Each point is compared with the last one kept, so neighbours in the path end up at least
    // `ShortestSegment` apart, and a path of two points or more has a length to divide by. Points
    // at 0, 0.00006 and 0.00012 leave the first and the third.
    _path.erase(std::unique(_path.begin(), _path.end(), coincide), _path.end());
}

Bounds StripRenderer::WorldBounds() const {
    // A still line is asked every frame: its box is kept, as gathering its points touches all of them.
    const std::optional<std::uint64_t> revision = PointsRevision();
    if (revision && revision == _keptRevision) {
        return _keptBounds;
    }
    RefreshPoints();
    const Bounds bounds = Bounds::Around(_path);
    float widest = 0.f;
    for (const Keyframe& key : _widthCurve.Keys()) {
        widest = std::max(widest, std::abs(key.value * _widthMultiplier));
    }
    // The margin is a whole width rather than half of one, since a mitre may reach `LongestMitre`,
    // or two half widths, from its point.
    _keptBounds = {bounds.min - widest, bounds.max + widest};
    _keptRevision = revision;
    return _keptBounds;
}

void StripRenderer::Submit(DrawList& draws, const Camera& camera) {
    RefreshPoints();
    if (_path.size() < 2) {
        return;
    }
    BuildMesh(&camera);
    for (int slot = 0; slot < std::ssize(Materials()); ++slot) {
        draws.Add(MakeDraw(*_mesh, slot));
    }
}

const Ref<Mesh>& StripRenderer::BakeFlatMesh() {
    static const Ref<Mesh> None;
    RefreshPoints();
    if (_path.size() < 2) {
        return None;
    }
    BuildMesh(nullptr);
    return _mesh;
}

void StripRenderer::BuildMesh(const Camera* camera) {
    float length = 0.f;
    for (std::size_t index = 1; index < _path.size(); ++index) {
        length += glm::distance(_path[index - 1], _path[index]);
    }
    _vertices.clear();
    _indices.clear();
    Joint joint = JointAt(0, 0.f, length, camera);
    AddCap(joint, /*atStart=*/true);
    AddBend(joint);
    float distance = 0.f;
    for (std::size_t index = 1; index < _path.size(); ++index) {
        distance += glm::distance(_path[index - 1], _path[index]);
        joint = JointAt(index, distance, length, camera);
        AddBend(joint);
    }
    AddCap(joint, /*atStart=*/false);
    _mesh->SetVertices(_vertices);
    _mesh->SetIndices(_indices);
}

StripRenderer::Joint StripRenderer::JointAt(std::size_t index, float distance, float length,
                                            const Camera* camera) const {
    const Vector3 position = _path[index];
    const bool facesCamera = camera != nullptr && _alignment == StripAlignment::FaceCamera;
    Vector3 facing = -(facesCamera ? camera->Owner() : Owner()).Forward();
    if (facesCamera && !camera->IsOrthographic()) {
        // In perspective the strip turns to the camera point by point; an orthographic camera
        // looks the same way everywhere, so one direction does.
        facing = DirectionOr(camera->Owner().Position() - position, facing);
    }
    const auto sideOf = [&](std::size_t segment) {
        // A segment that runs straight along `facing` has no way across it, and gets a zero side
        // instead of a division by zero.
        return DirectionOr(glm::cross(_path[segment + 1] - _path[segment], facing), Vector3(0.f));
    };
    const float along = distance / length;
    return {.position = position,
            .facing = facing,
            .sideIn = sideOf(index == 0 ? 0 : index - 1),
            .sideOut = sideOf(std::min(index, _path.size() - 2)),
            .halfWidth = WidthAt(along) / 2.f,
            .color = Color32(_gradient.Evaluate(along)),
            .u = _textureMode == StripTextureMode::Tile ? distance : along};
}

void StripRenderer::AddBend(const Joint& joint) {
    const Vector3 middle = DirectionOr(joint.sideIn + joint.sideOut, joint.sideOut);
    // Dividing by the cosine of half the bend keeps the ribbon's width through it: a right angle
    // gives 1 / 0.707, about 1.41. The floor of 0.5 holds bends beyond 120 degrees at 2.
    const Vector3 mitre = middle / std::max(glm::dot(middle, joint.sideOut), 1.f / LongestMitre);
    if (_cornerVertices <= 0 || glm::dot(joint.sideIn, joint.sideOut) > GentleBend) {
        AddRung(joint, mitre, -mitre);
        return;
    }
    // The inside of the bend stays at its mitre while the outside swings round it.
    const bool turnsLeft = glm::dot(glm::cross(joint.sideIn, joint.sideOut), joint.facing) < 0.f;
    // With 2 corner vertices the outside takes steps 0 to 3, at progress 0, 1/3, 2/3 and 1, so it
    // begins square to the incoming segment and ends square to the outgoing one.
    for (int step = 0; step <= _cornerVertices + 1; ++step) {
        const float progress = static_cast<float>(step) / static_cast<float>(_cornerVertices + 1);
        const Vector3 swung = DirectionOr(glm::mix(joint.sideIn, joint.sideOut, progress), middle);
        AddRung(joint, turnsLeft ? mitre : swung, turnsLeft ? -swung : -mitre);
    }
}

void StripRenderer::AddCap(const Joint& joint, bool atStart) {
    const Vector3 outward = glm::cross(joint.facing, joint.sideIn) * (atStart ? -1.f : 1.f);
    for (int step = 0; step < _capVertices; ++step) {
        // Rungs have to follow the strip's order, so the start cap runs from its tip inward and
        // the end cap outward to its tip. With 2 cap vertices the start takes 90 and then 45
        // degrees, the end 45 and then 90; angle 0 is left to the bend's own rung.
        const int fromEnd = atStart ? _capVertices - step : step + 1;
        const float angle = std::numbers::pi_v<float> / 2.f * fromEnd / _capVertices;
        const Vector3 reach = outward * std::sin(angle);
        const Vector3 side = joint.sideIn * std::cos(angle);
        AddRung(joint, reach + side, reach - side, std::cos(angle) / 2.f);
    }
}

void StripRenderer::AddRung(const Joint& joint, Vector3 toLeft, Vector3 toRight, float halfSpan) {
    const auto left = static_cast<std::uint32_t>(_vertices.size());
    _vertices.push_back(
        {joint.position + toLeft * joint.halfWidth, joint.facing, joint.color, {joint.u, 0.5f + halfSpan}});
    _vertices.push_back(
        {joint.position + toRight * joint.halfWidth, joint.facing, joint.color, {joint.u, 0.5f - halfSpan}});
    if (left > 0) {
        // The first rung has nothing to join; each later one closes a quad of two triangles with
        // the pair before it.
        _indices.insert(_indices.end(), {left - 2, left, left + 1, left - 2, left + 1, left - 1});
    }
}

} // namespace Corvel
