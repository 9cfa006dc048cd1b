#include "engine/math/clipping/ClipTrimmer.h"

#include <algorithm>

namespace Corvel {

namespace {

/// Within this range the library's products fit in 64 bits, and it works with them alone.
constexpr std::int64_t ExactRange = 0x3FFFFFFF;

bool InRange(Point64 point) {
    return point.X >= -ExactRange && point.X <= ExactRange && point.Y >= -ExactRange && point.Y <= ExactRange;
}

/// The library's test for three points on one line.
bool InLine(Point64 a, Point64 b, Point64 c) {
    return (a.Y - b.Y) * (b.X - c.X) == (a.X - b.X) * (b.Y - c.Y);
}

/// Where the edge from `a` to `b` meets the height `y`, rounded as the library rounds it.
std::int64_t XAt(Point64 a, Point64 b, std::int64_t y) {
    const Point64 bottom = a.Y >= b.Y ? a : b;
    const Point64 top = a.Y >= b.Y ? b : a;
    if (y == top.Y) {
        return top.X;
    }
    const double slope = static_cast<double>(top.X - bottom.X) / static_cast<double>(top.Y - bottom.Y);
    const double offset = slope * static_cast<double>(y - bottom.Y);
    return bottom.X + static_cast<std::int64_t>(offset < 0.0 ? offset - 0.5 : offset + 0.5);
}

/// 1 above the band, -1 below it, 0 within.
int SideOf(std::int64_t y, const ClipTrimmer::Band& band) {
    return y > band.High ? 1 : (y < band.Low ? -1 : 0);
}

/// Whether three points in a row of the path lie on one side of the band.
bool HasRunOutside(PathView64 path, const ClipTrimmer::Band& band) {
    int side = 0;
    int row = 0;
    for (const Point64 point : path) {
        const int pointSide = SideOf(point.Y, band);
        row = pointSide != 0 && pointSide == side ? row + 1 : 1;
        side = pointSide;
        if (side != 0 && row >= 3) {
            return true;
        }
    }
    return false;
}

/// The last point of the run from `first` on that lies on the band's `side`.
std::size_t EndOfRun(PathView64 points, std::size_t first, int side, const ClipTrimmer::Band& band) {
    std::size_t last = first;
    while (last + 1 < points.size() && SideOf(points[last + 1].Y, band) == side) {
        ++last;
    }
    return last;
}

/// How many points of the path the library keeps once it drops the copies of the first point at the end, and the
/// repeats before them.
std::size_t CountWithoutClosingRepeats(PathView64 path) {
    if (path.empty()) {
        return 0;
    }
    std::size_t last = path.size() - 1;
    while (last > 0 && path[last] == path[0]) {
        --last;
    }
    while (last > 0 && path[last] == path[last - 1]) {
        --last;
    }
    return last + 1;
}

} // namespace

void ClipTrimmer::Band::Cover(PathView64 path) {
    for (const Point64 point : path) {
        Low = std::min(Low, point.Y);
        High = std::max(High, point.Y);
    }
}

bool ClipTrimmer::Trim(std::span<const ClipOperand> operands) {
    _operands = operands;
    if (!MayReachOutside(operands)) {
        return false;
    }
    if (!std::ranges::all_of(operands,
                             [](const ClipOperand& operand) { return std::ranges::all_of(operand.Path, InRange); })) {
        return false;
    }
    const Band band = CleanAll();
    return !band.IsEmpty() && ShortenClips(band);
}

PathView64 ClipTrimmer::Trimmed(std::size_t index) const {
    return _changed[index] ? _shortened[index] : _operands[index].Path;
}

/// A first look, cheaper than cleaning: whether some clip has three points in a row beyond the subjects' extreme
/// points, without which there is seldom anything to shorten.
bool ClipTrimmer::MayReachOutside(std::span<const ClipOperand> operands) {
    Band band;
    for (const ClipOperand& operand : operands) {
        if (!operand.IsClip) {
            band.Cover(operand.Path);
        }
    }
    return !band.IsEmpty() && std::ranges::any_of(operands, [&band](const ClipOperand& operand) {
        return operand.IsClip && HasRunOutside(operand.Path, band);
    });
}

/// Cleans every operand as the library would, and returns the band of the cleaned subjects.
ClipTrimmer::Band ClipTrimmer::CleanAll() {
    std::size_t total = 0;
    for (const ClipOperand& operand : _operands) {
        total += operand.Path.size();
    }
    // Each ring is written once cleaned and at most once shortened, so the points never move.
    _points.clear();
    _points.reserve(2 * total);
    _cleaned.clear();
    Band band;
    for (const ClipOperand& operand : _operands) {
        _cleaned.push_back(Clean(operand.Path));
        if (!operand.IsClip) {
            band.Cover(_cleaned.back());
        }
    }
    return band;
}

/// Shortens the cleaned clips; true when one got shorter and the library would still build the same pieces.
bool ClipTrimmer::ShortenClips(const Band& band) {
    _shortened.clear();
    _changed.clear();
    bool shortened = false;
    bool shortenedAbove = false;
    for (std::size_t i = 0; i < _operands.size(); ++i) {
        const bool mayShorten = _operands[i].IsClip && !_cleaned[i].empty();
        _shortened.push_back(mayShorten ? Shorten(_cleaned[i], band, shortenedAbove) : _cleaned[i]);
        _changed.push_back(_shortened.back().size() != _cleaned[i].size());
        shortened = shortened || _changed.back();
    }
    return shortened && (!shortenedAbove || EntersInOrder(band.High));
}

/// The path as the library keeps it: without the copies of its first point at its end and the repeats before them,
/// then rid, from the first point on, of every point equal to the next or in line with its neighbours. It starts
/// where the library starts, at the first point kept. Empty when the library would drop the path.
PathView64 ClipTrimmer::Clean(PathView64 path) {
    if (IsClean(path)) {
        return path;
    }
    const std::size_t count = CountWithoutClosingRepeats(path);
    if (count < 3) {
        return {};
    }
    const std::optional<std::uint32_t> start = UnlinkRepeatsAndLines(path, static_cast<std::uint32_t>(count));
    return start ? CopyRingUnlessLevel(path, *start) : PathView64{};
}

/// Links the first `count` points of the path into a ring, then unlinks, from the first point on, every point equal
/// to the next or in line with its neighbours, as the library does. The first point left, or none when no more than
/// two are.
std::optional<std::uint32_t> ClipTrimmer::UnlinkRepeatsAndLines(PathView64 path, std::uint32_t count) {
    LinkRing(count);
    const auto remove = [this](std::uint32_t point) {
        _next[_previous[point]] = _next[point];
        _previous[_next[point]] = _previous[point];
        return _next[point];
    };
    std::uint32_t start = 0;
    std::uint32_t point = 0;
    std::uint32_t stop = 0;
    for (;;) {
        if (path[point] == path[_next[point]]) {
            if (point == _next[point]) {
                break;
            }
            if (point == start) {
                start = _next[point];
            }
            point = remove(point);
            stop = point;
            continue;
        }
        if (_previous[point] == _next[point]) {
            break;
        }
        if (InLine(path[_previous[point]], path[point], path[_next[point]])) {
            if (point == start) {
                start = _next[point];
            }
            point = _previous[remove(point)];
            stop = point;
            continue;
        }
        point = _next[point];
        if (point == stop) {
            break;
        }
    }
    if (_previous[point] == _next[point]) {
        return std::nullopt;
    }
    return start;
}

void ClipTrimmer::LinkRing(std::uint32_t count) {
    _next.resize(count);
    _previous.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        _next[i] = i + 1 == count ? 0 : i + 1;
        _previous[i] = i == 0 ? count - 1 : i - 1;
    }
}

