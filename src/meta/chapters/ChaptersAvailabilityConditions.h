#pragma once

#include "meta/home/availability/AvailabilityCondition.h"

namespace Corvel {

/// While the player follows the chapter. False without the chapters.
class ChaptersActiveAvailabilityCondition final : public AvailabilityCondition {
public:
    bool IsAvailable() const override;
};

/// Once the season is open to the player.
class ChaptersAvailabilityCondition final : public AvailabilityCondition {
public:
    bool IsAvailable() const override;
};

/// While there is road left before the stadium.
class ChaptersPreStadiumAvailabilityCondition final : public AvailabilityCondition {
public:
    bool IsAvailable() const override;
};

/// Once the road is done.
class ChaptersStadiumAvailabilityCondition final : public AvailabilityCondition {
public:
    bool IsAvailable() const override;
};

} // namespace Corvel
