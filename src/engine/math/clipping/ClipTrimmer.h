#pragma once

#include "engine/math/clipping/Path64.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace Corvel {

/// An operand of a boolean operation, in the order it was added.
struct ClipOperand {
    PathView64 Path;
    bool IsClip = false;
};

/// Shortens a difference's or an intersection's clip paths where they leave the subjects' band of heights.
///
/// Such an operation has output only between the lowest and the highest subject point, and the clipping library
/// sweeps the plane from one end to the other. A stretch of a clip path that lies wholly above the band, or wholly
/// below it, can be cut down to its ends and the points where it turns: every edge that reaches the band keeps its
/// ends, the clip winds as before round every point of the band, the heights at which the sweep stops inside the band
/// stay the same, and so do the library's local minima, the outline's tops, beyond it. The library then builds the
/// same pieces, point for point, as long as it meets the edges coming down into the band in the same order. The
/// trimmer checks that, and the library's own removal of repeated and collinear points, and declines whenever either
/// could differ.
class ClipTrimmer {
public:
    /// Finds the stretches to shorten. False when there is none, or when the shortened operands could give another
    /// result; the operands then go in as they are.
    bool Trim(std::span<const ClipOperand> operands);

    /// Operand `index` of the last `Trim` as the library should get it, once that returned true.
    PathView64 Trimmed(std::size_t index) const;

    /// The heights from the lowest to the highest subject point.
    struct Band {
        std::int64_t Low = std::numeric_limits<std::int64_t>::max();
        std::int64_t High = std::numeric_limits<std::int64_t>::min();

        void Cover(PathView64 path);
        bool IsEmpty() const { return Low > High; }
    };

    /// Whether the library would keep the path as it is: no point equal to the next or in line with its neighbours,
    /// and not level.
    static bool IsClean(PathView64 path);
    /// Whether no point but the two ends of the stretch equals the next or lies in line with its neighbours.
    static bool IsCleanWithin(PathView64 stretch);

private:
    static bool MayReachOutside(std::span<const ClipOperand> operands);
    Band CleanAll();
    bool ShortenClips(const Band& band);
    PathView64 Clean(PathView64 path);
    std::optional<std::uint32_t> UnlinkRepeatsAndLines(PathView64 path, std::uint32_t count);
    void LinkRing(std::uint32_t count);
    PathView64 CopyRingUnlessLevel(PathView64 path, std::uint32_t start);
    PathView64 Shorten(PathView64 ring, const Band& band, bool& shortenedAbove);
    bool KeepTurnsOfRun(PathView64 points, std::size_t first, std::size_t last);
    bool EntersInOrder(std::int64_t high);

    std::span<const ClipOperand> _operands;
    /// The rings written here; reserved beforehand, so that they never move.
    Path64 _points;
    /// The library's form of each operand, and the form it gets: the same for all but a shortened clip.
    std::vector<PathView64> _cleaned;
    std::vector<PathView64> _shortened;
    std::vector<bool> _changed;
    std::vector<std::uint32_t> _next;
    std::vector<std::uint32_t> _previous;
    std::vector<std::int64_t> _crossings;
    Path64 _kept;
};

} // namespace Corvel
