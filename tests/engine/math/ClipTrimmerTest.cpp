#include "engine/math/clipping/ClipTrimmer.h"

#include "engine/math/clipping/PolygonClipper.h"

#include <gtest/gtest.h>
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <sstream>

namespace Corvel {
namespace {

struct Operation {
    std::vector<Path64> Subjects;
    std::vector<Path64> Clips;
    ClipType Type = ClipType::Difference;
    FillRule Rule = FillRule::NonZero;
};

struct Outcome {
    bool Succeeded = false;
    ClipperLib::Paths Paths;

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

/// What the library itself makes of the operands, without anything of ours after it.
Outcome RunLibrary(std::span<const ClipOperand> operands, auto pathOf, const Operation& operation) {
    ClipperLib::Clipper clipper;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        ClipperLib::Path path;
        for (const Point64 point : pathOf(i)) {
            path.emplace_back(point.X, point.Y);
        }
        clipper.AddPath(path, operands[i].IsClip ? ClipperLib::ptClip : ClipperLib::ptSubject, true);
    }
    const auto type = operation.Type == ClipType::Difference ? ClipperLib::ctDifference : ClipperLib::ctIntersection;
    constexpr ClipperLib::PolyFillType Rules[] = {ClipperLib::pftEvenOdd, ClipperLib::pftNonZero,
                                                  ClipperLib::pftPositive, ClipperLib::pftNegative};
    const ClipperLib::PolyFillType rule = Rules[static_cast<std::size_t>(operation.Rule)];
    Outcome outcome;
    outcome.Succeeded = clipper.Execute(type, outcome.Paths, rule, rule);
    return outcome;
}

std::string Describe(const Operation& operation) {
    std::ostringstream text;
    const auto write = [&](const char* name, const std::vector<Path64>& paths) {
        for (const Path64& path : paths) {
            text << name << ":";
            for (const Point64 point : path) {
                text << " " << point.X << "," << point.Y;
            }
            text << "\n";
        }
    };
    write("subject", operation.Subjects);
    write("clip", operation.Clips);
    text << "type " << static_cast<int>(operation.Type) << " rule " << static_cast<int>(operation.Rule);
    return text.str();
}

/// Outlines of the kinds the game clips: blobs on a coarse grid (repeated points, runs in line, many equal heights),
/// neighbours that share a stretch of border, outlines that touch themselves, holes, and stairs of level edges.
class Outlines {
public:
    explicit Outlines(std::uint32_t seed) : _random(seed) {}

    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(_random); }
    bool OneIn(int n) { return Between(1, n) == 1; }

    Path64 Blob(double x, double y, double radius, int count, int grid) {
        Path64 path;
        const double turn = 2.0 * std::numbers::pi / count;
        for (int i = 0; i < count; ++i) {
            const double angle = turn * (i + Real(-0.4, 0.4));
            const double reach = radius * Real(0.45, 1.0);
            path.push_back(Snap(x + reach * std::cos(angle), y + reach * std::sin(angle), grid));
        }
        return path;
    }

    /// Runs back along a stretch of `zone`'s border, then out and round it, so that the two share that stretch.
    Path64 Neighbour(const Path64& zone, double x, double y, double radius, int grid) {
        const int size = static_cast<int>(zone.size());
        const int from = Between(0, size - 1);
        const int length = Between(2, std::max(2, size / 2));
        Path64 path;
        for (int i = length; i >= 0; --i) {
            path.push_back(zone[(from + i) % size]);
        }
        const Point64 start = path.back();
        const Point64 end = path.front();
        const double startAngle = std::atan2(static_cast<double>(start.Y) - y, static_cast<double>(start.X) - x);
        double endAngle = std::atan2(static_cast<double>(end.Y) - y, static_cast<double>(end.X) - x);
        while (endAngle < startAngle) {
            endAngle += 2.0 * std::numbers::pi;
        }
        const int count = Between(4, 40);
        for (int i = 1; i < count; ++i) {
            // Backwards round the far side, from the stretch's start to its end, sometimes dipping into the zone.
            const double angle = startAngle - (2.0 * std::numbers::pi - (endAngle - startAngle)) * i / count;
            const double reach = radius * (OneIn(6) ? Real(0.6, 0.95) : Real(1.2, 3.0));
            path.push_back(Snap(x + reach * std::cos(angle), y + reach * std::sin(angle), grid));
        }
        return path;
    }

