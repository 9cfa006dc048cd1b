#pragma once

#include "skins/generator/FigurePiece.h"

#include <optional>
#include <span>
#include <string_view>

namespace Corvel {

class MeshBuilder;
class RecipeLine;

/// Makes the shapes that recipes name, each with as many faces as its size deserves.
class FigureShapes {
public:
    /// At a detail of 1 a character can fill the screen.
    explicit FigureShapes(float detail) : _detail(detail) {}

    /// Reads the shape's numbers from the line.
    FigurePiece Make(std::string_view shape, RecipeLine& line) const;

private:
    using Numbers = std::span<const float>;

    FigurePiece Ball(Numbers n) const;
    FigurePiece Box(Numbers n) const;
    FigurePiece Cone(Numbers n) const;
    FigurePiece Pill(Numbers n) const;
    FigurePiece Hoop(Numbers n) const;
    FigurePiece Lathe(Numbers n) const;
    FigurePiece Slab(Numbers n) const;
    FigurePiece Star(Numbers n) const;
    FigurePiece Tube(Numbers n) const;
    FigurePiece Patch(Numbers n) const;
    FigurePiece Stroke(Numbers n) const;

    int SegmentsFor(float radius) const;
    MeshBuilder BuilderFor(float radius) const;
    /// A flowing line through the points, in steps of about `step` at full detail.
    std::vector<Vector3> Flow(std::span<const Vector3> points, float step) const;
    FigurePiece RoundedSlab(std::span<const Vector2> corners, float thickness) const;

    float _detail;
};

} // namespace Corvel
