/*
 * Runs a pass over an ordered list of checkers whenever the home screen becomes free, and
 * announces whether any of them took it. An opened screen or a closed popup triggers a pass, so
 * after one checker's popup closes the list is asked again from the top. A checker that throws is
 * logged and passed over.
 */
#include "meta/home/authority/HomeScreenAuthorityController.h"

#include "appservices/shortcuts/ShortcutRouter.h"
#include "chests/PowersChestController.h"
#include "core/logging/VandorLogger.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "gameplay/hud/milestones/GameplayMilestonesAuthority.h"
#include "meta/chapters/ChaptersHomeAuthorityChecker.h"
#include "meta/events/collecttowin/CollectToWinController.h"
#include "meta/home/HomeScreenAuthorityChecker.h"
#include "meta/home/HomeScreenView.h"
#include "meta/home/authority/HomeCheckers.h"
#include "meta/missions/firstweek/FirstWeekAuthorityChecker.h"
#include "online/party/PartyModeHomeAuthorityChecker.h"
#include "online/party/PartyModeService.h"
#include "qa/testlab/FirebaseTestLabBridge.h"
#include "skins/SkinUnlockChecker.h"
#include "skins/outfits/OutfitsOfferChecker.h"
#include "ui/framework/UIController.h"

#include <algorithm>
#include <exception>

namespace Corvel {

namespace {

bool Shows(const Handle<HomeScreenAuthorityChecker>& checker) {
    // A failing checker counts as having shown nothing, so one broken feature does not keep those
    // after it from being asked. Only exceptions derived from std::exception are caught.
    try {
        return checker->CheckAndShow();
    } catch (const std::exception& error) {
        VandorLogger::LogException(error);
        return false;
    }
}

} // namespace

Ref<HomeScreenAuthorityController> HomeScreenAuthorityController::Build(Node& parent) {
    Draft root(parent, "HomeScreenAuthority");
    auto& authority = root->Add<HomeScreenAuthorityController>();
    // What the player is owed comes first, then what the game needs from them, and what it offers last.
    authority.AddChecker<GameplayMilestonesAuthority>();
    authority.AddChecker<ChestsChecker>();
    authority.AddChecker<ChaptersHomeAuthorityChecker>();
    authority.AddChecker<FirstWeekAuthorityChecker>();
    authority.AddChecker<PowersChestChecker>();
    authority.AddChecker<SkinUnlockChecker>();
    authority.AddChecker<WorldChecker>();
    authority.AddChecker<TeamBattleChecker>();
    authority.AddChecker<KillToWinChecker>();
    authority.AddChecker<CollectToWinChecker>();
    authority.AddChecker<SpecialOfferChecker>();
    authority.AddChecker<OutfitsOfferChecker>();
    authority.AddChecker<FakeInviteChecker>();
    authority.AddChecker<PartyModeHomeAuthorityChecker>();
    return root.Wake(authority);
}

void HomeScreenAuthorityController::OnServiceInitialize() {
    _ui->ScreenOpened.Subscribe(this, [this](const auto&) { ForceAuthorityRun(); });
    _ui->PopupClosed.Subscribe(this, [this](const auto&) { ForceAuthorityRun(); });
}

bool HomeScreenAuthorityController::IsHomeFree() const {
    // Test lab runs never count as free, which keeps the checkers from putting anything over the
    // screen there.
    return !FirebaseTestLabBridge::IsTestLabRun() && !_ui->CurrentPopup() && _ui->TryGetCurrentScreen<HomeScreenView>();
}

void HomeScreenAuthorityController::ForceAuthorityRun() {
    if (!IsHomeFree()) {
        return;
    }
    // This comes before the party check, so a shortcut is handled even while the player is in a
    // party room.
    if (_shortcutRouter.TryGet()) {
        _shortcutRouter->OnHomeShown();
    }
    // In a party room the pass ends here: no checker is asked, AuthorityCheckCompleted is not
    // raised, and the finished flag keeps its earlier value.
    if (_partyModeService.TryGet() && _partyModeService->IsInPartyRoom()) {
        return;
    }
    _isPassFinished = false;
    // What a checker shows comes by itself, as often in the middle of a row of presses meant for what went before.
    const UILease unbidden = _ui->OpenUnbidden();
    // Stops at the first checker that shows something. If the seventh of the fourteen,
    // WorldChecker, returns true, the seven after it are not asked and isFree is false.
    const bool isFree = std::ranges::none_of(_checkers, Shows);
    // The lease covers just the checkers' turn, so what the event's handlers open below is no
    // longer treated as unbidden.
    unbidden.Dispose();
    // Set before the event is raised, so that a handler asking AuthorityPassFinished gets true.
    _isPassFinished = true;
    AuthorityCheckCompleted.Raise(isFree);
}

} // namespace Corvel
