#include "gameplay/territory/zones/Zone.h"

#include "characters/CharactersManager.h"
#include "core/logging/VandorLogger.h"
#include "core/signals/EventBus.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/geometry/VandorClipper.h"
#include "gameplay/territory/geometry/ZoneUtils.h"
#include "gameplay/vfx/zones/ZoneDestructionVfxController.h"
#include "skins/model/SkinModel.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

namespace Corvel {

namespace {

/// A trail that starts farther than this from its zone has been cut off from it.
constexpr float MaxTrailGapSqr = 1.f;
/// Past the zone's edges by more than the clipper's rounding of either outline.
constexpr float FootprintMargin = 0.01f;
/// Neighbours enough for a crowded arena; the oldest is forgotten first.
constexpr std::size_t UncutCuttersKept = 8;

/// A corner this far inside the other outline, and farther from its edges, marks a cut that takes ground.
constexpr float WellInside = 0.1f;

/// Whether a corner of `polygon` lies inside `outline` and away from its edges: the two then share some ground, and
/// only the cut itself tells how much.
bool ReachesWellInside(const OutlineIndex& outline, PointSpan polygon) {
    const auto isNear = [](const OutlineIndex::Link&) { return true; };
    return std::ranges::any_of(polygon, [&](Vector2 corner) {
        return outline.GetExtent().Contains(corner) && outline.Encloses(corner) &&
               !outline.AnyNear(Extent{corner, corner}.Grown(WellInside), isNear);
    });
}

/// The pieces of a zone after a cut, in storage that goes back to the clipper.
class CutPieces {
public:
    CutPieces(PointSpan zone, PointSpan cutter) {
        VandorClipper::ClipAllNonAlloc(zone, cutter, ClipType::Difference, _buffer);
    }
    CutPieces(const CutPieces&) = delete;
    ~CutPieces() { VandorClipper::Return(_buffer); }