    Path64 Stairs(std::int64_t x, std::int64_t y, int steps, int grid) {
        Path64 path;
        std::int64_t px = x;
        std::int64_t py = y;
        for (int i = 0; i < steps; ++i) {
            px += grid * Between(1, 4);
            path.push_back({px, py});
            py += grid * Between(-3, 4);
            path.push_back({px, py});
        }
        path.push_back({px, y + grid * 20});
        path.push_back({x, y + grid * 20});
        return path;
    }

    /// Two lobes that meet at one point.
    Path64 Touching(double x, double y, double radius, int grid) {
        Path64 path = Blob(x - radius, y, radius, Between(3, 12), grid);
        const Point64 waist = Snap(x, y, grid);
        path.push_back(waist);
        Path64 other = Blob(x + radius, y + radius * Real(-2.0, 2.0), radius, Between(3, 12), grid);
        path.insert(path.end(), other.begin(), other.end());
        path.push_back(waist);
        return path;
    }

    Operation Next() {
        Operation operation;
        const int grid = std::array{1, 1, 3, 10, 50}[Between(0, 4)];
        const double radius = Between(20, 400) * grid;
        Path64 zone = Blob(0, 0, radius, Between(3, 120), grid);
        switch (Between(0, 4)) {
        case 0:
            operation.Clips.push_back(Neighbour(zone, 0, 0, radius, grid));
            break;
        case 1:
            operation.Clips.push_back(
                Blob(Real(-radius, radius), Real(-radius, radius), radius * Real(1.0, 4.0), Between(3, 150), grid));
            break;
        case 2:
            operation.Clips.push_back(Touching(Real(-radius, radius), 0, radius, grid));
            break;
        case 3:
            zone = Stairs(-20 * grid, -10 * grid, Between(2, 25), grid);
            operation.Clips.push_back(Stairs(-30 * grid, Between(-40, 20) * grid, Between(2, 40), grid));
            if (OneIn(2)) {
                std::ranges::reverse(operation.Clips.back());
            }
            break;
        default:
            operation.Clips.push_back(Blob(0, radius * Real(-1.5, 1.5), radius * 2.0, Between(20, 150), grid));
            Path64 hole = Blob(Real(-radius, radius), Real(-radius, radius), radius * 0.5, Between(3, 30), grid);
            std::ranges::reverse(hole);
            operation.Clips.push_back(hole);
            break;
        }
        operation.Subjects.push_back(std::move(zone));
        if (OneIn(4)) {
            Path64 hole = Blob(0, 0, radius * 0.3, Between(3, 20), grid);
            std::ranges::reverse(hole);
            operation.Subjects.push_back(std::move(hole));
        }
        if (OneIn(6)) {
            operation.Subjects.push_back(Blob(radius * 2.5, Real(-radius, radius), radius, Between(3, 40), grid));
        }
        if (OneIn(5)) {
            std::ranges::reverse(operation.Clips.front());
        }
        for (Path64& path : operation.Clips) {
            // Repeated points, and copies of the first point at the end, as outlines sometimes carry.
            if (OneIn(8) && path.size() > 2) {
                const auto at = path.begin() + Between(0, static_cast<int>(path.size()) - 1);
                path.insert(at, *at);
            }
            if (OneIn(10)) {
                path.push_back(path.front());
            }
        }
        operation.Type = OneIn(3) ? ClipType::Intersection : ClipType::Difference;
        operation.Rule = OneIn(4) ? static_cast<FillRule>(Between(0, 3)) : FillRule::NonZero;
        return operation;
    }

private:
    double Real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(_random); }

