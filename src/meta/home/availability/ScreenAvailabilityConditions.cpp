/*
 * Answers, for one screen at a time, whether it may be offered, by reading the state of the
 * chapter, first-week, mission, world and skin services. Nothing is cached here, so an answer can
 * change from one call to the next. Two helpers hold the rules that more than one screen shares.
 */
#include "meta/home/availability/ScreenAvailabilityConditions.h"

#include "characters/CharactersManager.h"
#include "core/services/ServiceController.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/missions/FirstWeekController.h"
#include "meta/missions/MissionsV2Manager.h"
#include "meta/world/WorldController.h"
#include "skins/SkinController.h"

namespace Corvel {

namespace {

// Chapters switched off count as following the world. Switched on, their controller must be
// registered before its mode is asked, and until then the answer is false.
bool FollowsWorld() {
    return !ChaptersController::Enabled() || (ServiceController::IsRegistered<ChaptersController>() &&
                                              ChaptersController::CurrentMode() == ProgressionMode::World);
}

bool AreMissionsOpen() {
    return !FirstWeekController::IsChangeActive(FtueChange::LockedMissions);
}

} // namespace

bool ChaptersScreenAvailabilityCondition::IsAvailable() const {
    return ServiceController::IsRegistered<ChaptersController>() && ChaptersController::Unlocked() &&
           ChaptersController::CurrentMode() == ProgressionMode::Chapter;
}

bool CharacterSelectionScreenAvailabilityCondition::IsAvailable() const {
    if (!ServiceController::IsRegistered<FirstWeekController>() ||
        FirstWeekController::IsChangeActive(FtueChange::LockedSkinList)) {
        return false;
    }
    const auto skins = ServiceController::TryGet<SkinController>();
    const auto characters = ServiceController::TryGet<CharactersManager>();
    // Either source is enough, and a service that was not found counts as offering nothing.
    return (skins && skins->HasAnyUnlockedSkin()) || (characters && characters->CanShowPowers());
}

bool CharacterShopScreenAvailabilityCondition::IsAvailable() const {
    return !FirstWeekController::IsChangeActive(FtueChange::LockedShop);
}

bool DefaultLevelEndScreenAvailabilityCondition::IsAvailable() const {
    return FollowsWorld();
}

bool MissionsScreenAvailabilityCondition::IsAvailable() const {
    // This and the next condition split on the same switch, so one setting of it never offers both
    // mission screens.
    return !MissionsV2Manager::Enabled() && AreMissionsOpen();
}

bool MissionsV2ScreenAvailabilityCondition::IsAvailable() const {
    return MissionsV2Manager::Enabled() && AreMissionsOpen();
}

bool WorldScreenAvailabilityCondition::IsAvailable() const {
    const auto world = ServiceController::TryGet<WorldController>();
    return world && world->IsUnlocked() && FollowsWorld();
}

} // namespace Corvel
