#include "engine/math/clipping/PolygonClipper.h"

#include "engine/math/clipping/ClipTrimmer.h"
#include "engine/math/clipping/PathSimplifier.h"
#include "engine/math/clipping/SubjectThinner.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace Corvel {

namespace {

/// Round joins stray from the true arc by at most this share of the offset.
constexpr double ArcToleranceRatio = 0.002;

ClipperLib::ClipType ToLibrary(ClipType type) {
    switch (type) {
    case ClipType::Intersection:
        return ClipperLib::ctIntersection;
    case ClipType::Union:
        return ClipperLib::ctUnion;
    case ClipType::Difference:
        break;
    }
    return ClipperLib::ctDifference;
}

ClipperLib::PolyFillType ToLibrary(FillRule rule) {
    constexpr ClipperLib::PolyFillType Rules[] = {ClipperLib::pftEvenOdd, ClipperLib::pftNonZero,
                                                  ClipperLib::pftPositive, ClipperLib::pftNegative};
    return Rules[static_cast<std::size_t>(rule)];
}

ClipperLib::JoinType ToLibrary(JoinType join) {
    constexpr ClipperLib::JoinType Joins[] = {ClipperLib::jtSquare, ClipperLib::jtSquare, ClipperLib::jtRound,
                                              ClipperLib::jtMiter};
    return Joins[static_cast<std::size_t>(join)];
}

ClipperLib::EndType ToLibrary(EndType end) {
    constexpr ClipperLib::EndType Ends[] = {ClipperLib::etClosedPolygon, ClipperLib::etClosedLine,
                                            ClipperLib::etOpenButt, ClipperLib::etOpenSquare, ClipperLib::etOpenRound};
    return Ends[static_cast<std::size_t>(end)];
}

double SquaredDistanceFromLine(Point64 point, Point64 start, Point64 end) {
    const auto alongX = static_cast<double>(end.X - start.X);
    const auto alongY = static_cast<double>(end.Y - start.Y);
    const double lengthSq = alongX * alongX + alongY * alongY;
    const double cross =
        static_cast<double>(point.X - start.X) * alongY - static_cast<double>(point.Y - start.Y) * alongX;
    return lengthSq > 0.0 ? cross * cross / lengthSq : 0.0;
}

} // namespace

struct PolygonClipper::State {
    struct Piece {
        std::size_t Index;
        double Area;
    };
    struct Operand {
        std::size_t Begin;
        std::size_t Size;
        bool IsClip;
    };

    const ClipperLib::Path& Convert(PathView64 path) {
        Input.resize(path.size());
        std::ranges::transform(path, Input.begin(),
                               [](Point64 point) { return ClipperLib::IntPoint(point.X, point.Y); });
        return Input;
    }

    void Keep(PathView64 path, bool isClip) {
        Operands.push_back({OperandPoints.size(), path.size(), isClip});
        OperandPoints.insert(OperandPoints.end(), path.begin(), path.end());
    }

    /// Hands the library the operands kept since the last operation, in the order they came, with the clips cut
    /// short where that cannot change the result, and a difference's subject too where it can be made whole again.
    void Load(ClipType type) {
        Views.clear();
        for (const Operand& operand : Operands) {
            Views.push_back({PathView64(OperandPoints).subspan(operand.Begin, operand.Size), operand.IsClip});
        }
        const bool trimmed = type != ClipType::Union && Trimmer.Trim(Views);
        Given.clear();
        std::optional<std::size_t> subject;
        for (std::size_t i = 0; i < Views.size(); ++i) {
            Given.push_back(trimmed ? Trimmer.Trimmed(i) : Views[i].Path);
            if (!Views[i].IsClip) {
                subject = subject ? std::optional<std::size_t>() : std::optional(i);
            }
        }
        Thinned = type == ClipType::Difference && subject && ThinSubject(*subject);
        AddAll(Thinned ? subject : std::nullopt);
    }

    /// Whether the one subject can be thinned, against the clips as the library gets them.
    bool ThinSubject(std::size_t subject) {
        ClipViews.clear();
        for (std::size_t i = 0; i < Views.size(); ++i) {
            if (Views[i].IsClip) {
                ClipViews.push_back(Given[i]);
            }
        }
        return Thinner.Thin(Given[subject], ClipViews);
    }

