/*
 * Keeps, for each bot with an overlay, a map of the subtiles that its own trail blocks, which the
 * path search reads. Events only add to a queue held in a singleton; the apply system works it off
 * on verified frames and then empties it. Without that singleton the events are dropped.
 */
#include "online/simulation/bots/navigation/NavOverlaySystems.h"

#include "online/simulation/bots/navigation/SubtileUtils.h"
#include "online/simulation/geometry/ZoneGeometry.h"
#include "online/simulation/model/EntityHelpers.h"

namespace Corvel::Simulation {
namespace {

constexpr Fixed BlockRadius = 1.5_fx;

void QueueClear(Frame& frame, Entity player) {
    if (auto* queue = frame.TryGetSingleton<NavOverlayUpdateQueue>(); queue && player) {
        queue->Clears.push_back(player);
    }
}

// A later call may add a block and so move the list, hence the reference must not be kept beyond
// the current cell.
NavCellBlock& BlockOf(OwnNavOverlay& overlay, GridCellId cell) {
    const auto found = std::ranges::find(overlay.Blocks, cell.Packed(), &NavCellBlock::CellIdPacked);
    return found != overlay.Blocks.end() ? *found : overlay.Blocks.emplace_back(cell.Packed());
}

void Rasterise(OwnNavOverlay& overlay, const Edge& edge) {
    EdgeGrid::FindCells(edge).ForEach([&](GridCellId cell) {
        NavCellBlock& block = BlockOf(overlay, cell);
        for (int subtile = 0; subtile < SubtileUtils::PerCell; ++subtile) {
            const FixedVector2 center = SubtileUtils::FineCells.CenterOf(SubtileUtils::FineCellOf(cell, subtile));
            // Measures from the subtile's centre to the nearest point of the edge, so bits are set
            // on both sides of the trail. Bits are only added here; nothing but a clear takes them
            // away.
            if (DistanceSquared(center, ZoneUtils::ClosestPointOnEdge(center, edge.Start, edge.End)) <=
                Square(BlockRadius)) {
                // A cell has 4 x 4 subtiles, so its 16 flags just fill the mask.
                block.OwnBlockedMask |= static_cast<std::uint16_t>(1 << subtile);
            }
        }
        ++block.Version;
    });
}

} // namespace

void InitializeNavOverlaySystem::OnInit(Frame& frame) {
    frame.GetOrAddSingleton<NavOverlayUpdateQueue>();
}

void NavOverlayCollectUpdatesSystem::OnTrailEdgeAdded(Frame& frame, Edge edge) {
    if (auto* queue = frame.TryGetSingleton<NavOverlayUpdateQueue>()) {
        queue->EdgeAdds.push_back(edge);
    }
}

void NavOverlayCollectUpdatesSystem::OnActiveTrailRemoved(Frame& frame, Entity trail) {
    QueueClear(frame, EntityHelpers::OwnerOf(frame, trail));
}

void NavOverlayCollectUpdatesSystem::OnPlayerDeath(Frame& frame, Entity player, Entity) {
    QueueClear(frame, player);
}

void NavOverlayApplyUpdatesSystem::Update(Frame& frame) {
    auto* queue = frame.TryGetSingleton<NavOverlayUpdateQueue>();
    // On a predicted frame the queue is left as it is.
    if (frame.IsPredicted() || !queue) {
        return;
    }
    for (const Edge& edge : queue->EdgeAdds) {
        // In a team battle one's own trail is harmless.
        auto* overlay = frame.TryGet<OwnNavOverlay>(EntityHelpers::OwnerOf(frame, edge.Owner));
        if (overlay && !frame.Config().IsTeamBattle()) {
            Rasterise(*overlay, edge);
        }
    }
    // Clears come after the edges, so an edge queued together with its trail's end does not
    // survive. A player queued twice, by death and by trail removal, does no harm.
    for (const Entity player : queue->Clears) {
        if (auto* overlay = frame.TryGet<OwnNavOverlay>(player)) {
            overlay->Blocks.clear();
        }
    }
    queue->EdgeAdds.clear();
    queue->Clears.clear();
}

} // namespace Corvel::Simulation
