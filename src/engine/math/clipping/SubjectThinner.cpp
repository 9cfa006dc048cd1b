#include "engine/math/clipping/SubjectThinner.h"

#include "engine/math/clipping/ClipTrimmer.h"

#include <algorithm>
#include <limits>

namespace Corvel {

namespace {

/// Room left round a shortened stretch, wider than the library's rounding of where an edge crosses a height.
constexpr std::int64_t Margin = 4;
/// Within this range the library's products fit in 64 bits, and it works with them alone.
constexpr std::int64_t ExactRange = 0x3FFFFFFF;
/// How many times a crowded stretch is halved.
constexpr int SplitRounds = 3;
/// Fewer points are not worth the look.
constexpr std::size_t FewestPoints = 16;

int Rise(Point64 from, Point64 to) {
    return (to.Y > from.Y) - (to.Y < from.Y);
}

/// Spreads a point over 64 bits.
std::uint64_t Mix(Point64 point) {
    std::uint64_t mixed = static_cast<std::uint64_t>(point.X) * 0x9E3779B97F4A7C15u ^
                          static_cast<std::uint64_t>(point.Y) * 0xC2B2AE3D27D4EB4Fu;
    mixed ^= mixed >> 29;
    mixed *= 0xBF58476D1CE4E5B9u;
    return mixed ^ (mixed >> 32);
}

} // namespace

void SubjectThinner::PointSet::Add(Point64 point) {
    const std::uint64_t mixed = Mix(point);
    Count += 1;
    Sum += mixed;
    Xor ^= mixed * 0x94D049BB133111EBu;
}

bool SubjectThinner::Thin(PathView64 subject, std::span<const PathView64> clips) {
    _shortcuts.clear();
    _boxes.clear();
    _candidates.clear();
    _thinned.clear();
    const auto size = static_cast<std::uint32_t>(subject.size());
    if (size < FewestPoints || std::ranges::any_of(
                                   subject,
                                   [](Point64 point) {
                                       return point.X < -ExactRange || point.X > ExactRange || point.Y < -ExactRange ||
                                              point.Y > ExactRange;
                                   })) {
        return false;
    }
    _band = {};
    for (const PathView64 clip : clips) {
        _band.Cover(clip);
    }
    const ClipTrimmer::Band& band = _band;
    if (band.IsEmpty()) {
        return false;
    }
    const auto side = [&](std::uint32_t i) {
        return subject[i].Y > band.High + Margin ? 1 : (subject[i].Y < band.Low - Margin ? -1 : 0);
    };
    // A point inside a stretch: beyond the band, with the edges before and after it going the same way.
    const auto rise = [&](std::uint32_t i) { return Rise(subject[i], subject[i + 1]); };
    for (std::uint32_t first = 1; first + 1 < size;) {
        const int pointSide = side(first);
        const int direction = rise(first);
        if (pointSide == 0 || direction == 0 || rise(first - 1) != direction) {
            ++first;
            continue;
        }
        std::uint32_t last = first;
        while (last + 2 < size && side(last + 1) == pointSide && rise(last + 1) == direction) {
            ++last;
        }
        // The points either side stay too, beyond the band, so that the library finds each end of the shortcut
        // between the same two points of the subject, which no clip cuts.
        const std::uint32_t next = last + 1;
        if (side(first - 1) != pointSide) {
            ++first;
        }
        if (side(last + 1) != pointSide) {
            --last;
        }
        if (first < last) {
            TryCandidate(subject, first, last);
        }
        first = next;
    }
    // The stretches are found by the subject's own points, which stand as the library keeps them only when it is clean.
    if (_candidates.empty() || !ClipTrimmer::IsClean(subject)) {
        return false;
    }
    KeepClearCandidates(subject, band);
    if (_shortcuts.empty()) {
        return false;
    }
    std::uint32_t copied = 0;
    for (const Shortcut& shortcut : _shortcuts) {
        _thinned.insert(_thinned.end(), subject.begin() + copied, subject.begin() + shortcut.First + 1);
        copied = shortcut.Last;
    }
    _thinned.insert(_thinned.end(), subject.begin() + copied, subject.end());
    _beyond = {};
    for (const Point64 point : _thinned) {
        if (point.Y > band.High || point.Y < band.Low) {
            _beyond.Add(point);
        }
    }
    return true;
}

/// The stretch's box, grown by the margin.
SubjectThinner::Box SubjectThinner::BoxAround(PathView64 subject, std::uint32_t first, std::uint32_t last) {
    Box box{subject[first].X, std::min(subject[first].Y, subject[last].Y), subject[first].X,
            std::max(subject[first].Y, subject[last].Y)};
    for (std::uint32_t i = first + 1; i <= last; ++i) {
        box.Left = std::min(box.Left, subject[i].X);
        box.Right = std::max(box.Right, subject[i].X);
    }
    return {box.Left - Margin, box.Bottom - Margin, box.Right + Margin, box.Top + Margin};
}

/// Keeps as shortcuts the stretches whose box holds no other edge of the subject, and no box of a shortcut kept
/// before it. A stretch whose box holds another edge is split in two, and its halves tried in turn.
void SubjectThinner::KeepClearCandidates(PathView64 subject, const ClipTrimmer::Band& band) {
    // The edges that reach beyond the band, each by the point it starts from, and whether it lies inside a stretch.
    const auto size = static_cast<std::uint32_t>(subject.size());
    _inStretch.assign(size, false);
    for (const Candidate& candidate : _candidates) {
        std::fill(_inStretch.begin() + candidate.Stretch.First, _inStretch.begin() + candidate.Stretch.Last, true);
    }
    _outsideEdges.clear();
    _edgeBoxes.resize(size);
    _tallestOutside = 0;
    for (std::uint32_t from = 0; from < size; ++from) {
        const Edge edge = EdgeFrom(subject, from);
        _edgeBoxes[from] = edge.Bounds;
        if (!_inStretch[from] && (edge.Bounds.Top > band.High || edge.Bounds.Bottom < band.Low)) {
            _outsideEdges.push_back(edge);
            _tallestOutside = std::max(_tallestOutside, edge.Bounds.Top - edge.Bounds.Bottom);
        }
    }
    // By height, so that a stretch looks only at the edges that can reach its heights.
    std::ranges::sort(_outsideEdges, {}, [](const Edge& edge) { return edge.Bounds.Bottom; });
    for (int round = 0; round < SplitRounds; ++round) {
        MarkCrowded();
        bool split = false;
        const std::size_t count = _candidates.size();
        for (std::size_t c = 0; c < count; ++c) {
            if (_candidates[c].State != Candidate::Crowded) {
                continue;
            }
            _candidates[c].State = Candidate::Split;
            const auto [first, last] = _candidates[c].Stretch;
            const std::uint32_t middle = first + (last - first) / 2;
            const bool lower = TryCandidate(subject, first, middle);
            const bool upper = TryCandidate(subject, middle + 1, last);
            split = split || lower || upper;
        }
        if (!split) {
            break;
        }
    }
    std::ranges::sort(_candidates, {}, [](const Candidate& candidate) { return candidate.Stretch.First; });
    for (const Candidate& candidate : _candidates) {
        if (candidate.State == Candidate::Clear &&
            std::ranges::none_of(_boxes, [&](const Box& kept) { return Overlaps(kept, candidate.Bounds); })) {
            _shortcuts.push_back(candidate.Stretch);
            _boxes.push_back(candidate.Bounds);
        }
    }
}

SubjectThinner::Edge SubjectThinner::EdgeFrom(PathView64 subject, std::uint32_t from) {
    const Point64 a = subject[from];
    const Point64 b = subject[from + 1 == subject.size() ? 0 : from + 1];
    return {{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)}, from};
}

