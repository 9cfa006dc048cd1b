#pragma once

#include "engine/canvas/Image.h"

#include <array>

namespace Corvel {

/// An image whose four corners can be moved. A sliced one stays as it is.
class FreeformImage : public Image {
public:
    /// Lower left, upper left, upper right, lower right.
    using CornerOffsets = std::array<Vector2, 4>;

    explicit FreeformImage(const CornerOffsets& offsets) : _offsets(offsets) {}

protected:
    void BuildMesh(CanvasMesh& mesh) override;

private:
    CornerOffsets _offsets;
};

/// A parallelogram: the top edge moves right by x, and the right edge up by y.
class SkewedImage final : public FreeformImage {
public:
    explicit SkewedImage(Vector2 skew)
        : FreeformImage({-skew, Vector2(skew.x, -skew.y), skew, Vector2(-skew.x, skew.y)}) {}
};

/// A sliced image whose middle ornament keeps its size, while the bands around it stretch.
class CenterFixedImage final : public Image {
public:
    /// The ornament, in fractions of the sprite.
    explicit CenterFixedImage(const Rect& centerArea, bool fillCenter = true)
        : _centerArea(centerArea), _fillCenter(fillCenter) {}

private:
    void BuildMesh(CanvasMesh& mesh) override;

    Rect _centerArea;
    bool _fillCenter;
};

} // namespace Corvel
