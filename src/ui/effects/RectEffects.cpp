/*
 * Changes vertex positions, colours or extra data by where each vertex lies in the graphic's
 * rectangle, except for GraphicTint, which multiplies by one colour throughout. Its Apply puts the
 * effect on each graphic of a tree and marks the mesh dirty.
 */
#include "ui/effects/RectEffects.h"

#include "engine/canvas/Graphic.h"
#include "engine/scene/Node.h"

namespace Corvel {

namespace {

Vector2 PlaceIn(const Rect& rect, const CanvasVertex& vertex) {
    return {Math::InverseLerp(rect.x, rect.XMax(), vertex.position.x),
            Math::InverseLerp(rect.y, rect.YMax(), vertex.position.y)};
}

} // namespace

void UITextureSkew::ModifyMesh(CanvasMesh& mesh) {
    const Rect& rect = GetRect();
    if (rect.IsEmpty()) {
        return;
    }
    for (CanvasVertex& vertex : mesh.Vertices()) {
        // Runs from -1 to 1 across the rectangle: with a skew of (10, 0), the top edge moves 10
        // right and the bottom edge 10 left. The check above avoids dividing by an empty size.
        const Vector2 side = 2.f * (ToVector2(vertex.position) - rect.Center()) / rect.Size();
        vertex.position += Vector3(_skew.x * side.y, _skew.y * side.x, 0.f);
    }
}

void UIAlphaGradientSetter::ModifyMesh(CanvasMesh& mesh) {
    for (CanvasVertex& vertex : mesh.Vertices()) {
        const float height = PlaceIn(GetRect(), vertex).y;
        if (_useExtra) {
            vertex.extra = {height, Owner().Position2D(), vertex.extra.w};
        } else {
            vertex.color.a = Color32::ToByte(height);
        }
    }
}

void UIWriteUvs::ModifyMesh(CanvasMesh& mesh) {
    for (CanvasVertex& vertex : mesh.Vertices()) {
        vertex.extra = {PlaceIn(GetRect(), vertex), 0.f, 0.f};
    }
}

void GraphicTint::Apply(Node& root, const Color& tint) {
    for (const Handle<Graphic>& graphic : root.GetAllInChildren<Graphic>(Search::IncludeInactive)) {
        // Reuses an effect already there, so a second call replaces the tint rather than
        // multiplying it again.
        graphic->Owner().GetOrAdd<GraphicTint>()._tint = tint;
        graphic->SetMeshDirty();
    }
}

void GraphicTint::ModifyMesh(CanvasMesh& mesh) {
    for (CanvasVertex& vertex : mesh.Vertices()) {
        vertex.color = vertex.color.ToColor() * _tint;
    }
}

} // namespace Corvel
