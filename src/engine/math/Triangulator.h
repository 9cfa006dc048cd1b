#pragma once

#include "engine/math/Polygon.h"

#include <cstdint>
#include <vector>

namespace Corvel {

/// Cuts a polygon without holes into triangles by clipping ears. It adds and drops no point, so n points always give
/// n - 2 triangles. The outline may run either way and may touch itself; one that crosses itself is still covered,
/// as well as can be. Keep an instance to reuse its storage.
class Triangulator {
public:
    /// Three indices into `outline` for each triangle, counter-clockwise. Valid until the next call.
    std::span<const int> Triangulate(PointSpan outline);

private:
    struct Corner {
        Vector2 Point;
        int Previous;
        int Next;
        bool Clipped;
        /// Its place in the corners from left to right.
        int Rank = 0;
    };

    void Link(PointSpan outline);
    double Turn(int index) const;
    bool IsSpike(int index) const;
    bool IsEar(int index) const;
    bool Intrudes(const Corner& corner, const Vector2 (&triangle)[3]) const;
    int Flattest(int start) const;
    /// Makes the `triangle`th triangle of it.
    void Clip(int index, std::size_t triangle);
    void DropClippedCorners();
    void SortLeftToRight(PointSpan outline);
    void RankCorners(std::size_t count);

    /// Each of these may hold more than the outline needs, left from a longer one.
    std::vector<Corner> _corners;
    std::vector<int> _triangles;
    /// The corners from left to right, a column for each of their coordinates and one for their indices, so that an
    /// ear's scan tests several at once. Each column ends in a few that lie within no ear.
    std::vector<float> _leftToRightX;
    std::vector<float> _leftToRightY;
    std::vector<int> _leftToRightIndex;
    std::size_t _leftToRightCount = 0;
    std::vector<int> _bucketStarts;
    /// The clipped corners still in the columns.
    std::size_t _clippedInOrder = 0;
};

} // namespace Corvel
