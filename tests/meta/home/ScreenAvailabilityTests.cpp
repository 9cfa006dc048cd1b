/*
 * Shows that the heroes screen opens with an unlocked skin only while the first week service is
 * registered.
 */
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "meta/home/availability/ScreenAvailabilityConditions.h"
#include "meta/missions/FirstWeekController.h"
#include "skins/SkinsTest.h"

#include <gtest/gtest.h>

namespace Corvel {

namespace {

class ScreenAvailability : public SkinsTest {
protected:
    // Storage is set up here, before a test calls Start.
    ScreenAvailability() { VandorStorage::Initialize(); }
};

TEST_F(ScreenAvailability, TheHeroesScreenStaysShutWithoutTheOnboardingService) {
    Start();
    const CharacterSelectionScreenAvailabilityCondition heroes;
    const auto firstWeek = MakeRef<FirstWeekController>();
    ServiceController::Register(firstWeek);
    _skins->UnlockSkinById("DONUT", "test", {.IgnoreNotification = true});
    // Makes sure a skin is unlocked, so that the later refusal can come only from the service
    // being gone.
    ASSERT_TRUE(_skins->HasAnyUnlockedSkin());
    EXPECT_TRUE(heroes.IsAvailable());

    // Without the onboarding nothing can say whether the list is still locked.
    ServiceController::Unregister(firstWeek);
    EXPECT_FALSE(heroes.IsAvailable());
}

} // namespace

} // namespace Corvel
