/*
 * Turns closed contours into a grid of bytes that hold each texel's signed distance to the
 * outline. Of scales the points to texels, pads their bounds by Spread and hands every edge to an
 * EdgeGrid. The grid keeps the least squared distance per texel and marks where edges cross its
 * rows; Resolve sums those marks into winding numbers, which decide the sign. All edges must be
 * added before Resolve, which sums in place and so may run only once.
 */
#include "engine/text/DistanceField.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvel {

namespace {

constexpr int Spread = DistanceField::Spread;

/// Accumulates edges, in a space where texel centres lie on whole numbers.
class EdgeGrid {
public:
    EdgeGrid(int width, int height)
        : _width(width),
          _height(height),
          _squaredDistances(static_cast<size_t>(width) * height, Spread * Spread),
          _windings(_squaredDistances.size()) {}

    void Add(Vector2 from, Vector2 to) {
        // An edge without length has no direction, and projecting onto it would divide by zero.
        if (from != to) {
            MeasureAround(from, to);
            MarkCrossings(from, to);
        }
    }

    std::vector<std::uint8_t> Resolve() {
        // Every row's crossings cancel out, so one running sum serves all rows.
        for (size_t index = 1; index < _windings.size(); ++index) {
            _windings[index] += _windings[index - 1];
        }
        std::vector<std::uint8_t> texels(_windings.size());
        for (size_t index = 0; index < texels.size(); ++index) {
            // Distances start at Spread and only shrink, so the value stays within 0 and 1. A
            // texel 7 inside gets 0.5 + 7 / 28 = 0.75, stored as 191.
            const float value = 0.5f + SignedDistance(index) / (2 * Spread);
            texels[index] = static_cast<std::uint8_t>(std::lround(value * 255.f));
        }
        return texels;
    }

private:
    void MeasureAround(Vector2 from, Vector2 to) {
        // Texels outside this box are at least Spread away from the edge, which their starting
        // value already says.
        const Vector2 low = glm::max(glm::min(from, to) - static_cast<float>(Spread), 0.f);
        const Vector2 high = glm::min(glm::max(from, to) + static_cast<float>(Spread), Vector2(_width, _height) - 1.f);
        const Vector2 edge = to - from;
        const Vector2 projector = edge / glm::dot(edge, edge);
        for (int y = static_cast<int>(low.y); y <= static_cast<int>(high.y); ++y) {
            float* row = &_squaredDistances[static_cast<size_t>(y) * _width];
            for (int x = static_cast<int>(low.x); x <= static_cast<int>(high.x); ++x) {
                const Vector2 offset = Vector2(x, y) - from;
                // The clamp makes the ends count as points. For an edge from (0, 0) to (4, 0), the
                // texel (6, 3) projects to 1.5, clamped to 1, which leaves (2, 3) and a squared
                // distance of 13.
                const Vector2 away = offset - edge * std::clamp(glm::dot(offset, projector), 0.f, 1.f);
                row[x] = std::min(row[x], glm::dot(away, away));
            }
        }
    }

    void MarkCrossings(Vector2 from, Vector2 to) {
        // The upper end is left out, so a corner lying on a row counts once: y from 1 to 3 marks
        // rows 1 and 2. A level edge marks none, which also avoids a division by zero below.
        const auto firstRow = static_cast<int>(std::ceil(std::min(from.y, to.y)));
        const auto endRow = static_cast<int>(std::ceil(std::max(from.y, to.y)));
        for (int y = firstRow; y < endRow; ++y) {
            const float x = std::lerp(from.x, to.x, (static_cast<float>(y) - from.y) / (to.y - from.y));
            _windings[static_cast<size_t>(y) * _width + static_cast<size_t>(std::ceil(x))] += to.y > from.y ? 1 : -1;
        }
    }

    float SignedDistance(size_t index) const {
        const float distance = std::sqrt(_squaredDistances[index]);
        if (_windings[index] == 0) {
            return -distance;
        }
        // Where two strokes overlap, an edge runs through the inside of the shape and must not show as a seam.
        const bool isBuried = _windings[index - 1] != 0 && _windings[index + 1] != 0 &&
                              _windings[index - _width] != 0 && _windings[index + _width] != 0;
        return isBuried ? std::max(distance, BuriedDepth) : distance;
    }

    /// The least distance from a straight edge at which all four neighbours of a texel are inside.
    static constexpr float BuriedDepth = 0.71f;

    int _width;
    int _height;
    std::vector<float> _squaredDistances;
    std::vector<int> _windings;
};

} // namespace

DistanceField DistanceField::Of(std::span<const std::vector<Vector2>> contours) {
    if (contours.empty()) {
        return {};
    }
    Vector2 low(std::numeric_limits<float>::max());
    Vector2 high = -low;
    for (const auto& contour : contours) {
        for (const Vector2 point : contour) {
            low = glm::min(low, point * TexelsPerEm);
            high = glm::max(high, point * TexelsPerEm);
        }
    }
    DistanceField field;
    field.left = static_cast<int>(std::floor(low.x)) - Spread;
    field.bottom = static_cast<int>(std::floor(low.y)) - Spread;
    field.width = static_cast<int>(std::ceil(high.x)) + Spread - field.left;
    field.height = static_cast<int>(std::ceil(high.y)) + Spread - field.bottom;

    EdgeGrid grid(field.width, field.height);
    const Vector2 firstCenter = Vector2(field.left, field.bottom) + 0.5f;
    for (const auto& contour : contours) {
        // Starting from the last point closes the contour.
        Vector2 previous = contour.back();
        for (const Vector2 point : contour) {
            grid.Add(previous * TexelsPerEm - firstCenter, point * TexelsPerEm - firstCenter);
            previous = point;
        }
    }
    field.texels = grid.Resolve();
    return field;
}

} // namespace Corvel