    static Point64 Snap(double x, double y, int grid) {
        return {static_cast<std::int64_t>(std::round(x / grid)) * grid,
                static_cast<std::int64_t>(std::round(y / grid)) * grid};
    }

    std::mt19937 _random;
};

std::vector<ClipOperand> OperandsOf(const Operation& operation) {
    std::vector<ClipOperand> operands;
    for (const Path64& path : operation.Subjects) {
        operands.push_back({path, false});
    }
    for (const Path64& path : operation.Clips) {
        operands.push_back({path, true});
    }
    return operands;
}

/// Two long, nearly parallel clip edges that cross just above a square and come down into it side by side, while a
/// point of the clip elsewhere lies between the crossing and the square: whether the library sees them cross before
/// the square's top depends on that point.
Operation CrossingAboveTheTop(std::mt19937& random) {
    const auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const std::int64_t crossing = 100 + between(1, 15);
    const std::int64_t x = between(200, 800);
    const std::int64_t riseA = between(100, 3000);
    const std::int64_t riseB = between(100, 3000);
    const std::int64_t leanA = between(-40, 40);
    const std::int64_t leanB = leanA + between(-3, 3);
    const auto foot = [&](std::int64_t lean, std::int64_t rise, std::int64_t depth) {
        return x - static_cast<std::int64_t>(std::llround(static_cast<double>(lean * (crossing + depth)) / rise));
    };
    Operation operation;
    operation.Subjects.push_back({{0, 0}, {1000, 0}, {1000, 100}, {0, 100}});
    operation.Clips.push_back({{-2000, 50},
                               {x + leanA, crossing + riseA},
                               {foot(leanA, riseA, 600), -600},
                               {3000, -500},
                               {3000, 200},
                               {2500, between(101, crossing + 5)},
                               {2000, 400},
                               {x + leanB + between(-1, 1), crossing + riseB},
                               {foot(leanB, riseB, 700) + between(-1, 1), -700},
                               {-2000, -700}});
    operation.Type = between(0, 1) == 0 ? ClipType::Difference : ClipType::Intersection;
    return operation;
}

struct Tally {
    int Trimmed = 0;
    int Dropped = 0;
};

/// The library's pieces for the shortened clips must be those for the whole ones, and a shortened ring must hold
/// nothing the library would take away itself.
void ExpectSamePieces(const Operation& operation, ClipTrimmer& trimmer, Tally& tally) {
    const std::vector<ClipOperand> operands = OperandsOf(operation);
    if (!trimmer.Trim(operands)) {
        return;
    }
    ++tally.Trimmed;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        const PathView64 ring = trimmer.Trimmed(i);
        if (ring.size() == operands[i].Path.size()) {
            continue;
        }
        tally.Dropped += static_cast<int>(operands[i].Path.size() - ring.size());
        for (std::size_t j = 0; j < ring.size(); ++j) {
            const Point64 a = ring[(j + ring.size() - 1) % ring.size()];
            const Point64 b = ring[j];
            const Point64 c = ring[(j + 1) % ring.size()];
            ASSERT_NE(b, c) << Describe(operation);
            ASSERT_NE((a.Y - b.Y) * (b.X - c.X), (a.X - b.X) * (b.Y - c.Y)) << Describe(operation);
        }
    }
    const Outcome whole = RunLibrary(operands, [&](std::size_t i) { return operands[i].Path; }, operation);
    const Outcome shortened = RunLibrary(operands, [&](std::size_t i) { return trimmer.Trimmed(i); }, operation);
    ASSERT_EQ(whole, shortened) << Describe(operation);
}

