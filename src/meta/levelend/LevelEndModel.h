#pragma once

#include "engine/object/Object.h"
#include "gameplay/hud/milestones/GameplayMilestonesPrize.h"

namespace Corvel {

class SkinModel;
class WorldV3CountryModel;

/// What the level end shows, and what it has left to grant.
struct LevelEndModel {
    Handle<Corvel::SkinModel> SkinModel;
    /// Empty once the world is complete.
    Handle<WorldV3CountryModel> CountryModel;
    /// The country's progress before and after the match.
    int OldPercent = 0;
    int NewPercent = 0;
    int OverfillPercent = 0;
    int OverfillCoins = 0;
    int CrownsEarned = 0;

    /// The share of the arena that the match painted, 0..1: as credited, as measured, and as measured but limited.
    float FillAmount = 0.f;
    float RawFillFraction = 0.f;
    float RawFillFractionClamped = 0.f;
    int BestScore = 0;
    int KillCount = 0;
    std::vector<Ref<GameplayMilestonesPrize>> MilestonePrizesToClaim;

    bool PlayPaintbucket = false;
    bool CanAutoplayNextGame = false;
    /// It closes into the next match, and not to the menus.
    bool StartsNextGame = false;
};

} // namespace Corvel