/// A stretch to try, when it has a point to drop and its ends would stay as the library keeps them.
bool SubjectThinner::TryCandidate(PathView64 subject, std::uint32_t first, std::uint32_t last) {
    const Point64 ends[] = {subject[first - 1], subject[first], subject[last], subject[last + 1]};
    if (last - first < 2 || !ClipTrimmer::IsCleanWithin(ends)) {
        return false;
    }
    _candidates.push_back({{first, last}, BoxAround(subject, first, last), Candidate::Untested});
    return true;
}

/// Marks as crowded each stretch not yet tried whose box another edge reaches; else as clear. Its own edges and the
/// two that meet its ends, which lie beyond its heights, do not count. The edges of a stretch lie inside its box, so
/// they can only reach the boxes that meet it.
void SubjectThinner::MarkCrowded() {
    const auto crowds = [](const Candidate& candidate, const Box& bounds, std::uint32_t from) {
        return Overlaps(candidate.Bounds, bounds) &&
               (from + 1 < candidate.Stretch.First || from > candidate.Stretch.Last);
    };
    const auto bottom = [](const Edge& edge) { return edge.Bounds.Bottom; };
    for (Candidate& candidate : _candidates) {
        if (candidate.State != Candidate::Untested) {
            continue;
        }
        // The edges that start lower than this by more than the tallest one's height end below the stretch.
        const auto reachable =
            std::ranges::lower_bound(_outsideEdges, candidate.Bounds.Bottom - _tallestOutside, {}, bottom);
        const auto outsideCrowds = [&] {
            for (auto edge = reachable; edge != _outsideEdges.end() && edge->Bounds.Bottom <= candidate.Bounds.Top;
                 ++edge) {
                if (crowds(candidate, edge->Bounds, edge->From)) {
                    return true;
                }
            }
            return false;
        };
        const bool crowded = outsideCrowds() || std::ranges::any_of(_candidates, [&](const Candidate& other) {
                                 // A stretch that was split still has its edges, some of which no half may hold.
                                 if (&other == &candidate || !Overlaps(other.Bounds, candidate.Bounds)) {
                                     return false;
                                 }
                                 for (std::uint32_t from = other.Stretch.First; from < other.Stretch.Last; ++from) {
                                     if (crowds(candidate, _edgeBoxes[from], from)) {
                                         return true;
                                     }
                                 }
                                 return false;
                             });
        candidate.State = crowded ? Candidate::Crowded : Candidate::Tested;
    }
    for (Candidate& candidate : _candidates) {
        if (candidate.State == Candidate::Tested) {
            candidate.State = Candidate::Clear;
        }
    }
}

} // namespace Corvel
