#include "engine/math/clipping/SubjectThinner.h"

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

struct Cut {
    Path64 Subject;
    Path64 Clip;
};

/// The library's own pieces, largest first as the clipper orders them.
Paths64 LibraryPieces(const Cut& cut) {
    const auto convert = [](const Path64& path) {
        ClipperLib::Path converted;
        for (const Point64 point : path) {
            converted.emplace_back(point.X, point.Y);
        }
        return converted;
    };
    ClipperLib::Clipper clipper;
    clipper.AddPath(convert(cut.Subject), ClipperLib::ptSubject, true);
    clipper.AddPath(convert(cut.Clip), ClipperLib::ptClip, true);
    ClipperLib::Paths pieces;
    clipper.Execute(ClipperLib::ctDifference, pieces, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    std::vector<std::pair<double, std::size_t>> order;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        order.emplace_back(pieces.size() > 1 ? std::abs(ClipperLib::Area(pieces[i])) : 0.0, i);
    }
    std::ranges::sort(order, [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    Paths64 result;
    for (const auto& [area, index] : order) {
        Path64& piece = result.emplace_back();
        for (const ClipperLib::IntPoint point : pieces[index]) {
            piece.push_back({point.X, point.Y});
        }
    }
    return result;
}

std::string Describe(const Cut& cut) {
    std::ostringstream text;
    for (const auto& [name, path] : {std::pair("subject", &cut.Subject), std::pair("clip", &cut.Clip)}) {
        text << name << ":";
        for (const Point64 point : *path) {
            text << " " << point.X << "," << point.Y;
        }
        text << "\n";
    }
    return text.str();
}

/// Zones as the game cuts them: long wavy outlines, some crossing or touching themselves, with fingers that reach
/// into their own bays, cut by a neighbour that reaches only a band of their heights.
class Cuts {
public:
    explicit Cuts(std::uint32_t seed) : _random(seed) {}

    Cut Next() {
        const int grid = std::array{1, 1, 7, 50}[Between(0, 3)];
        const double radius = Between(200, 2000) * grid;
        Cut cut;
        const int count = Between(16, 400);
        const double wave = Real(0.0, 0.4);
        const int waves = Between(2, 12);
        for (int i = 0; i < count; ++i) {
            const double angle = 2.0 * std::numbers::pi * (i + Real(-0.3, 0.3)) / count;
            const double reach = radius * (1.0 + wave * std::sin(waves * angle)) * Real(0.97, 1.0);
            cut.Subject.push_back(Snap(reach * std::cos(angle), reach * std::sin(angle), grid));
        }
        if (OneIn(3)) {
            // A finger from one side into the bay of another, or across the outline.
            const auto from = static_cast<std::size_t>(Between(1, count - 3));
            const Point64 tip = Snap(Real(-radius, radius), Real(-radius, radius), grid);
            cut.Subject.insert(cut.Subject.begin() + static_cast<std::ptrdiff_t>(from),
                               {tip, Point64{tip.X + grid * Between(1, 30), tip.Y + grid * Between(1, 30)}});
        }
        if (OneIn(4)) {
            std::ranges::reverse(cut.Subject);
        }
        // The neighbour covers a band of the zone's heights.
        const double middle = Real(-radius, radius);
        const double height = radius * Real(0.05, 0.6);
        const double width = radius * Real(0.2, 3.0);
        const double left = Real(-radius - width, radius);
        const int sides = Between(4, 60);
        for (int i = 0; i < sides; ++i) {
            const double angle = 2.0 * std::numbers::pi * i / sides;
            cut.Clip.push_back(Snap(left + width * (1.0 + std::cos(angle)) / 2.0,
                                    middle + height * std::sin(angle) * Real(0.8, 1.0), grid));
        }
        return cut;
    }

private:
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(_random); }
    bool OneIn(int n) { return Between(1, n) == 1; }
    double Real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(_random); }
    static Point64 Snap(double x, double y, int grid) {
        return {static_cast<std::int64_t>(std::round(x / grid)) * grid,
                static_cast<std::int64_t>(std::round(y / grid)) * grid};
    }

    std::mt19937 _random;
};

