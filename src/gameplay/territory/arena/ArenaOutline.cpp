/*
 * Chooses the arena's outline as a list of points and scales it to the level size. Choose gets the
 * shape from ChooseUnscaled, which goes by the current mode: chapters first, then a forced round
 * arena, the world league, a round world, and last the country. An empty list means that no shape
 * was chosen, as for a round arena, whose points come from Round instead.
 */
#include "gameplay/territory/arena/ArenaOutline.h"

#include "core/services/ServiceController.h"
#include "engine/math/Scalar.h"
#include "gameplay/arena/levelsize/AbstractLevelSizeController.h"
#include "gameplay/bots/tuning/DifficultyTuningSystemController.h"
#include "gameplay/bots/tuning/arena/DifficultyTuningLevelShapesHelper.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/chapters/ChaptersUtils.h"
#include "meta/world/WorldController.h"
#include "meta/world/WorldCountryGeometryResolver.h"
#include "meta/world/WorldLeagueController.h"

namespace Corvel::ArenaOutline {

namespace {

/// The chapters play this shape in a stadium of their own.
constexpr int StadiumShapeIndex = 3;
/// The round arena has a point every this many turns, divided by its radius.
constexpr float RoundStep = 0.15f;

// Without the world service the arena does not count as round, and CountryShape then gives an
// empty outline.
bool IsWorldRound() {
    const auto world = ServiceController::TryGet<WorldController>();
    return world && world->IsRoundArena();
}

std::vector<Vector2> OrganicShapeOf(DtsProgressionTrack track, int fallbackShapeIndex) {
    const auto tuning = ServiceController::TryGet<DifficultyTuningSystemController>();
    // Tuning counts only while its level shape is active for the very track being played. A
    // negative index, tuned or not applicable, leaves the caller's fallback in force.
    const bool isTuned = tuning && tuning->Resolved().IsLevelShapeActive && tuning->ActiveTrack() == track;
    const int tunedIndex = isTuned ? tuning->Resolved().ShapeIndex : -1;
    const int index = tunedIndex >= 0 ? tunedIndex : fallbackShapeIndex;
    // Tested on the final index, so a tuned 3 leads to the stadium just as a fallback of 3 does.
    // On the league track, 3 is an ordinary organic shape.
    if (track == DtsProgressionTrack::Chapters && index == StadiumShapeIndex) {
        return ChaptersUtils::ArenaShape();
    }
    return DifficultyTuningLevelShapesHelper::GetOrganicShapeByIndex(index);
}

std::vector<Vector2> CountryShape() {
    const auto world = ServiceController::TryGet<WorldController>();
    const auto resolver = ServiceController::TryGet<WorldCountryGeometryResolver>();
    if (!world || !resolver) {
        return {};
    }
    if (IsOrganicLevelShapeEnabled()) {
        return DifficultyTuningLevelShapesHelper::GetOrganicLevelShapeForCountry(world->CurrentPlayerPlayingCountry())
            .Points();
    }
    return resolver->GetPoints(world->CurrentPlayerPlayingCountry());
}

std::vector<Vector2> ChooseUnscaled(bool forceRound) {
    // Comes before the forced round test, so a chapter keeps its own shape even when a round arena
    // is asked for.
    if (ChaptersController::CurrentMode() == ProgressionMode::Chapter) {
        return OrganicShapeOf(DtsProgressionTrack::Chapters,
                              ServiceController::Get<ChaptersController>()->CurrentLevelShapeIndex());
    }
    if (forceRound) {
        return {};
    }
    if (WorldLeagueController::UserEnrolled()) {
        return OrganicShapeOf(DtsProgressionTrack::WorldLeague,
                              ServiceController::Get<WorldLeagueController>()->CurrentLevelShapeIndex());
    }
    return IsWorldRound() ? std::vector<Vector2>{} : CountryShape();
}

} // namespace

bool IsOrganicLevelShapeEnabled() {
    return DifficultyTuningLevelShapesHelper::HasOverride() && DifficultyTuningLevelShapesHelper::IsAvailable();
}

// Repeats the conditions under which ChooseUnscaled reaches the country's own points. A change to
// the order or the cases there has to be made here too.
bool IsCountry(bool forceRound) {
    return !forceRound && ChaptersController::CurrentMode() != ProgressionMode::Chapter &&
           !WorldLeagueController::UserEnrolled() && !IsOrganicLevelShapeEnabled() && !IsWorldRound();
}

std::vector<Vector2> Choose(bool forceRound) {
    std::vector<Vector2> outline = ChooseUnscaled(forceRound);
    if (const auto levelSize = ServiceController::TryGet<AbstractLevelSizeController>()) {
        // The factor is one of areas.
        const float scale = std::sqrt(levelSize->GetScaleFactor());
        // Lengths grow by the root of the area factor: a factor of 4 doubles every coordinate
        // about the origin. An empty outline stays empty.
        for (Vector2& point : outline) {
            point *= scale;
        }
    }
    return outline;
}

// Keeps neighbouring points slightly under one unit apart whatever the radius, which must be
// positive. A radius of 10 gives a step of 0.015, and 1 / 0.015 is 66.7, cut to 66 and raised to
// 67 points.
std::vector<Vector2> Round(float radius) {
    const float step = RoundStep / radius;
    std::vector<Vector2> outline(static_cast<std::size_t>(1.f / step) + 1);
    // Evenly, so that the last point never passes the first.
    for (std::size_t i = 0; i < outline.size(); ++i) {
        // Counting from i + 1 puts the last point at the full turn, on the positive x axis, and
        // the first one step past it. Starting point and end therefore never coincide.
        const float angle = Math::Tau * static_cast<float>(i + 1) / static_cast<float>(outline.size());
        outline[i] = Vector2(std::cos(angle), std::sin(angle)) * radius;
    }
    return outline;
}

} // namespace Corvel::ArenaOutline
