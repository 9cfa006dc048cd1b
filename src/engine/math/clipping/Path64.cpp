/*
 * Computes a ring's signed area by summing trapezoids between its edges and the x axis.
 */
#include "engine/math/clipping/Path64.h"

namespace Corvel {

double SignedArea64(PathView64 path) {
    if (path.size() < 3) {
        return 0.0;
    }
    double twiceArea = 0.0;
    Point64 previous = path.back();
    for (const Point64 point : path) {
        // Converted before multiplying, as the 64-bit product of large coordinates could overflow.
        twiceArea += static_cast<double>(previous.X - point.X) * static_cast<double>(previous.Y + point.Y);
        previous = point;
    }
    return twiceArea * 0.5;
}

} // namespace Corvel
