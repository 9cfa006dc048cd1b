/*
 * Draws the water as one sprite with a vertical gradient and lays a grid of waves over it.
 * OnUpdate advances a clock and marks the mesh dirty; BuildMesh then has AddWave work out each
 * wave from that clock and its cell, so no wave is stored.
 */
#include "ui/kit/parts/SeaBackdrop.h"

#include "engine/runtime/Time.h"

#include <cmath>
#include <numbers>

namespace Corvel::Kit {
namespace {

/// Each cell of this size holds one wave.
constexpr float CellWidth = 360.f;
constexpr float CellHeight = 210.f;
constexpr float WaveLifeSeconds = 9.f;
constexpr float WaveDrift = 70.f;
constexpr float WaveFoam = 0.34f;
constexpr float WaveThickness = 7.f;
constexpr float CrestRadius = 24.f;
constexpr float CrestDegrees = 96.f;

/// From 0 to 1, the same for the same arguments; the game's own chance is left alone.
float Scatter(int column, int row, int salt) {
    // A large factor on the sine leaves a fraction that jumps between neighbouring cells.
    const float noise = std::sin(static_cast<float>(column * 127 + row * 311 + salt * 74) * 0.917f) * 4375.85f;
    return noise - std::floor(noise);
}

} // namespace

void SeaBackdrop::BuildMesh(CanvasMesh& mesh) {
    mesh.AddSprite(GetRect(), {}, GetColor());
    // This recolours every vertex in the mesh, so it must run before the waves are added.
    for (CanvasVertex& vertex : mesh.Vertices()) {
        vertex.color = WaterAt(vertex.position.y);
    }
    for (int row = 0; row < static_cast<int>(GetRect().height / CellHeight); ++row) {
        // The 0.1 keeps a column that is barely short: a width of 1050 gives 2.92, then 3.02, so 3
        // columns.
        for (int column = 0; column < static_cast<int>(GetRect().width / CellWidth + 0.1f); ++column) {
            AddWave(mesh, column, row);
        }
    }
}

void SeaBackdrop::OnUpdate() {
    // The wrap does not show, because a wave's age keeps only the fraction of this quotient.
    _seconds = std::fmod(_seconds + Time::UnscaledDelta(), WaveLifeSeconds);
    SetMeshDirty();
}

Color SeaBackdrop::WaterAt(float y) const {
    return Lerp(Theme::SeaBottom, Theme::SeaTop, (y - GetRect().y) / std::max(GetRect().height, 1.f)) * GetColor();
}

void SeaBackdrop::AddWave(CanvasMesh& mesh, int column, int row) const {
    const float age = std::fmod(_seconds / WaveLifeSeconds + Scatter(column, row, 0), 1.f);
    const Vector2 cell =
        Vector2(column, row) + 0.15f + 0.7f * Vector2{Scatter(column, row, 1), Scatter(column, row, 2)};
    const Vector2 middle =
        GetRect().Min() + cell * Vector2{CellWidth, CellHeight} + Vector2{(age - 0.5f) * WaveDrift, 0.f};
    // Mixed with the water instead of laid over it, so that the three arcs show no seams.
    const Color water = WaterAt(middle.y);
    // The foam is nil at ages 0 and 1, which hides the jump back to the start of the drift.
    const Color foam =
        Lerp(water, Colors::White.WithAlpha(water.a), WaveFoam * std::sin(age * std::numbers::pi_v<float>));

    const float half = glm::radians(CrestDegrees * 0.5f);
    // Neighbouring centres lie one chord apart, about 35.7, and are shifted up or down so that the
    // arcs' ends meet at the height of the middle.
    const Vector2 step = CrestRadius * Vector2{2.f * std::sin(half), std::cos(half)};
    for (const float place : {-1.f, 0.f, 1.f}) {
        const float up = place == 0.f ? -1.f : 1.f;
        mesh.AddArc(middle + step * Vector2{place, -up}, CrestRadius + WaveThickness * 0.5f, WaveThickness,
                    up * 90.f - CrestDegrees * 0.5f, CrestDegrees, foam);
    }
}

} // namespace Corvel::Kit
