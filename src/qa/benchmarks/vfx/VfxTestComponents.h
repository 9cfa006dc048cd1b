#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

namespace Corvel {

class Graphic;
class SmoothZoneBorderView;

/// Makes its graphics rebuild every frame, as a load on the interface.
class CanvasDirtyfier final : public Component {
public:
    /// A small board of tags in the world, like the match's leaderboard, all of it rebuilt every frame.
    static Ref<CanvasDirtyfier> Build(Node& parent);

    explicit CanvasDirtyfier(std::vector<Handle<Graphic>> graphics) : _graphics(std::move(graphics)) {}

private:
    void OnLateUpdate() override;

    std::vector<Handle<Graphic>> _graphics;
};

/// Rebuilds a smooth zone border from random points every few frames, as a load on the zone meshes. It waits,
/// disabled, until the analyser starts its effect.
class ZoneRoundingRendererTester final : public Component {
public:
    struct Settings {
        int VertexCount = 64;
        Vector2 XyMin{-1.f, -1.f};
        Vector2 XyMax{1.f, 1.f};
        std::uint32_t Seed = 12345;
        int FramesPerBuild = 4;
        bool RandomizeVertexCount = false;
        int MinVertexCount = 16;
        int MaxVertexCount = 256;
    };

    ZoneRoundingRendererTester(Handle<SmoothZoneBorderView> renderer, Settings settings);

    const std::vector<Vector2>& Points() const { return _points; }
    /// Fills the points afresh, x then y of each from the generator.
    void GeneratePoints(int count);
    /// Centred between the corners, zero deep.
    Bounds ComputeBounds() const;
    /// One frame while enabled: builds on every `FramesPerBuild`th.
    void Tick();

private:
    void OnUpdate() override { Tick(); }
    /// xorshift32: answers the state before the step.
    std::uint32_t NextRandom();
    float NextFloat();
    int NextInt(int min, int max);

    Handle<SmoothZoneBorderView> _renderer;
    Settings _settings;
    std::vector<Vector2> _points;
    std::uint32_t _random;
    int _frameCounter;
};

// Named parts of the zone configurator scene. They have no fields and do nothing in the game.
class ZoneConfiguratorMeshRecalculator final : public Component {};
class ZoneConfiguratorSelector final : public Component {};
class ZoneConfiguratorSkinMover final : public Component {};
class ZoneConfiguratorZone final : public Component {};

} // namespace Corvel
