#pragma once

#include "meta/home/availability/AvailabilityCondition.h"

namespace Corvel {

/// Which of the alternative looks of the match's screen are in force.
namespace HudFeatures {

/// The options of `GameplayRankingConfig` count only in the ordinary match.
bool IsRankingActive();
bool UsesWideLightBar();

} // namespace HudFeatures

/// The refined kill and coin counters.
class GameplayUIImprovementsHudAvailabilityCondition : public AvailabilityCondition {
public:
    bool IsAvailable() const override;
};

/// The same, in a chapter.
class GameplayUIImprovementsChaptersHudAvailabilityCondition final
    : public GameplayUIImprovementsHudAvailabilityCondition {
public:
    bool IsAvailable() const override;
};

/// Kill announcements with effects of their own.
class GameplayUIImprovementsKillAnnouncementAvailabilityCondition final : public AvailabilityCondition {
public:
    bool IsAvailable() const override;
};

/// The refined milestone bar.
class GameplayUIImprovementsMilestoneBarAvailabilityCondition final : public AvailabilityCondition {
public:
    bool IsAvailable() const override;
};

/// One of the two styles of the leaderboard that celebrates the player's climb.
class PlayerHighlightRankingCohortCondition final : public AvailabilityCondition {
public:
    explicit PlayerHighlightRankingCohortCondition(bool sporty) : _sporty(sporty) {}

    bool IsAvailable() const override;

private:
    bool _sporty;
};

} // namespace Corvel
