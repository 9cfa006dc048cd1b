/*
 * Bends a canvas mesh into a moving sine wave. While the strength is above zero, each update marks
 * the mesh dirty, and ModifyMesh then shifts the vertices across the wave axis by what WaveAt
 * gives for their place along it. A plain quad is first cut into strips, since four corners alone
 * cannot show a curve.
 */
#include "ui/effects/UIWaveDeform.h"

#include "engine/canvas/CanvasMesh.h"
#include "engine/math/Random.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

namespace {

constexpr int QuadCorners = 4;
constexpr int FewestSegments = 4;
constexpr int MostSegments = 32;

} // namespace

void UIWaveDeform::WaveFlag(Node& border, Node& flag, float borderHeight, float inset, float strength) {
    // The same swing in units on both, and the same phase, so that the border follows the flag.
    const auto wave = [strength, borderHeight](Node& graphic, float height) {
        auto& effect = graphic.Add<UIWaveDeform>();
        effect.RandomizePhase = false;
        // ModifyMesh multiplies the strength by the graphic's own height, so a lower graphic needs
        // a larger share. With a border of 100, an inset of 10 and a strength of 0.1, the flag is
        // 80 high and gets 0.125: both swing by 10 units.
        effect.Strength = strength * borderHeight / height;
    };
    wave(border, borderHeight);
    wave(flag, borderHeight - 2.f * inset);
}

void UIWaveDeform::OnEnable() {
    MeshEffect::OnEnable();
    if (RandomizePhase) {
        Phase = Random::Cosmetic().Value();
    }
}

void UIWaveDeform::OnUpdate() {
    if (Strength > 0.f) {
        SetMeshDirty();
    }
}

void UIWaveDeform::ModifyMesh(CanvasMesh& mesh) {
    const bool isQuad = mesh.VertexCount() == QuadCorners;
    // Measured before the quad is subdivided and before any vertex moves, so that the shifts do
    // not feed back into the area.
    const Rect area = isQuad ? mesh.Extent() : GetRect();
    if (isQuad) {
        Subdivide(mesh);
    }
    const int across = 1 - WaveAxis;
    for (CanvasVertex& vertex : mesh.Vertices()) {
        const float along = Math::InverseLerp(area.Min()[WaveAxis], area.Max()[WaveAxis], vertex.position[WaveAxis]);
        vertex.position[across] += area.Size()[across] * WaveAt(along);
    }
}

void UIWaveDeform::Subdivide(CanvasMesh& mesh) const {
    std::array<CanvasVertex, QuadCorners> corners;
    // The corners are copied out because the mesh is cleared before they are blended. The names
    // below rely on this order of the quad's vertices.
    std::ranges::copy(mesh.Vertices(), corners.begin());
    const auto& [lowerLeft, upperLeft, upperRight, lowerRight] = corners;
    Vector2Int cells(1);
    cells[WaveAxis] = std::clamp(Segments, FewestSegments, MostSegments);

    mesh.Clear();
    for (int row = 0; row <= cells.y; ++row) {
        for (int column = 0; column <= cells.x; ++column) {
            const Vector2 at = Vector2(column, row) / Vector2(cells);
            const int added =
                mesh.AddVertex(Blend(Blend(lowerLeft, lowerRight, at.x), Blend(upperLeft, upperRight, at.x), at.y));
            if (row > 0 && column > 0) {
                // A row holds cells.x + 1 vertices. With 16 cells across, the vertex below number
                // 20 is number 3.
                const int below = added - (cells.x + 1);
                mesh.AddTriangle(below - 1, added - 1, added);
                mesh.AddTriangle(added, below, below - 1);
            }
        }
    }
}

float UIWaveDeform::WaveAt(float along) const {
    const bool isMirrored = Owner().LocalScale()[WaveAxis] < 0.f;
    // A negative scale flips the graphic on screen, so the head changes ends here to stay on the
    // side that was asked for.
    const float fromHead = HeadAtStart != isMirrored ? along : 1.f - along;
    const float waves = Phase + fromHead * Frequency - Time::UnscaledNow() * Speed;
    // With a positive HeadHold the power is 0 at the head and 1 at the far end, so the swing grows
    // from nothing to the full strength.
    return Strength * std::pow(fromHead, HeadHold) * std::sin(Math::Tau * waves);
}

} // namespace Corvel
