#pragma once

#include "engine/math/Polygon.h"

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
        /// Its place in `_leftToRight`.
        int Rank = 0;
    };
    struct SortedCorner {
        Vector2 Point;
        int Index;
    };

    void Link(PointSpan outline);
    double Turn(int index) const;
    bool IsSpike(int index) const;
    bool IsEar(int index) const;
    bool Intrudes(const Corner& corner, const Vector2 (&triangle)[3]) const;
    int Flattest(int start) const;
    void Clip(int index);
    void DropClippedCorners();
    void RankCorners();

    std::vector<Corner> _corners;
    std::vector<SortedCorner> _leftToRight;
    std::vector<int> _triangles;
    /// The clipped corners still in `_leftToRight`.
    std::size_t _clippedInOrder = 0;
};

} // namespace Corvel
