#pragma once

#include "gameplay/match/player/IPlayer.h"
#include "gameplay/territory/geometry/zone/ContourRepair.h"

namespace Corvel {

/// One side of a takeover.
struct TakeoverParty {
    Vector2 Position{};
    PointSpan Zone{};
    /// The centre line and right edge of the open trail; empty at home.
    PointSpan Trail{};
    PointSpan ReturnTrail{};
};

/// The geometry of a kill: the killer's zone and trail, the victim's, and what joins them, merged into one outline.
class TerritoryTakeover {
public:
    /// The parties' points must outlive it. A victim whose trail was cut gives up only the part behind the cut.
    TerritoryTakeover(const TakeoverParty& killer, const TakeoverParty& victim, DeathReason reason,
                      const DeathOptions& death);

    /// Whether the killer's trail, or its zone when it has none, overlaps what the victim leaves.
    bool IsIntersecting() const;
    /// Answers whether `result` is a zone that the killer can keep.
    bool Merge(float killerTrailThickness, PointSpan arena, std::vector<Vector2>& result,
               const ZoneUtils::SeamCleanupReporter& reporter = {}) const;

    PointSpan VictimRibbon() const { return _victimRibbon; }

private:
    struct KillCircle {
        Vector2 Center{};
        float Radius = 0.f;
    };

    bool HasConnector() const { return _death.TakeoverConnectorStart && _death.TakeoverConnectorEnd; }
    Vector2 ContactPoint() const { return _death.TakeoverConnectorEnd.value_or(_killer.Position); }
    std::size_t SurrenderedTrailLength() const;
    KillCircle ChooseKillCircle() const;
    std::vector<Vector2> BuildRibbon(PointSpan trail, PointSpan returnTrail, PointSpan fromZone,
                                     PointSpan toZone) const;
    std::vector<std::vector<Vector2>> BuildBridges(PointSpan killerRibbon, float thickness) const;
    /// The area of the merged outline, where it is sure to hold the whole of the killer's zone.
    std::optional<double> AreaHoldingKillerZone(PointSpan merged) const;
    /// Keeps the largest valid piece inside the arena, and answers whether there was one.
    bool ClipToArena(PointSpan arena, std::vector<Vector2>& zone, std::optional<double> areaHoldingKillerZone) const;

    TakeoverParty _killer;
    TakeoverParty _victim;
    DeathReason _reason;
    DeathOptions _death;
    KillCircle _killCircle;
    std::vector<Vector2> _victimRibbon;
};

} // namespace Corvel
