#pragma once

#include "online/simulation/Frame.h"
#include "online/simulation/geometry/LockstepClipper.h"
#include "online/simulation/zones/ZoneCommit.h"

namespace Corvel::Simulation {

/// What one zone's growth leaves of another.
struct ZoneCut {
    Entity CutterZone;
    Entity Capturer;
    PointSpan CutterOutline;
    /// Where the views see the cut come from.
    FixedVector2 Origin;
    Entity VictimZone;
    Paths64 Pieces;

    /// Tells the views of a piece that falls away, unless it is a mere sliver.
    void EmitChunkCut(Frame& frame, PathView64 piece) const {
        if (LockstepClipper::IsSignificant(piece)) {
            frame.Emit(EventOnZoneChunkCut{VictimZone, Origin, LockstepClipper::Points64ToFixedVector2(piece)});
        }
    }

    void Hit(Frame& frame, Entity player) const { frame.Raise(&System::OnAddedZoneHit, CutterZone, Capturer, player); }

    /// The change that makes a piece some zone's outline, flush with the cutter.
    ZoneChange ChangeTo(const Path64& piece) const {
        return {.Outline = piece, .IsIncreased = false, .SnapTo = {CutterOutline.begin(), CutterOutline.end()}};
    }
};

} // namespace Corvel::Simulation
