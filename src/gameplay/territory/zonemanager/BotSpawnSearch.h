#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Corvel {
class PlaygroundView;
class ZoneManager;
struct SpawnPlayerModel;
} // namespace Corvel

/// Finds room for a bot's first zone. A bot of difficulty tuning must get some, so its search goes on in phases that
/// ask for less and less.
namespace Corvel::BotSpawnSearch {

struct Place {
    Vector2 Position{};
    /// The zone may overlap others, and must be cut out of them.
    bool ShouldCutZonesAfterSpawn = false;
};

/// Whether a zone of `radius` may start at `point` near the coast: near enough to it, and inside with room to spare.
bool IsCoastalStart(const PlaygroundView& arena, float radius, Vector2 point);

/// What `IsCoastalStart` answers, kept by squares of the arena for one outline and radius. A crowded arena has the
/// search draw thousands of points a minute, most of them far from the coast or out at sea, where the square's
/// distance to the coast already tells the answer; only in a square that the coast comes near are the tests asked.
/// A square is looked at when a point is first drawn in it.
class CoastMap {
public:
    bool Accepts(const PlaygroundView& arena, float radius, Vector2 point);

private:
    /// Where the answer is not known for the whole square, which of the tests are left to ask.
    enum class Square : std::uint8_t { Unknown, Never, Always, IfNear, IfInside };

    void Reset(const PlaygroundView& arena, float radius);
    Square Classify(const PlaygroundView& arena, Vector2 center) const;

    std::uint64_t _outline = 0;
    float _radius = 0.f;
    Rect _area;
    float _side = 0.f;
    int _columns = 0;
    int _rows = 0;
    std::vector<Square> _squares;
};

std::optional<Place> ResolveBotSpawnPosition(ZoneManager& match, const PlaygroundView& arena,
                                             const SpawnPlayerModel& request, float radius, CoastMap& coast);
/// A random point near the coast, where a crowded arena tends to have room left.
std::optional<Vector2> TryGetEdgeBiasedCandidatePosition(const PlaygroundView& arena, float radius, CoastMap& coast);

} // namespace Corvel::BotSpawnSearch
