/*
 * Creates and grows the trails that the benchmark compares, either as three line renderers each or
 * as one procedural renderer each. The spawner places every trail by its index through
 * DeterministicTrailMotion, gives it its first point, and then forwards each tick to all of them.
 * Both kinds compute the head from the same centre and phase, so they draw the same paths. The
 * kinds differ in where the stage's origin enters: in the points for the legacy lines, in the
 * node's position for the procedural ones.
 */
#include "qa/benchmarks/trails/BenchmarkTrails.h"

#include "engine/data/FormatText.h"
#include "engine/render/Material.h"
#include "engine/render/renderers/LineRenderer.h"
#include "engine/scene/Node.h"
#include "gameplay/vfx/trails/ProceduralLineRenderer.h"
#include "qa/benchmarks/trails/DeterministicTrailMotion.h"

namespace Corvel {

namespace {

// Separate depths keep the three lines of a trail, which share x and y, out of one plane.
constexpr float MainZ = 0.5f;
constexpr float CutZ = 0.f;
constexpr float HighlightZ = -0.5f;

// The line has to grow before the write, as the new point's index is the old count: with 3 points
// it grows to 4 and fills index 3.
void AddPoint(LineRenderer& line, Vector3 point) {
    const int count = line.PositionCount();
    line.SetPositionCount(count + 1);
    line.SetPosition(count, point);
}

} // namespace

LegacyBenchmarkTrail::LegacyBenchmarkTrail(Handle<LineRenderer> main, Handle<LineRenderer> cut,
                                           Handle<LineRenderer> highlight, Vector2 center, float phaseOffset,
                                           Vector3 origin)
    : _main(std::move(main)),
      _cut(std::move(cut)),
      _highlight(std::move(highlight)),
      _center(center),
      _phaseOffset(phaseOffset),
      _origin(origin) {}

void LegacyBenchmarkTrail::Append(int tickIndex) {
    // GetPosition ignores its trail index, so the 0 is no mistake for trails further on; `_center`
    // and `_phaseOffset` are what set them apart.
    const Vector2 head = DeterministicTrailMotion::GetPosition(tickIndex, 0, _center, _phaseOffset);
    AddPoint(*_main, _origin + Vector3(head.x, head.y, MainZ));
    AddPoint(*_cut, _origin + Vector3(head.x, head.y, CutZ));
    AddPoint(*_highlight, _origin + Vector3(head.x, head.y, HighlightZ));
}

ProceduralBenchmarkTrail::ProceduralBenchmarkTrail(Handle<ProceduralLineRenderer> renderer, Vector2 center,
                                                   float phaseOffset)
    : _renderer(std::move(renderer)), _center(center), _phaseOffset(phaseOffset) {}

void ProceduralBenchmarkTrail::Append(int tickIndex) {
    // No origin is added here, because Spawn has moved the renderer's node there.
    _renderer->Append(DeterministicTrailMotion::GetPosition(tickIndex, 0, _center, _phaseOffset));
}

BenchmarkTrailSpawner::BenchmarkTrailSpawner(Node& parent, Ref<Material> main, Ref<Material> cut, Ref<Material> overlay)
    : _parent(parent),
      _mainMaterial(std::move(main)),
      _cutMaterial(std::move(cut)),
      _overlayMaterial(std::move(overlay)) {}

Handle<LineRenderer> BenchmarkTrailSpawner::CreateLine(Node& parent, std::string name, const Ref<Material>& material,
                                                       float z, float width) {
    Node& node = parent.CreateChild(std::move(name));
    node.SetLocalPosition({0.f, 0.f, z});
    auto& line = node.Add<LineRenderer>();
    line.SetMaterial(material);
    // Without a material the line keeps the colours it was created with.
    if (material) {
        line.SetColors(material->MainColor(), material->MainColor());
    }
    line.SetWidths(width, width);
    line.SetPositionCount(0);
    // Points are taken as world positions, so the node's own place and `z` don't shift them; the
    // depth comes from Append.
    line.SetUseWorldSpace(true);
    return line;
}

void BenchmarkTrailSpawner::Spawn(int count, bool useProcedural) {
    // Clearing first keeps the two kinds from ever standing side by side, and lets the indices
    // start at 0 again.
    Clear();
    _isProcedural = useProcedural;
    const Vector3 origin = _parent->Position();
    for (int index = 0; index < count; ++index) {
        const Vector2 center = DeterministicTrailMotion::GetSpawnCenter(index, count);
        const float phase = DeterministicTrailMotion::GetPhaseOffset(index);
        Node& node = _parent->CreateChild(FormatText("Trail_{0}", index));
        node.SetPosition(origin + Vector3(center.x, center.y, 0.f));
        std::unique_ptr<IBenchmarkTrail> trail;
        if (useProcedural) {
            const Ref<ProceduralLineRenderer> renderer = ProceduralLineRenderer::Build(node);
            renderer->Init(index, /*useHighlight=*/true);
            // Its start-up hands it to the match's container of trails; the benchmark keeps it on its own stage.
            renderer->Owner().SetParent(&node, /*keepWorldPose=*/false);
            // The origin and not the trail's centre: the centre is already part of every point
            // that Append passes, and would count twice.
            renderer->Owner().SetPosition(origin);
            renderer->SetMaterial(0, _mainMaterial);
            renderer->SetMaterial(1, _cutMaterial);
            renderer->SetMaterial(2, _overlayMaterial);
            trail = std::make_unique<ProceduralBenchmarkTrail>(renderer, center, phase);
        } else {
            trail = std::make_unique<LegacyBenchmarkTrail>(
                CreateLine(node, "Main", _mainMaterial, MainZ, 1.f),
                CreateLine(node, "Cut", _cutMaterial, CutZ, 0.852f),
                CreateLine(node, "Highlight", _overlayMaterial, HighlightZ, 1.8f), center, phase, origin);
        }
        // Must follow the creation of the lines or the renderer, because it reaches only the nodes
        // that already hang below this one.
        node.SetLayerRecursively(_parent->Layer());
        // The point of tick 0 is laid here, so a later Append(0) would add the same point a second
        // time.
        trail->Append(0);
        _activeTrails.push_back(std::move(trail));
    }
}

void BenchmarkTrailSpawner::Append(int tickIndex) {
    for (const std::unique_ptr<IBenchmarkTrail>& trail : _activeTrails) {
        trail->Append(tickIndex);
    }
}

void BenchmarkTrailSpawner::Clear() {
    for (const std::unique_ptr<IBenchmarkTrail>& trail : _activeTrails) {
        trail->Cleanup();
    }
    _activeTrails.clear();
    // The trails are dropped even when the parent is already gone; only the destruction of nodes
    // needs it.
    if (!_parent) {
        return;
    }
    // A list of its own, holding references, so that destroying a child can't disturb the walk. It
    // runs from the last child to the first.
    const std::vector<Ref<Node>> children = _parent->Children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        Destroy(**child);
    }
}

} // namespace Corvel
