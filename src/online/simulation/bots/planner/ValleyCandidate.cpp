/*
 * Looks for a bay in the zone's outline and offers a loop that closes it. TryBuildValleyCandidate
 * takes the longest allowed chord from the lobe's reach, TryFindValleyChord scans pairs of outline
 * points for the best one, and ScoreChord drops pairs that save too little outline, lie too far
 * off or cross the zone itself. Only the winner is then checked for teammates and threats; no
 * second choice is tried.
 */
#include "online/simulation/bots/BotSenses.h"
#include "online/simulation/bots/planner/ExpandCandidates.h"
#include "online/simulation/geometry/ZoneGeometry.h"

namespace Corvel::Simulation::ExpandCandidates {
namespace {

constexpr std::size_t MinOutlinePoints = 16;
constexpr std::size_t ValleyScanStride = 4;
// Long outlines are sampled more coarsely, since the work grows with the square of the samples:
// 960 points give a stride of 10 and 96 samples.
constexpr std::size_t MaxValleySamples = 96;
constexpr Fixed ValleyMinRatio = 2.5_fx;
constexpr Fixed ValleyMinArc = 10;
constexpr Fixed MinValleyGain = 8;
constexpr Fixed MaxValleyApproach = 16;
constexpr Fixed ValleyMouthBulge = 3;
constexpr Fixed ValleyAreaFactor = 0.75_fx;

struct ValleyChord {
    FixedVector2 A;
    FixedVector2 B;
    /// The length of the outline that the chord cuts short.
    Fixed Arc;
    Fixed Length;
};

/// The length of the outline up to each point, and last its perimeter.
std::vector<Fixed> CumulativeLengths(PointSpan outline) {
    std::vector<Fixed> lengths{0};
    for (std::size_t index = 0; index < outline.size(); ++index) {
        lengths.push_back(lengths.back() + Distance(outline[index], ZoneUtils::PointAfter(outline, index)));
    }
    return lengths;
}

std::optional<Fixed> ScoreChord(const PlanPicture& plan, const ValleyChord& chord) {
    const Fixed gain = chord.Arc - chord.Length;
    // A chord of 6 across an arc of 20 passes: 20 is above 15 and the gain is 14. A chord of 9
    // would need an arc of 22.5.
    if (chord.Arc < Max(ValleyMinArc, ValleyMinRatio * chord.Length) || gain < MinValleyGain) {
        return std::nullopt;
    }
    const Fixed approach = Min(Distance(plan.Position, chord.A), Distance(plan.Position, chord.B));
    // A narrow neck of land also has a short chord and a long arc, but its midpoint lies inside
    // the outline. Only a chord over open ground is a bay.
    if (approach > MaxValleyApproach ||
        ZoneUtils::ContainsPoint(plan.Outline, Midpoint(plan.NudgeInside(chord.A), plan.NudgeInside(chord.B)))) {
        return std::nullopt;
    }
    return gain - approach;
}

std::optional<ValleyChord> TryFindValleyChord(const PlanPicture& plan, Fixed maxChord) {
    const PointSpan outline = plan.Outline;
    const std::vector<Fixed> lengths = CumulativeLengths(outline);
    const std::size_t stride = std::max(ValleyScanStride, outline.size() / MaxValleySamples);
    std::optional<ValleyChord> best;
    std::optional<Fixed> bestScore;
    for (std::size_t first = 0; first < outline.size(); first += stride) {
        for (std::size_t second = first + stride; second < outline.size(); second += stride) {
            if (DistanceSquared(outline[first], outline[second]) > Square(maxChord)) {
                continue;
            }
            const Fixed between = lengths[second] - lengths[first];
            // The outline joins the two points both ways round, and the shorter way counts: 80 of
            // a perimeter of 100 gives an arc of 20.
            const ValleyChord chord{outline[first], outline[second], Min(between, lengths.back() - between),
                                    Distance(outline[first], outline[second])};
            // An empty optional compares below any value, so the first scored chord is taken and a
            // rejected one never is.
            if (const auto score = ScoreChord(plan, chord); score > bestScore) {
                bestScore = score;
                best = chord;
            }
        }
    }
    return best;
}

} // namespace

std::optional<ExpandCandidate> TryBuildValleyCandidate(const PlanPicture& plan) {
    const Fixed reach = plan.SizeLobe(plan.Courage, plan.Gap).Reach;
    const auto chord = plan.Outline.size() >= MinOutlinePoints ? TryFindValleyChord(plan, reach) : std::nullopt;
    if (!chord) {
        return std::nullopt;
    }
    const FixedVector2 mouth = Midpoint(chord->A, chord->B);
    if (plan.InsideTeamLand(mouth) || !BotSenses::IsClosestDefender(plan.Self, mouth) || plan.IsThreatened(chord->A) ||
        plan.IsThreatened(chord->B)) {
        return std::nullopt;
    }
    const FixedVector2 bulge = plan.Clamped(BotSenses::Beyond(plan.Center, mouth, ValleyMouthBulge));
    PointList goals{plan.NudgeInside(chord->A), bulge, plan.NudgeInside(chord->B)};
    // Measured before the goals are moved into the candidate, which would leave the list without
    // them.
    const Fixed exposure = plan.EstimateExposure(ZoneUtils::PolylineLength(goals), chord->A, bulge);
    // Treats the bay as a part of a box: an arc of 20 over a chord of 6 gives 0.75 * 14 * 6 = 63.
    return ExpandCandidate{std::move(goals), ValleyAreaFactor * (chord->Arc - chord->Length) * chord->Length, exposure};
}

} // namespace Corvel::Simulation::ExpandCandidates
