#pragma once

#include "engine/math/Polygon.h"
#include "engine/math/clipping/ClipOptions.h"
#include "gameplay/territory/geometry/clipping/NestedBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Corvel {

/// Polygon clipping in world units, to a ten-thousandth of a unit. Every operation answers how many points (or
/// pieces) it wrote, and may write over one of its own operands.
class IClipperLib {
public:
    static constexpr float UnitsPerWorldUnit = 10000.f;
    /// A simplified result drops the points that lie within this many integer units of a straight line.
    static constexpr double SimplifyEpsilon = 250.0;
    static constexpr double DefaultMiterLimit = 2.0;

    virtual ~IClipperLib() = default;

    virtual int ClipNonAlloc(std::span<const PointSpan> subjects, std::span<const PointSpan> clips, ClipType type,
                             FillRule fillRule, std::vector<Vector2>& result, ReturnType returnType, bool simplify) = 0;
    virtual int ClipAllNonAlloc(PointSpan subject, PointSpan clip, ClipType type, FillRule fillRule,
                                NestedBuffer& result, bool simplify) = 0;
    virtual bool IsOverlapping(PointSpan subject, PointSpan clip, FillRule fillRule) = 0;
    virtual int InflatePathNonAlloc(PointSpan path, double delta, JoinType join, EndType end,
                                    std::vector<Vector2>& result, ReturnType returnType, double miterLimit) = 0;

    std::vector<Vector2> Clip(std::span<const PointSpan> subjects, std::span<const PointSpan> clips, ClipType type,
                              FillRule fillRule, ReturnType returnType, bool simplify);
    std::vector<std::vector<Vector2>> ClipAll(PointSpan subject, PointSpan clip, ClipType type, FillRule fillRule,
                                              bool simplify);

    NestedBuffer GetNestedBuffer();
    /// Takes the buffer's storage back for reuse, and leaves it empty.
    void Return(NestedBuffer& buffer);

protected:
    /// Truncates toward zero. A value beyond 32 bits is held at the limit, and one that is not a number becomes zero.
    static std::int32_t ToUnits(float coordinate) {
        constexpr float LargestFloatIn32Bits = 2147483520.f;
        const float units = coordinate * UnitsPerWorldUnit;
        if (std::isnan(units)) {
            return 0;
        }
        return static_cast<std::int32_t>(std::clamp(units, -LargestFloatIn32Bits, LargestFloatIn32Bits));
    }

    static Vector2 ToWorld(std::int64_t x, std::int64_t y) {
        return Vector2(static_cast<float>(x), static_cast<float>(y)) / UnitsPerWorldUnit;
    }

private:
    std::vector<NestedBuffer> _buffersPool;
};

} // namespace Corvel