    std::vector<std::vector<Vector2>>& Paths() { return _buffer.Paths; }

private:
    NestedBuffer _buffer = VandorClipper::GetNestedBuffer();
};

} // namespace

void Zone::TryCutIfIntersectZoneExists(const Handle<Zone>& cutterZone, PointSpan cutterZonePoints, bool isCustomZone) {
    const bool isCustom = isCustomZone && !cutterZonePoints.empty();
    if (!MayBeCut() || (!isCustom && !cutterZone)) {
        return;
    }

    // A cutter that covers the ground around this zone as one that took nothing from it would take nothing either.
    // Most cutters are neighbours along a shared border that grew somewhere else.
    const auto footprint = isCustom ? std::nullopt : std::optional(UncutFootprint(cutterZone->ZonePoints()));
    if (footprint && IsKnownUncutBy(*footprint)) {
        return;
    }
    // The ground that the two share is the same as in a cut that took nothing from an earlier outline of this zone,
    // which has grown or been cut elsewhere since: this cut takes nothing either.
    if (const auto facing = footprint ? WasUncutAlike(*footprint, *cutterZone) : std::nullopt) {
        RememberUncutBy(*footprint);
        RememberAsUncutBy(*cutterZone, &*facing);
        return;
    }
    // Most of the rest only meet this zone along their border: a clip of the little ground that the two share tells
    // that far sooner than a cut of the whole zone.
    const PointSpan cutter = isCustom ? cutterZonePoints : cutterZone->ZonePoints();
    std::optional<CutPieces> cut;
    const bool reachesIn = ReachesWellInside(ZoneEdges(), cutter) ||
                           (cutterZone && !isCustom && ReachesWellInside(cutterZone->ZoneEdges(), ZonePoints()));
    if (reachesIn || !ZoneUtils::SharesTooLittleToCut(ZonePoints(), cutter)) {
        cut.emplace(ZonePoints(), cutter);
    }
    if (!cut || ZoneUtils::IsAreaLossBelowMinimum(ZonePoints(), cut->Paths())) {
        if (footprint) {
            RememberUncutBy(*footprint);
            if (const auto remembered = RememberAsUncutBy(*cutterZone)) {
                RememberUncutAlike(*footprint, *remembered);
                cutterZone->RememberUncutAlike(*remembered, *footprint);
            }
        }
        return;
    }
    std::vector<std::vector<Vector2>>& pieces = cut->Paths();
    const Handle<Player> killer = cutterZone ? cutterZone->_owner : nullptr;
    if (killer && killer->IsLocalPlayer()) {
        ReportStolenPaint(*killer, MeshArea() - std::abs(ZoneUtils::GetNetSignedArea(pieces)));
    }

    const int survivor = SelectSurvivor(pieces);
    if (survivor >= 0) {
        NormalizeContour(pieces[survivor]);
    }
    if (survivor < 0 || pieces[survivor].size() < 3) {
        KillOrDeferJumpZoneWipe(_owner, killer, DeathReason::zone_cut);
        return;
    }
    const std::uint64_t cutterVersion = cutterZone ? cutterZone->OutlineVersion() : 0;
    KeepPiece(pieces, survivor, killer, /*isCapture=*/!isCustom);
    // The piece kept lies outside the cutter, which takes nothing more from it until one of them changes, though a
    // death in the cut may have changed the cutter already.
    if (footprint && MayBeCut() && cutterZone && !cutterZone->IsDestroyed() &&
        cutterZone->OutlineVersion() == cutterVersion) {
        RememberUncutBy(UncutFootprint(cutterZone->ZonePoints()));
    }
}

OutlineFootprint Zone::UncutFootprint(PointSpan cutter) {
    ForgetUncutOfEarlierOutlines();
    return ZoneEdges().FootprintOf(cutter, FootprintMargin);
}

void Zone::ForgetUncutOfEarlierOutlines() {
    if (_uncutVersion != OutlineVersion()) {
        _uncutVersion = OutlineVersion();
        _uncutBy.clear();
    }
}

std::optional<OutlineFootprint> Zone::RememberAsUncutBy(Zone& cutter, const OutlineFootprint* facing) const {
    // The two outlines overlap by no more than a sliver, which this one, as it now is, would take from the cutter
    // just as little. Most cuts are a neighbour's loop closed somewhere else, so a zone that has just grown and
    // found its neighbours outside it need not be clipped by each of them as they grow elsewhere in turn. (Not after
    // a real cut: the piece kept is rounded and simplified afresh, and may reach into the cutter.)
    if (&cutter == this || cutter.IsDestroyed() || ZonePoints().empty()) {
        return std::nullopt;
    }
    if (facing) {
        cutter.ForgetUncutOfEarlierOutlines();
    }
    const OutlineFootprint footprint = facing ? *facing : cutter.UncutFootprint(ZonePoints());
    cutter.RememberUncutBy(footprint);
    return footprint;
}

std::optional<OutlineFootprint> Zone::WasUncutAlike(const OutlineFootprint& cutter, const Zone& cutterZone) const {
    const auto isCutter = [&cutter](const UncutPair& pair) { return pair.Cutter == cutter; };
    // This zone's footprint over the cutter is worked out only once the cutter's matches one kept.
    if (std::ranges::none_of(_uncutPairs, isCutter)) {
        return std::nullopt;
    }
    const OutlineFootprint facing = cutterZone.ZoneEdges().FootprintOf(ZonePoints(), FootprintMargin);
    const bool alike = std::ranges::any_of(
        _uncutPairs, [&](const UncutPair& pair) { return isCutter(pair) && pair.Facing == facing; });
    return alike ? std::optional(facing) : std::nullopt;
}

void Zone::RememberUncutAlike(const OutlineFootprint& cutter, const OutlineFootprint& facing) {
    if (_uncutPairs.size() == UncutCuttersKept) {
        _uncutPairs.erase(_uncutPairs.begin());
    }
    _uncutPairs.push_back({cutter, facing});
}

bool Zone::IsKnownUncutBy(const OutlineFootprint& cutter) const {
    return std::ranges::find(_uncutBy, cutter) != _uncutBy.end();
}

void Zone::RememberUncutBy(const OutlineFootprint& cutter) {
    if (_uncutBy.size() == UncutCuttersKept) {
        _uncutBy.erase(_uncutBy.begin());
    }
    _uncutBy.push_back(cutter);
}

bool Zone::MayBeCut() const {
    if (IsDestroyed()) {
        return false;
    }
    if (!_owner) {
        VandorLogger::LogWarning(
            fmt::format("Skipping zone cut for unowned zone {}; zone should be deregistered before Owner is cleared.",
                        OwnerID()),
            LogCategory::Zone);
        return false;
    }
    return !_owner->IsDead() || _owner->IsLocalPlayer();
}

void Zone::ReportStolenPaint(const Player& thief, float area) const {
    const Handle<SkinModel> skin = thief.GetSkinModel();
    const auto characters = ServiceController::TryGet<CharactersManager>();
    const bool isCharacter = skin && skin->IsCharacterPowerSkin() && characters;
    EventBus::FirePaintStolen(_playgroundView->GetPercentUnclamped(area),
                              isCharacter ? characters->GetSelectedCharacter() : nullptr);
}

int Zone::SelectSurvivor(std::span<const std::vector<Vector2>> pieces) const {
    const PointSpan trail = _owner->Points();
    return ZoneUtils::SelectSurvivingZonePiece(pieces, {.PlayerPosition = _owner->Position2D(),
                                                        .HasActiveTrail = !trail.empty(),
                                                        .TrailStart = trail.empty() ? Vector2{} : trail.front(),
                                                        .IsPumping = _owner->IsLocalPlayer() && _owner->IsPumping()});
}

void Zone::KeepPiece(std::span<const std::vector<Vector2>> pieces, int survivor, const Handle<Player>& killer,
                     bool isCapture) {
    // A death may send this zone back to its pool, and forget its owner.
    const Handle<Player> owner = _owner;
    const auto isStillOwned = [&] { return !IsDestroyed() && _owner == owner; };
    const auto [trailBefore, headBefore] = CountOwnerPointsInside();
    const float areaBefore = MeshArea();

    GenerateZoneMesh(pieces[survivor], /*checkOverflow=*/false);
    if (!isStillOwned()) {
        return;
    }
    DissolveLostPieces(pieces, survivor, (killer ? killer : owner)->Position2D());

    const auto [trailAfter, headAfter] = CountOwnerPointsInside();
    const int pointsBefore = trailBefore + (headBefore ? 1 : 0);
    const int pointsAfter = trailAfter + (headAfter ? 1 : 0);
    if (pointsAfter > pointsBefore) {
        VandorLogger::LogWarning(
            fmt::format("Invalid kill prevented: Victim={} Killer={}, PrevPointsIn={}, NewPointsIn={}, TrailPoints={}, "
                        "PrevArea={}, NewArea={}, InOwnZone={}",
                        OwnerID(), killer ? killer->OwnerID() : -1, pointsBefore, pointsAfter, owner->Points().size(),
                        areaBefore, MeshArea(), owner->IsInOwnZone()),
            LogCategory::Zone);
    }
    if (trailAfter < trailBefore || IsOwnerTrailDetached()) {
        KillOrDeferJumpZoneWipe(owner, killer, DeathReason::hit_trail);
    } else if (headBefore && !headAfter && !isCapture) {
        // The ground it stood on was taken; a capture's kill pass has already spared an owner in its own zone.
        KillOrDeferJumpZoneWipe(owner, killer, DeathReason::zone_cut);
    }
    if (isStillOwned()) {
        owner->SetPercent();
    }
}

void Zone::DissolveLostPieces(std::span<const std::vector<Vector2>> pieces, int survivor, Vector2 origin) {
    const auto destruction = ServiceController::TryGet<ZoneDestructionVfxController>();
    if (!destruction) {
        return;
    }
    for (const std::vector<Vector2>& piece : pieces) {
        if (&piece != &pieces[survivor] && ZoneUtils::IsSelectableOuterSolution(piece)) {
            destruction->PlayCutChunkDissolve(piece, *this, origin);
        }
    }
}

std::pair<int, bool> Zone::CountOwnerPointsInside() const {
    const auto isInside = [this](Vector2 point) { return IsPointInside(point); };
    return {static_cast<int>(std::ranges::count_if(_owner->Points(), isInside)), isInside(_owner->Position2D())};
}

bool Zone::IsOwnerTrailDetached() const {
    const PointSpan trail = _owner->Points();
    return !trail.empty() && !_owner->IsInOwnZone() && !_owner->IsDead() &&
           ZoneUtils::GetSqrDistanceToBoundary(ZonePoints(), trail.front()) > MaxTrailGapSqr;
}

void Zone::KillOrDeferJumpZoneWipe(Handle<Player> owner, const Handle<Player>& killer, DeathReason reason) {
    if (!owner) {
        return;
    }
    if (owner->IsJumping()) {
        owner->MarkLandingZoneReset();
    }
    owner->Die({.Reason = reason, .Killer = killer});
}

} // namespace Corvel
