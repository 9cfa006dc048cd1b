/*
 * Draws a map piece out of overlapping discs, boxes and icons. Build turns the piece's nodes into
 * a polyline, and the island, the sand track and the decorations are all derived from that same
 * line, which keeps them aligned. The first and last pieces also get a beach or a stadium.
 * Positions are measured from the middle of the piece's bottom edge, with y going up.
 */
#include "meta/chapters/season/ChaptersMapChunkView.h"

#include "engine/math/SubtractiveRandom.h"
#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

#include <array>
#include <cmath>

namespace Corvel {

using namespace Kit;

namespace {

constexpr float IslandWidth = 330.f;
constexpr float NodeIslandWidth = 400.f;
// Far smaller than IslandWidth, so neighbouring discs overlap into one continuous strip.
constexpr float IslandStep = 70.f;
/// The darker side under the land, which makes it a slab.
constexpr float SlabDepth = 18.f;
constexpr float TrackDot = 26.f;
// Larger than TrackDot, which leaves gaps of about 20 between the dots.
constexpr float TrackStep = 46.f;
constexpr Color TrackColor = Color::Hex(0xE4D3AE);
constexpr std::array Plants{"map-palm", "map-tree", "map-flower", "map-palm", "map-cactus", "map-mushroom"};
constexpr std::array SeaThings{"map-rock", "map-fish", "map-boat", "map-rock"};

/// The road enters each piece at the middle of its bottom edge and leaves at the middle of its top edge, so that
/// pieces join in any order.
std::vector<Vector2> TrackPoints(const ChaptersMapChunkData& data) {
    // An ordinary piece with three nodes gives five points: entry, nodes, exit. The start piece
    // has no entry and the stadium piece no exit, because the road begins and ends at their nodes.
    std::vector<Vector2> points;
    if (data.ID != ChunkId::Chap1_start) {
        points.emplace_back(0.f, 0.f);
    }
    for (const Vector2Int node : data.Nodes) {
        points.emplace_back(node);
    }
    if (data.ID != ChunkId::Chap1_stadium) {
        points.emplace_back(0.f, static_cast<float>(data.Height));
    }
    return points;
}

/// Evenly spaced points along the track, ends included.
std::vector<Vector2> Along(const std::vector<Vector2>& track, float step) {
    std::vector<Vector2> points;
    for (std::size_t i = 0; i + 1 < track.size(); ++i) {
        const Vector2 from = track[i];
        const Vector2 to = track[i + 1];
        // The count is rounded so that the spacing fits the segment exactly: a length of 200 with
        // a step of 46 gives 4 intervals of 50. Very short segments still get one.
        const int count = std::max(1, static_cast<int>(std::round(glm::length(to - from) / step)));
        // Stops short of the segment's end, which is the next segment's first point; adding it
        // here would double every corner. The track's last point is added after the loop.
        for (int k = 0; k < count; ++k) {
            points.push_back(from + (to - from) * (static_cast<float>(k) / static_cast<float>(count)));
        }
    }
    if (!track.empty()) {
        points.push_back(track.back());
    }
    return points;
}

void Blob(Node& parent, Vector2 at, float diameter, const Color& color) {
    Disc(parent, color, diameter).On(Anchor::Bottom, at.x, at.y);
}

void BuildIsland(Node& layer, const ChaptersMapChunkData& data, const std::vector<Vector2>& track) {
    // All the sides go into a group of their own before the tops. If the two were mixed, the side
    // of one disc would cover the top of the disc before it.
    const auto sides = Group(layer, "Sides").Fill();
    const auto tops = Group(layer, "Land").Fill();
    for (const Vector2 point : Along(track, IslandStep)) {
        Blob(sides, point - Vector2(0.f, SlabDepth), IslandWidth, Tones::Land.shade);
        Blob(tops, point, IslandWidth, Tones::Land.face);
    }
    // Wider discs give the land a bulge around each node.
    for (const Vector2Int node : data.Nodes) {
        Blob(sides, Vector2(node) - Vector2(0.f, SlabDepth), NodeIslandWidth, Tones::Land.shade);
        Blob(tops, Vector2(node), NodeIslandWidth, Tones::Land.face);
    }
}

void BuildTrack(Node& layer, const std::vector<Vector2>& track) {
    const auto dots = Group(layer, "Track").Fill();
    for (const Vector2 point : Along(track, TrackStep)) {
        Blob(dots, point, TrackDot, TrackColor);
    }
}

/// Distance from a point to the nearest point of the track.
float DistanceToTrack(Vector2 point, const std::vector<Vector2>& track) {
    // A track with fewer than two points has no segment, and this large value is returned as it
    // is.
    float nearest = 1e9f;
    for (std::size_t i = 0; i + 1 < track.size(); ++i) {
        const Vector2 a = track[i];
        const Vector2 ab = track[i + 1] - a;
        // Projects the point onto the segment, with t clamped so that the nearest point can't lie
        // beyond either end. For a segment from (0, 0) to (0, 200) and the point (50, 100), t is
        // 20000 / 40000 = 0.5 and the distance is 50. The lower bound of 1 avoids a division by
        // zero when two track points coincide.
        const float t = std::clamp(glm::dot(point - a, ab) / std::max(glm::dot(ab, ab), 1.f), 0.f, 1.f);
        nearest = std::min(nearest, glm::length(point - (a + ab * t)));
    }
    return nearest;
}

/// Plants stand on the island beside the track, rocks and boats out at sea; the same piece always looks the same.
void BuildDecorations(Node& layer, const ChaptersMapChunkData& data, const std::vector<Vector2>& track) {
    const auto decorations = Group(layer, "Decorations").Fill();
    // The seed depends on the ID alone, so changing a piece's ID value changes its decorations. So
    // does adding, removing or reordering draws below.
    SubtractiveRandom random(static_cast<int>(data.ID) * 31 + 7);
    // These are tries, not decorations: a height of 1200 gives 30, and those that land at an
    // unsuitable distance place nothing.
    const int attempts = data.Height / 40;
    for (int i = 0; i < attempts; ++i) {
        // Braces fix the evaluation order, so x is always drawn before y.
        const Vector2 point{static_cast<float>(random.Next(-500, 500)),
                            static_cast<float>(random.Next(30, data.Height - 30))};
        const float distance = DistanceToTrack(point, track);
        // The island reaches 165 from the track, half of IslandWidth, so a plant's position is on
        // land yet clear of the dots. Between 150 and 300 nothing is placed, which keeps the shore
        // free.
        if (distance > 95.f && distance < 150.f) {
            Icon(decorations, Plants[static_cast<std::size_t>(random.Next(static_cast<int>(Plants.size())))], 92.f)
                .On(Anchor::Bottom, point.x, point.y);
        } else if (distance > 300.f && random.Next(4) == 0) {
            Icon(decorations, SeaThings[static_cast<std::size_t>(random.Next(static_cast<int>(SeaThings.size())))],
                 80.f)
                .On(Anchor::Bottom, point.x, point.y);
        }
    }
}

void BuildBeach(Node& layer) {
    const auto beach = Group(layer, "Beach").Fill();
    // The same box twice, the darker one 18 lower, gives the beach the slab edge that the island
    // has.
    Box(beach, Tones::Land.shade, 120.f).Size(900.f, 300.f).On(Anchor::Bottom, 0.f, 130.f - SlabDepth);
    Box(beach, Tones::Land.face, 120.f).Size(900.f, 300.f).On(Anchor::Bottom, 0.f, 130.f);
    Icon(beach, "map-umbrella", 110.f).On(Anchor::Bottom, -330.f, 170.f);
    Icon(beach, "map-tent", 110.f).On(Anchor::Bottom, 320.f, 150.f);
    Icon(beach, "map-ball", 70.f).On(Anchor::Bottom, -210.f, 90.f);
}

void BuildStadium(Node& layer, Vector2 at) {
    const auto stadium = Group(layer, "Stadium").Fill();
    // The stadium is centred above the last node, and the boxes below are laid from the outside
    // in: land, stands, pitch.
    const Vector2 middle = at + Vector2(0.f, 250.f);
    Box(stadium, Tones::Land.shade, 150.f).Size(760.f, 520.f).On(Anchor::Bottom, middle.x, middle.y - SlabDepth);
    Box(stadium, Tones::Land.face, 150.f).Size(760.f, 520.f).On(Anchor::Bottom, middle.x, middle.y);
    Box(stadium, Tones::Special.shade, 130.f).Size(640.f, 400.f).On(Anchor::Bottom, middle.x, middle.y - 22.f);
    Box(stadium, Tones::Special.face, 130.f).Size(640.f, 400.f).On(Anchor::Bottom, middle.x, middle.y);
    Box(stadium, Tones::Go.shade, 100.f).Size(470.f, 250.f).On(Anchor::Bottom, middle.x, middle.y + 6.f);
    Box(stadium, Tones::Go.face, 96.f).Size(450.f, 236.f).On(Anchor::Bottom, middle.x, middle.y + 10.f);
    Box(stadium, Colors::White.WithAlpha(0.7f), 3.f).Size(6.f, 236.f).On(Anchor::Bottom, middle.x, middle.y + 10.f);
    // The smaller disc in the pitch's colour covers the middle of this one and leaves a ring 6
    // wide as the centre circle.
    Disc(stadium, Colors::White.WithAlpha(0.7f), 90.f).On(Anchor::Bottom, middle.x, middle.y + 10.f);
    Disc(stadium, Tones::Go.face, 78.f).On(Anchor::Bottom, middle.x, middle.y + 10.f);
    for (const float x : {-230.f, 0.f, 230.f}) {
        Icon(stadium, "flag", 80.f).On(Anchor::Bottom, middle.x + x, middle.y + 230.f);
    }
}

} // namespace

Ref<ChaptersMapChunkView> ChaptersMapChunkView::Build(Node& parent, const ChaptersMapChunkData& data) {
    Draft root(parent, std::string(ChunkName(data.ID)) + "Drawing");
    RectTransform& rect = RectTransform::Of(*root);
    rect.SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
    rect.SetPivot({0.5f, 0.f});
    rect.SetSizeDelta({Theme::ScreenWidth, static_cast<float>(data.Height)});
    auto& view = root->Add<ChaptersMapChunkView>();

    const std::vector<Vector2> track = TrackPoints(data);
    if (data.ID == ChunkId::Chap1_start) {
        BuildBeach(*root);
    }
    // Without the check for nodes, back() would be called on an empty vector.
    if (data.ID == ChunkId::Chap1_stadium && !data.Nodes.empty()) {
        BuildIsland(*root, data, track);
        BuildStadium(*root, Vector2(data.Nodes.back()));
    } else {
        BuildIsland(*root, data, track);
    }
    // Added after the land, so that the dots lie on top of it.
    BuildTrack(*root, track);
    BuildDecorations(*root, data, track);
    return root.Wake(view);
}

} // namespace Corvel