    void AddAll(std::optional<std::size_t> thinned) {
        for (std::size_t i = 0; i < Views.size(); ++i) {
            const bool isClip = Views[i].IsClip;
            if (!Add(i == thinned ? Thinner.Thinned() : Given[i],
                     isClip ? ClipperLib::ptClip : ClipperLib::ptSubject)) {
                continue;
            }
            HasOperand = true;
            if (!isClip && !FirstSubjectPoint) {
                FirstSubjectPoint = Input.front();
            }
        }
    }

    /// Puts the points of a thinned subject back where its shortcuts lie in the pieces. False when a shortcut is not
    /// found once, or closes a piece, where a piece starts depends on the points the library walked last; and when the
    /// pieces beyond the clips' band hold other points than the subject's, which the subject's own crossings put there.
    bool RestoreThinned() {
        const PathView64 subject = Given[SubjectIndex()];
        const auto shortcuts = Thinner.Shortcuts();
        const ClipTrimmer::Band& band = Thinner.ClipBand();
        Ends.clear();
        for (std::uint32_t k = 0; k < shortcuts.size(); ++k) {
            Ends.push_back({subject[shortcuts[k].First], k});
            Ends.push_back({subject[shortcuts[k].Last], k});
        }
        const auto byPoint = [](const End& a, const End& b) {
            return a.Point.X != b.Point.X ? a.Point.X < b.Point.X : a.Point.Y < b.Point.Y;
        };
        std::ranges::sort(Ends, byPoint);
        Found.assign(shortcuts.size(), 0);
        Splices.clear();
        SubjectThinner::PointSet beyond;
        for (std::size_t p = 0; p < Output.size(); ++p) {
            const ClipperLib::Path& piece = Output[p];
            for (std::size_t j = 0; j < piece.size(); ++j) {
                const Point64 point{piece[j].X, piece[j].Y};
                // The ends of a shortcut lie beyond the clips' band.
                if (point.Y >= band.Low && point.Y <= band.High) {
                    continue;
                }
                beyond.Add(point);
                const auto end = std::ranges::lower_bound(Ends, End{point, 0}, byPoint);
                if (end == Ends.end() || end->Point != point) {
                    continue;
                }
                const SubjectThinner::Shortcut shortcut = shortcuts[end->Shortcut];
                const ClipperLib::IntPoint next = piece[j + 1 == piece.size() ? 0 : j + 1];
                const bool forward = point == subject[shortcut.First];
                const Point64 other = subject[forward ? shortcut.Last : shortcut.First];
                if (next.X != other.X || next.Y != other.Y) {
                    continue;
                }
                if (j + 1 == piece.size() || ++Found[end->Shortcut] > 1) {
                    return false;
                }
                Splices.push_back({p, j, end->Shortcut, forward});
            }
        }
        if (beyond != Thinner.PointsBeyond() || !std::ranges::all_of(Found, [](int count) { return count == 1; })) {
            return false;
        }
        for (std::size_t s = 0; s < Splices.size();) {
            ClipperLib::Path& piece = Output[Splices[s].Piece];
            std::size_t added = 0;
            for (std::size_t t = s; t < Splices.size() && Splices[t].Piece == Splices[s].Piece; ++t) {
                added += shortcuts[Splices[t].Shortcut].Last - shortcuts[Splices[t].Shortcut].First - 1;
            }
            // A restored piece is large; its storage comes back from the pieces after they are published.
            ClipperLib::Path restored;
            if (!SpareRestored.empty()) {
                restored.swap(SpareRestored.back());
                SpareRestored.pop_back();
            }
            restored.clear();
            restored.reserve(piece.size() + added);
            std::size_t copied = 0;
            for (const std::size_t of = Splices[s].Piece; s < Splices.size() && Splices[s].Piece == of; ++s) {
                const Splice& splice = Splices[s];
                const SubjectThinner::Shortcut shortcut = shortcuts[splice.Shortcut];
                restored.insert(restored.end(), piece.begin() + static_cast<std::ptrdiff_t>(copied),
                                piece.begin() + static_cast<std::ptrdiff_t>(splice.At + 1));
                copied = splice.At + 1;
                for (std::uint32_t i = shortcut.First + 1; i < shortcut.Last; ++i) {
                    const Point64 point = subject[splice.Forward ? i : shortcut.Last + shortcut.First - i];
                    restored.emplace_back(point.X, point.Y);
                }
            }
            restored.insert(restored.end(), piece.begin() + static_cast<std::ptrdiff_t>(copied), piece.end());
            piece.swap(restored);
            RestoredStorage.push_back(piece.data());
        }
        return true;
    }

