#pragma once

#include "meta/home/availability/AvailabilityCondition.h"

namespace Corvel {

/// While the player follows the chapters.
class ChaptersScreenAvailabilityCondition final : public AvailabilityCondition {
public:
    bool IsAvailable() const override;
};

/// Once there is something to choose from.
class CharacterSelectionScreenAvailabilityCondition final : public AvailabilityCondition {
public:
    bool IsAvailable() const override;
};

/// Unless the first week still locks it.
class CharacterShopScreenAvailabilityCondition final : public AvailabilityCondition {
public:
    bool IsAvailable() const override;
};

/// While the player follows the world map.
class DefaultLevelEndScreenAvailabilityCondition final : public AvailabilityCondition {
public:
    bool IsAvailable() const override;
};

/// The weekly missions, where there are no daily ones.
class MissionsScreenAvailabilityCondition final : public AvailabilityCondition {
public:
    bool IsAvailable() const override;
};

/// The daily missions.
class MissionsV2ScreenAvailabilityCondition final : public AvailabilityCondition {
public:
    bool IsAvailable() const override;
};

/// Once the player owns a country, and while they follow the world map.
class WorldScreenAvailabilityCondition final : public AvailabilityCondition {
public:
    bool IsAvailable() const override;
};

} // namespace Corvel
