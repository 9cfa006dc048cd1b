/*
 * Turns a simulation frame into a picture by asking, for each pixel, what lies at the matching
 * point of the arena. DrawFrame maps pixels to points and ColorAt tests the layers from the top
 * down, where the first hit wins: player, trail, zone, floor, backdrop. SaveToGallery does nothing
 * while its environment variable is unset, so a test can call it unconditionally.
 */
#include "online/simulation/support/FramePicture.h"

#include "online/simulation/arena/ArenaConfig.h"
#include "online/simulation/geometry/ZoneGeometry.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/teams/TeamUtils.h"

namespace Corvel::Simulation {
namespace {

constexpr Color32 Backdrop{40, 44, 60, 255};
constexpr Color32 Floor{235, 238, 242, 255};
constexpr Color32 Head{10, 10, 10, 255};
constexpr std::array<Color32, 7> Palette{{{230, 70, 70, 255},
                                          {60, 130, 240, 255},
                                          {60, 190, 100, 255},
                                          {245, 190, 40, 255},
                                          {170, 90, 220, 255},
                                          {40, 200, 210, 255},
                                          {245, 130, 50, 255}}};

// An entity without a team takes the first colour, and team numbers past the palette wrap round:
// team 7 shares the colour of team 0.
Color32 ColorOf(const Frame& frame, Entity trailOrZone) {
    return Palette[static_cast<std::size_t>(TeamUtils::TryGetZoneTeam(frame, trailOrZone).value_or(0)) %
                   Palette.size()];
}

Color32 Darker(Color32 color) {
    // The product is computed as int, so 230 * 2 does not overflow the byte and gives 153.
    const auto dim = [](std::uint8_t channel) { return static_cast<std::uint8_t>(channel * 2 / 3); };
    return {dim(color.r), dim(color.g), dim(color.b), color.a};
}

Color32 ColorAt(const Frame& frame, FixedVector2 point) {
    for (const Entity player : frame.Filter<Transform2D, ActiveState>()) {
        // The limit is on the squared distance, so the head is a disc of radius about 0.71.
        if (DistanceSquared(EntityHelpers::PositionOf(frame, player), point) < 0.5_fx) {
            return Head;
        }
    }
    if (std::vector<CircleEdgeOverlap> trails;
        frame.TrailsGrid().Edges().FindCircleOverlaps({{}, point, 0.35_fx}, trails)) {
        return Darker(ColorOf(frame, trails.front().OtherEdge.Owner));
    }
    for (const Entity zone : frame.Filter<Zone>()) {
        // The bounds test comes first, so that the polygon test runs only for zones whose box
        // holds the point.
        if (frame.Get<Zone>(zone).Bounds.Contains(point) &&
            ZoneUtils::IsPointInsideFast(frame.ZonesGrid().GetPoints(zone), point)) {
            return ColorOf(frame, zone);
        }
    }
    return frame.Arena().Contains(point) ? Floor : Backdrop;
}

} // namespace

Bitmap DrawFrame(const Frame& frame, int size) {
    // The extra unit leaves a margin around the arena.
    const Fixed radius = frame.Arena().BoundingRadius() + 1;
    Bitmap picture(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Column 0 maps to -radius, column size / 2 to the centre. The y term is reversed
            // because row 0 is the top of the picture, while y grows upwards in the arena.
            picture.At(x, y) =
                ColorAt(frame, frame.Arena().Center() + FixedVector2{2 * x - size, size - 2 * y} * radius / size);
        }
    }
    return picture;
}

void SaveToGallery(const Frame& frame, std::string_view name) {
    constexpr int Size = 360;
    if (const char* folder = std::getenv("CORVEL_GALLERY")) {
        std::filesystem::create_directories(folder);
        DrawFrame(frame, Size).SavePng(std::filesystem::path(folder) / fmt::format("{}.png", name));
    }
}

} // namespace Corvel::Simulation