    /// Keeps the storage of the pieces restored by the last operation for the next one's, once they are published.
    void KeepRestoredStorage() {
        for (ClipperLib::Path& piece : Output) {
            if (SpareRestored.size() == MaxSpareRestored || RestoredStorage.empty()) {
                break;
            }
            if (const auto kept = std::ranges::find(RestoredStorage, piece.data()); kept != RestoredStorage.end()) {
                RestoredStorage.erase(kept);
                SpareRestored.push_back(std::move(piece));
            }
        }
        RestoredStorage.clear();
    }

    std::size_t SubjectIndex() const {
        return static_cast<std::size_t>(
            std::ranges::find_if(Views, [](const ClipOperand& operand) { return !operand.IsClip; }) - Views.begin());
    }

    bool Add(PathView64 path, ClipperLib::PolyType role) {
        try {
            return Engine.AddPath(Convert(path), role, /*Closed=*/true);
        } catch (const ClipperLib::clipperException&) {
            HasBadOperand = true;
            return false;
        }
    }

    /// The library leaves lobes and holes that meet at a point in one path, which a later operation may or may not
    /// part. Its own remedy takes quadratic time.
    void SplitAtRepeatedPoints() {
        for (std::size_t i = 0; i < Output.size(); ++i) {
            while (const auto repeat = FindRepeatedPoint(Output[i])) {
                const auto first = std::ranges::find(Output[i], *repeat);
                const auto second = std::find(first + 1, Output[i].end(), *repeat);
                ClipperLib::Path loop(first, second);
                Output[i].erase(first, second);
                Output.push_back(std::move(loop));
            }
        }
        std::erase_if(Output, [](const ClipperLib::Path& path) { return path.size() < 3; });
    }

    std::optional<ClipperLib::IntPoint> FindRepeatedPoint(const ClipperLib::Path& path) {
        // Each point packed into one number that orders as the point does, the points sort several times faster.
        if (std::ranges::all_of(path, FitsKey)) {
            Keys.clear();
            for (const ClipperLib::IntPoint point : path) {
                Keys.push_back(KeyOf(point));
            }
            if (!MayRepeatKey()) {
                return std::nullopt;
            }
            std::ranges::sort(Keys);
            const auto repeat = std::ranges::adjacent_find(Keys);
            return repeat == Keys.end() ? std::nullopt : std::optional(PointOf(*repeat));
        }
        Input = path;
        std::ranges::sort(Input, {}, [](ClipperLib::IntPoint point) { return std::pair(point.X, point.Y); });
        const auto repeat = std::ranges::adjacent_find(Input);
        return repeat == Input.end() ? std::nullopt : std::optional(*repeat);
    }

    /// False when the keys are all different, which a table answers for most paths without a sort. True when two
    /// are the same, or when a key is the one that marks a free slot.
    bool MayRepeatKey() {
        if (Keys.size() < 2) {
            return false;
        }
        const std::size_t size = std::bit_ceil(Keys.size() * 2);
        const int shift = 64 - std::countr_zero(size);
        Slots.assign(size, FreeSlot);
        for (const std::uint64_t key : Keys) {
            if (key == FreeSlot) {
                return true;
            }
            std::size_t slot = static_cast<std::size_t>((key * HashFactor) >> shift);
            while (Slots[slot] != FreeSlot) {
                if (Slots[slot] == key) {
                    return true;
                }
                slot = (slot + 1) & (size - 1);
            }
            Slots[slot] = key;
        }
        return false;
    }