/// The ring's points from `start` on, written to the kept points; empty when they all lie at one height.
PathView64 ClipTrimmer::CopyRingUnlessLevel(PathView64 path, std::uint32_t start) {
    const std::size_t begin = _points.size();
    bool flat = true;
    std::uint32_t point = start;
    do {
        _points.push_back(path[point]);
        flat = flat && path[point].Y == path[start].Y;
        point = _next[point];
    } while (point != start);
    if (flat) {
        _points.resize(begin);
        return {};
    }
    return PathView64(_points).subspan(begin);
}

/// Whether the library would keep the path as it is: no point equal to the next or in line with its neighbours,
/// and not level.
bool ClipTrimmer::IsClean(PathView64 path) {
    if (path.size() < 3) {
        return false;
    }
    Point64 previous = path[path.size() - 2];
    Point64 point = path.back();
    bool flat = true;
    for (const Point64 next : path) {
        if (point == next || InLine(previous, point, next)) {
            return false;
        }
        flat = flat && next.Y == point.Y;
        previous = point;
        point = next;
    }
    return !flat;
}

/// Each run of three or more points, after the first, that lie on one side of the band keeps only its ends and the
/// points where it turns between rising, falling and level. The library lists a local minimum at every top of the
/// outline, and sorts them by height with a sort that may reorder equal heights once their number or the heights
/// around them change; with every turn kept, the tops beyond the band stay where and as high as they were, so the
/// library orders the band's own as before. A run stays whole when the shorter ring would repeat a point or hold
/// three in line, which the library would take away. The ring itself when no run gets shorter.
PathView64 ClipTrimmer::Shorten(PathView64 points, const Band& band, bool& shortenedAbove) {
    const std::size_t size = points.size();
    std::optional<std::size_t> begin;
    std::size_t copied = 0;
    for (std::size_t first = 1; first < size;) {
        const int side = SideOf(points[first].Y, band);
        const std::size_t last = side == 0 ? first : EndOfRun(points, first, side, band);
        if (side != 0 && last - first >= 2 && KeepTurnsOfRun(points, first, last)) {
            if (!begin) {
                begin = _points.size();
            }
            for (; copied < first; ++copied) {
                _points.push_back(points[copied]);
            }
            _points.insert(_points.end(), _kept.begin() + 1, _kept.end() - 1);
            copied = last + 1;
            shortenedAbove = shortenedAbove || side > 0;
        }
        first = last + 1;
    }
    if (!begin) {
        return points;
    }
    for (; copied < size; ++copied) {
        _points.push_back(points[copied]);
    }
    return PathView64(_points).subspan(*begin);
}

