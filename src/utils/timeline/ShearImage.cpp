/*
 * Builds the ordinary image mesh, then shifts its vertices in proportion to their distance from
 * the pivot; an empty rectangle returns before the divisions.
 */
#include "utils/timeline/ShearImage.h"

namespace Corvel {

void ShearImage::BuildMesh(CanvasMesh& mesh) {
    Image::BuildMesh(mesh);
    const Rect& rect = GetRect();
    if (rect.IsEmpty()) {
        return;
    }
    const Vector2 pivot = rect.Min() + rect.Size() * _shearPivot;
    for (CanvasVertex& vertex : mesh.Vertices()) {
        vertex.position.x += (vertex.position.y - pivot.y) * _shear.x / rect.height;
        vertex.position.y += (vertex.position.x - pivot.x) * _shear.y / rect.width;
    }
}

} // namespace Corvel