    void SortLargestFirst() {
        Pieces.clear();
        for (std::size_t i = 0; i < Output.size(); ++i) {
            Pieces.push_back({i, Output.size() > 1 ? ClipperLib::Area(Output[i]) : 0.0});
        }
        std::ranges::sort(Pieces, [](const Piece& a, const Piece& b) {
            return std::abs(a.Area) != std::abs(b.Area) ? std::abs(a.Area) > std::abs(b.Area) : a.Index < b.Index;
        });
    }

    void BringForwardPieceAround(ClipperLib::IntPoint point) {
        const auto holder = std::ranges::find_if(Pieces, [&](const Piece& piece) {
            return piece.Area > 0.0 && ClipperLib::PointInPolygon(point, Output[piece.Index]) != 0;
        });
        if (holder != Pieces.end()) {
            std::rotate(Pieces.begin(), holder, holder + 1);
        }
    }

    std::span<Path64> Publish() {
        // The solution never shrinks, so that its paths keep their storage.
        Solution.resize(std::max(Solution.size(), Pieces.size()));
        for (std::size_t i = 0; i < Pieces.size(); ++i) {
            const ClipperLib::Path& piece = Output[Pieces[i].Index];
            Solution[i].resize(piece.size());
            std::ranges::transform(piece, Solution[i].begin(),
                                   [](ClipperLib::IntPoint point) { return Point64{point.X, point.Y}; });
        }
        return std::span(Solution).first(Pieces.size());
    }

    std::span<Path64> Simplify(std::span<Path64> solution, double epsilon) {
        std::size_t kept = 0;
        for (Path64& path : solution) {
            const auto distanceSq = [&path](std::size_t point, std::size_t start, std::size_t end) {
                return SquaredDistanceFromLine(path[point], path[start], path[end]);
            };
            if (Simplifier.Simplify(path, epsilon * epsilon, /*closed=*/true, distanceSq)) {
                std::swap(solution[kept++], path);
            }
        }
        return solution.first(kept);
    }

    static bool FitsKey(ClipperLib::IntPoint point) {
        constexpr auto Low = std::numeric_limits<std::int32_t>::min();
        constexpr auto High = std::numeric_limits<std::int32_t>::max();
        return point.X >= Low && point.X <= High && point.Y >= Low && point.Y <= High;
    }

    /// The x coordinate in the high half and y in the low, each with its sign bit flipped, so that the keys order as
    /// the points do by x and then y.
    static std::uint64_t KeyOf(ClipperLib::IntPoint point) {
        return std::uint64_t{static_cast<std::uint32_t>(point.X) ^ SignBit} << 32 |
               (static_cast<std::uint32_t>(point.Y) ^ SignBit);
    }

    static ClipperLib::IntPoint PointOf(std::uint64_t key) {
        return {static_cast<std::int32_t>(static_cast<std::uint32_t>(key >> 32) ^ SignBit),
                static_cast<std::int32_t>(static_cast<std::uint32_t>(key) ^ SignBit)};
    }

    static constexpr std::uint32_t SignBit = 0x80000000u;
    static constexpr std::uint64_t FreeSlot = ~std::uint64_t{0};
    /// The golden ratio's fraction in 64 bits: multiplying by it spreads nearby points over the table.
    static constexpr std::uint64_t HashFactor = 0x9E3779B97F4A7C15u;

    PathSimplifier<double> Simplifier;
    ClipTrimmer Trimmer;
    SubjectThinner Thinner;
    std::vector<PathView64> Given;
    std::vector<PathView64> ClipViews;
    struct End {
        Point64 Point;
        std::uint32_t Shortcut;
    };
    std::vector<End> Ends;
    struct Splice {
        std::size_t Piece;
        std::size_t At;
        std::uint32_t Shortcut;
        bool Forward;
    };
    std::vector<Splice> Splices;
    /// Storage for restored pieces, and where the last operation's restored pieces keep theirs.
    static constexpr std::size_t MaxSpareRestored = 4;
    std::vector<ClipperLib::Path> SpareRestored;
    std::vector<const ClipperLib::IntPoint*> RestoredStorage;
    std::vector<int> Found;
    bool Thinned = false;
    std::vector<Operand> Operands;
    Path64 OperandPoints;
    std::vector<ClipOperand> Views;
    ClipperLib::Clipper Engine;
    ClipperLib::ClipperOffset Offsetter;
    ClipperLib::Path Input;
    std::vector<std::uint64_t> Keys;
    std::vector<std::uint64_t> Slots;
    ClipperLib::Paths Output;
    std::vector<Piece> Pieces;
    Paths64 Solution;
    std::optional<ClipperLib::IntPoint> FirstSubjectPoint;
    bool HasOperand = false;
    bool HasBadOperand = false;
    bool Failed = false;
};