/// Writes to `_kept` the run `first` to `last` with only its ends and its turns, between the points before and after
/// it. True when that is shorter and the library would keep every point of it.
bool ClipTrimmer::KeepTurnsOfRun(PathView64 points, std::size_t first, std::size_t last) {
    const auto rise = [points](std::size_t from, std::size_t to) {
        return (points[to].Y > points[from].Y) - (points[to].Y < points[from].Y);
    };
    _kept.assign(1, points[first - 1]);
    _kept.push_back(points[first]);
    for (std::size_t i = first + 1; i < last; ++i) {
        if (rise(i - 1, i) != rise(i, i + 1)) {
            _kept.push_back(points[i]);
        }
    }
    _kept.push_back(points[last]);
    _kept.push_back(points[(last + 1) % points.size()]);
    return _kept.size() < last - first + 3 && IsCleanWithin(_kept);
}

/// Whether no point but the two ends of the stretch equals the next or lies in line with its neighbours.
bool ClipTrimmer::IsCleanWithin(PathView64 stretch) {
    for (std::size_t i = 1; i + 1 < stretch.size(); ++i) {
        if (stretch[i] == stretch[i + 1] || InLine(stretch[i - 1], stretch[i], stretch[i + 1])) {
            return false;
        }
    }
    return true;
}

/// The library meets the edges that come down into the band in the order in which they cross its top. Where two cross
/// it at one place, to within its rounding, the order it has for them depends on what it saw above the band.
bool ClipTrimmer::EntersInOrder(std::int64_t high) {
    _crossings.clear();
    for (std::size_t i = 0; i < _operands.size(); ++i) {
        if (!_operands[i].IsClip) {
            continue;
        }
        const PathView64 ring = _shortened[i];
        for (std::size_t j = 0; j < ring.size(); ++j) {
            const Point64 a = ring[j];
            const Point64 b = ring[j + 1 == ring.size() ? 0 : j + 1];
            if (std::max(a.Y, b.Y) > high && std::min(a.Y, b.Y) <= high) {
                _crossings.push_back(XAt(a, b, high));
            }
        }
    }
    std::ranges::sort(_crossings);
    return std::ranges::adjacent_find(_crossings, [](std::int64_t a, std::int64_t b) { return b - a <= 1; }) ==
           _crossings.end();
}

} // namespace Corvel
