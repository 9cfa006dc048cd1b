#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvel {

class LineRenderer;
class Material;
class Node;
class ProceduralLineRenderer;

/// One trail of the benchmark, grown one point a tick.
class IBenchmarkTrail {
public:
    virtual ~IBenchmarkTrail() = default;
    virtual void Append(int tickIndex) = 0;
    virtual void Cleanup() = 0;
};

/// The old way: a line renderer each for the main, cut and highlight lines.
class LegacyBenchmarkTrail final : public IBenchmarkTrail {
public:
    LegacyBenchmarkTrail(Handle<LineRenderer> main, Handle<LineRenderer> cut, Handle<LineRenderer> highlight,
                         Vector2 center, float phaseOffset, Vector3 origin);
    void Append(int tickIndex) override;
    void Cleanup() override {}

private:
    Handle<LineRenderer> _main;
    Handle<LineRenderer> _cut;
    Handle<LineRenderer> _highlight;
    Vector2 _center;
    float _phaseOffset;
    /// The lines take world positions, and the stage lies away from the world's origin.
    Vector3 _origin;
};

/// The game's way: one mesh with all three strips.
class ProceduralBenchmarkTrail final : public IBenchmarkTrail {
public:
    ProceduralBenchmarkTrail(Handle<ProceduralLineRenderer> renderer, Vector2 center, float phaseOffset);
    void Append(int tickIndex) override;
    void Cleanup() override {}

private:
    Handle<ProceduralLineRenderer> _renderer;
    Vector2 _center;
    float _phaseOffset;
};

/// Makes, grows and clears the benchmark's trails, all of one kind at a time, under one parent.
class BenchmarkTrailSpawner {
public:
    BenchmarkTrailSpawner(Node& parent, Ref<Material> main, Ref<Material> cut, Ref<Material> overlay);

    bool IsProcedural() const { return _isProcedural; }
    int TrailCount() const { return static_cast<int>(_activeTrails.size()); }

    void Spawn(int count, bool useProcedural);
    void Append(int tickIndex);
    /// Also destroys every other child of the parent.
    void Clear();

    static Handle<LineRenderer> CreateLine(Node& parent, std::string name, const Ref<Material>& material, float z,
                                           float width);

private:
    std::vector<std::unique_ptr<IBenchmarkTrail>> _activeTrails;
    Handle<Node> _parent;
    Ref<Material> _mainMaterial;
    Ref<Material> _cutMaterial;
    Ref<Material> _overlayMaterial;
    bool _isProcedural = false;
};

} // namespace Corvel