PolygonClipper::PolygonClipper() : _state(std::make_unique<State>()) {}

PolygonClipper::~PolygonClipper() = default;

void PolygonClipper::AddSubject(PathView64 path) {
    _state->Keep(path, /*isClip=*/false);
}

void PolygonClipper::AddClip(PathView64 path) {
    _state->Keep(path, /*isClip=*/true);
}

std::span<Path64> PolygonClipper::Execute(ClipType type, FillRule fillRule, double simplifyEpsilon) {
    State& state = *_state;
    state.Load(type);
    state.Output.clear();
    state.Failed = state.HasBadOperand;
    // The library reports an operation on nothing as a failure; here it is just empty.
    if (state.HasOperand && !state.Failed) {
        state.Failed = !state.Engine.Execute(ToLibrary(type), state.Output, ToLibrary(fillRule));
        // Seldom a shortcut is not where its stretch would be; the whole subject then goes through.
        if (state.Thinned && !state.Failed && !state.RestoreThinned()) {
            state.Engine.Clear();
            state.Output.clear();
            state.AddAll(std::nullopt);
            state.Failed = !state.Engine.Execute(ToLibrary(type), state.Output, ToLibrary(fillRule));
        }
    }
    state.Operands.clear();
    state.OperandPoints.clear();
    if (simplifyEpsilon > 0.0) {
        state.SplitAtRepeatedPoints();
    }
    state.SortLargestFirst();
    if (type == ClipType::Union && state.FirstSubjectPoint) {
        state.BringForwardPieceAround(*state.FirstSubjectPoint);
    }
    state.Engine.Clear();
    state.FirstSubjectPoint.reset();
    state.HasOperand = false;
    state.HasBadOperand = false;
    const std::span<Path64> solution = state.Publish();
    state.KeepRestoredStorage();
    return simplifyEpsilon > 0.0 ? state.Simplify(solution, simplifyEpsilon) : solution;
}

std::span<Path64> PolygonClipper::ClipAll(PathView64 subject, PathView64 clip, ClipType type, FillRule fillRule) {
    AddSubject(subject);
    AddClip(clip);
    return Execute(type, fillRule);
}

std::span<Path64> PolygonClipper::Offset(PathView64 path, double delta, JoinType join, EndType end, double miterLimit) {
    State& state = *_state;
    state.Failed = false;
    state.Offsetter.Clear();
    state.Offsetter.MiterLimit = miterLimit;
    state.Offsetter.ArcTolerance = std::abs(delta) * ArcToleranceRatio;
    try {
        state.Offsetter.AddPath(state.Convert(path), ToLibrary(join), ToLibrary(end));
        state.Offsetter.Execute(state.Output, delta);
    } catch (const ClipperLib::clipperException&) {
        state.Output.clear();
        state.Failed = true;
    }
    state.SortLargestFirst();
    return state.Publish();
}

bool PolygonClipper::Failed() const {
    return _state->Failed;
}

PathView64 PolygonClipper::Choose(std::span<const Path64> solution, ReturnType rule) {
    if (rule == ReturnType::First) {
        return solution.empty() ? PathView64() : solution.front();
    }
    PathView64 chosen;
    double best = 0.0;
    for (const Path64& path : solution) {
        const double size =
            rule == ReturnType::LongestPath ? static_cast<double>(path.size()) : std::abs(SignedArea64(path));
        if (size > best) {
            best = size;
            chosen = path;
        }
    }
    return chosen;
}

std::string_view PolygonClipper::LibraryVersion() {
    return CLIPPER_VERSION;
}

} // namespace Corvel
