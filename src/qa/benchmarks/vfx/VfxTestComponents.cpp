/*
 * Puts a repeatable load on rendering: one component marks its canvas graphics dirty at every late
 * update, the other rebuilds a zone border from pseudo-random points every few ticks. The points
 * follow from the settings and their seed alone, so equal settings replay equal shapes.
 */
#include "qa/benchmarks/vfx/VfxTestComponents.h"

#include "engine/canvas/Graphic.h"
#include "gameplay/vfx/zones/SmoothZoneBorderView.h"

#include <bit>

namespace Corvel {

void CanvasDirtyfier::OnLateUpdate() {
    for (const Handle<Graphic>& graphic : _graphics) {
        if (graphic) {
            graphic->SetLayoutDirty();
            graphic->SetMeshDirty();
        }
    }
}

ZoneRoundingRendererTester::ZoneRoundingRendererTester(Handle<SmoothZoneBorderView> renderer, Settings settings)
    : _renderer(std::move(renderer)), _settings(settings), _random(settings.Seed) {
    _points.reserve(
        static_cast<std::size_t>(settings.RandomizeVertexCount ? settings.MaxVertexCount : settings.VertexCount));
    // NextRandom answers the state from before its step, so the first draw is the seed itself and
    // is thrown away here.
    NextRandom();
    // So that the first enabled frame builds.
    _frameCounter = _settings.FramesPerBuild - 1;
}

// An xorshift generator; its state must not be zero, since zero steps to zero.
std::uint32_t ZoneRoundingRendererTester::NextRandom() {
    const std::uint32_t drawn = _random;
    _random ^= _random << 13;
    _random ^= _random >> 17;
    _random ^= _random << 5;
    return drawn;
}

float ZoneRoundingRendererTester::NextFloat() {
    // The top 23 bits become the mantissa of a float in [1, 2): a draw of 0x80000000 gives 1.5,
    // and so 0.5.
    return std::bit_cast<float>((NextRandom() >> 9) | 0x3f800000u) - 1.f;
}

int ZoneRoundingRendererTester::NextInt(int min, int max) {
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Excludes max: for 3 and 11, a draw of 0x80000000 gives 3 + 4 = 7.
    return min + static_cast<int>((static_cast<std::uint64_t>(NextRandom()) * span) >> 32);
}

void ZoneRoundingRendererTester::GeneratePoints(int count) {
    _points.clear();
    const Vector2 size = _settings.XyMax - _settings.XyMin;
    for (int index = 0; index < count; ++index) {
        const float x = _settings.XyMin.x + size.x * NextFloat();
        const float y = _settings.XyMin.y + size.y * NextFloat();
        _points.emplace_back(x, y);
    }
}

// Taken from the settings' rectangle, not from the points, so it is the same for every build.
Bounds ZoneRoundingRendererTester::ComputeBounds() const {
    const Vector2 center = (_settings.XyMin + _settings.XyMax) * 0.5f;
    const Vector2 half = (_settings.XyMax - _settings.XyMin) * 0.5f;
    return {Vector3(center - half, 0.f), Vector3(center + half, 0.f)};
}

void ZoneRoundingRendererTester::Tick() {
    if (++_frameCounter < _settings.FramesPerBuild) {
        return;
    }
    _frameCounter = 0;
    if (!_renderer) {
        return;
    }
    // The 1 is added because NextInt excludes its upper end.
    const int count = _settings.RandomizeVertexCount ? NextInt(_settings.MinVertexCount, _settings.MaxVertexCount + 1)
                                                     : _settings.VertexCount;
    GeneratePoints(count);
    _renderer->Build(_points, ComputeBounds());
}

} // namespace Corvel
