#pragma once

#include "core/utils/CustomShape.h"
#include "engine/math/Polygon.h"

namespace Corvel {

/// A catalogue of outlines. tools/draw-shapes writes the shipped ones.
class CustomShapeData {
public:
    /// Arenas, as large as a country.
    static const CustomShapeData& OrganicShapes();
    /// The bots' start zones.
    static CustomShapeData& IrregularShapes();

    std::vector<CustomShape> circularShapes;
    CORVEL_FIELDS(circularShapes)

    int ShapeCount() const { return static_cast<int>(circularShapes.size()); }
    /// The index wraps around. Empty when there are no shapes.
    PointSpan GetCustomShapeByIndex(int index) const;
    /// Any but the last one that was picked, turned at random. Empty when there is none, or no area is asked for.
    std::vector<Vector2> GetShapePointsForTargetArea(Vector2 center, float targetArea);

private:
    PointSpan PickAtRandom();

    int _lastUsedIndex = -1;
};

} // namespace Corvel