TEST(ClipTrimmer, TheLibraryGivesTheSamePiecesForTheShortenedClips) {
    ClipTrimmer trimmer;
    Tally outlines;
    Outlines generator(20261229);
    constexpr int Operations = 12000;
    for (int i = 0; i < Operations; ++i) {
        Operation operation = generator.Next();
        ExpectSamePieces(operation, trimmer, outlines);
        // And the clips the other way round, which turns the ends of each run about.
        for (Path64& clip : operation.Clips) {
            std::ranges::reverse(clip);
        }
        ExpectSamePieces(operation, trimmer, outlines);
        ASSERT_FALSE(HasFatalFailure()) << "operation " << i;
    }
    // Most operations reach beyond the subjects; a good share of them must be shortened for the test to tell.
    EXPECT_GT(outlines.Trimmed, Operations / 3);
    EXPECT_GT(outlines.Dropped, 10 * outlines.Trimmed);

    Tally crossings;
    std::mt19937 random(7);
    constexpr int Crossings = 20000;
    for (int i = 0; i < Crossings; ++i) {
        ExpectSamePieces(CrossingAboveTheTop(random), trimmer, crossings);
        ASSERT_FALSE(HasFatalFailure()) << "crossing " << i;
    }
    EXPECT_GT(crossings.Trimmed, Crossings / 50);
}

TEST(ClipTrimmer, ShortensOnlyWhatLiesBeyondTheSubjects) {
    const Path64 subject{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    // A tall clip: four points above the square and four below, each run with one turn, and two edges across the
    // square's full height.
    const Path64 clip{{50, 50},  {150, 120}, {160, 300}, {140, 400}, {120, 150},
                      {130, -1}, {110, -50}, {90, -200}, {70, -20},  {60, 40}};
    const std::vector<ClipOperand> operands{{subject, false}, {clip, true}};
    ClipTrimmer trimmer;
    ASSERT_TRUE(trimmer.Trim(operands));
    EXPECT_TRUE(std::ranges::equal(trimmer.Trimmed(0), subject));
    const Path64 expected{{50, 50}, {150, 120}, {140, 400}, {120, 150}, {130, -1}, {90, -200}, {70, -20}, {60, 40}};
    EXPECT_TRUE(std::ranges::equal(trimmer.Trimmed(1), expected));

    // A union has output everywhere, so it keeps its clips; PolygonClipper asks the trimmer for the others only.
    PolygonClipper clipper;
    clipper.AddSubject(subject);
    clipper.AddClip(clip);
    const auto pieces = clipper.Execute(ClipType::Difference, FillRule::NonZero);
    ASSERT_FALSE(pieces.empty());
    for (const auto& piece : pieces) {
        for (const Point64 point : piece) {
            EXPECT_TRUE(point.Y >= 0 && point.Y <= 100);
        }
    }
}

TEST(ClipTrimmer, DeclinesWhatCouldChangeTheResult) {
    const Path64 subject{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    ClipTrimmer trimmer;
    const auto trims = [&](const Path64& clip) {
        const std::vector<ClipOperand> operands{{subject, false}, {clip, true}};
        return trimmer.Trim(operands);
    };
    // No three points in a row beyond the band.
    EXPECT_FALSE(trims({{50, 50}, {150, 120}, {120, 150}, {60, 40}}));
    // The shortened run would start in line with the edge before it, which the library would then merge.
    EXPECT_FALSE(trims({{50, 50}, {150, 150}, {200, 300}, {400, 400}, {300, 200}, {120, 60}}));
    // Two edges come down into the band through one point of its top.
    EXPECT_FALSE(trims({{50, 50}, {40, 100}, {20, 300}, {45, 340}, {80, 400}, {60, 300}, {40, 100}, {30, 60}}));
    // Coordinates beyond the library's exact range.
    EXPECT_FALSE(trims({{50, 50}, {150, 120}, {160, 3000000000}, {140, 400}, {120, 150}, {60, 40}}));
}

} // namespace
} // namespace Corvel