TEST(SubjectThinner, ACutGivesTheLibrarysPiecesPointForPoint) {
    Cuts cuts(20270103);
    PolygonClipper clipper;
    SubjectThinner thinner;
    int thinned = 0;
    std::size_t dropped = 0;
    constexpr int Count = 6000;
    for (int i = 0; i < Count; ++i) {
        const Cut cut = cuts.Next();
        const PathView64 clips[] = {cut.Clip};
        if (thinner.Thin(cut.Subject, clips)) {
            ++thinned;
            dropped += cut.Subject.size() - thinner.Thinned().size();
        }
        const auto pieces = clipper.ClipAll(cut.Subject, cut.Clip, ClipType::Difference, FillRule::NonZero);
        ASSERT_EQ(Paths64(pieces.begin(), pieces.end()), LibraryPieces(cut)) << "cut " << i << "\n" << Describe(cut);
    }
    // The test tells only if many cuts are thinned, and by much.
    EXPECT_GT(thinned, Count / 3);
    EXPECT_GT(dropped, 20u * static_cast<std::size_t>(thinned));
}

TEST(SubjectThinner, KeepsAStretchWholeWhereAnotherEdgeComesNearIt) {
    // A square cut in its lower part; above the cut the left side bulges out in a rising curve, whose shortcut would
    // pass right of a finger of the outline that reaches into the bulge from the right.
    const Path64 subject{{0, 0},       {1000, 0},  {1000, 1000}, {-60, 430},  {-60, 410}, {1000, 900},
                         {1000, 1200}, {0, 1200},  {-50, 1100},  {-70, 1000}, {-80, 800}, {-85, 600},
                         {-80, 420},   {-70, 300}, {-50, 200},   {-30, 150},  {-20, 120}, {-10, 110}};
    const Path64 clip{{-500, -100}, {2000, -100}, {2000, 100}, {-500, 100}};
    const PathView64 clips[] = {clip};
    SubjectThinner thinner;
    if (thinner.Thin(subject, clips)) {
        for (const SubjectThinner::Shortcut shortcut : thinner.Shortcuts()) {
            // The finger's tip lies at the heights 410 to 430, between the bulge and where its shortcut would be.
            EXPECT_FALSE(subject[shortcut.First].Y > 430 && subject[shortcut.Last].Y < 410)
                << shortcut.First << "-" << shortcut.Last;
            EXPECT_FALSE(subject[shortcut.First].Y < 410 && subject[shortcut.Last].Y > 430)
                << shortcut.First << "-" << shortcut.Last;
        }
    }
    PolygonClipper clipper;
    const auto pieces = clipper.ClipAll(subject, clip, ClipType::Difference, FillRule::NonZero);
    EXPECT_EQ(Paths64(pieces.begin(), pieces.end()), LibraryPieces({subject, clip}));
}

TEST(SubjectThinner, ShortensOnlyStretchesBeyondTheClipsWithTheirEndsKept) {
    // A side of sixteen points that falls towards a clip reaching only the bottom of the outline.
    Path64 subject{{0, 0}, {1000, 0}, {1000, 2000}, {900, 2100}, {0, 2100}};
    for (int i = 0; i < 16; ++i) {
        const double angle = std::numbers::pi * (i + 1) / 17.0;
        subject.push_back({static_cast<std::int64_t>(std::lround(-200.0 * std::sin(angle))), 2100 - 125 * (i + 1)});
    }
    const Path64 clip{{-500, -100}, {2000, -100}, {2000, 100}, {-500, 100}};
    const PathView64 clips[] = {clip};
    SubjectThinner thinner;
    ASSERT_TRUE(thinner.Thin(subject, clips));
    for (const SubjectThinner::Shortcut shortcut : thinner.Shortcuts()) {
        EXPECT_GE(shortcut.Last - shortcut.First, 2u);
        for (std::uint32_t i = shortcut.First; i <= shortcut.Last; ++i) {
            EXPECT_GT(subject[i].Y, 100);
        }
    }
    EXPECT_LT(thinner.Thinned().size(), subject.size());
    EXPECT_EQ(thinner.Thinned().front(), subject.front());
    PolygonClipper clipper;
    const auto pieces = clipper.ClipAll(subject, clip, ClipType::Difference, FillRule::NonZero);
    EXPECT_EQ(Paths64(pieces.begin(), pieces.end()), LibraryPieces({subject, clip}));
}

} // namespace
} // namespace Corvel
