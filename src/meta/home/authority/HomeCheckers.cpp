/*
 * Lets the home screen ask each feature whether it has something to show, with true meaning that
 * it took the screen. Most of the checkers pass the question to their feature's controller through
 * one helper; the chest, special offer and world checkers add conditions or sources of their own.
 */
#include "meta/home/authority/HomeCheckers.h"

#include "chests/ChestsController.h"
#include "core/services/ServiceController.h"
#include "features/FeatureManager.h"
#include "flow/GameFlowController.h"
#include "gameplay/match/IGameModeController.h"
#include "meta/events/killtowin/KillToWinController.h"
#include "meta/events/teambattle/TeamBattleController.h"
#include "meta/home/invite/FakeInviteController.h"
#include "meta/offers/DynamicSpecialOfferConfig.h"
#include "meta/offers/DynamicSpecialOfferController.h"
#include "meta/world/WorldController.h"
#include "meta/world/WorldFlowController.h"

namespace Corvel {

namespace {

// Looks the feature up on each call. One that is not registered counts as having nothing to show,
// so the next checker gets its turn.
template <class Feature>
bool Ask() {
    const auto feature = ServiceController::TryGet<Feature>();
    return feature && feature->CheckAndShow();
}

} // namespace

bool ChestsChecker::CheckAndShow() {
    // There may be no current game mode, which counts as not being in a match. During a match the
    // chest controller is not asked at all.
    const auto& mode = ServiceController::Get<GameFlowController>()->CurrentGameMode();
    return !(mode && mode->IsInGame()) && Ask<ChestsController>();
}

bool FakeInviteChecker::CheckAndShow() {
    return Ask<FakeInviteController>();
}

bool KillToWinChecker::CheckAndShow() {
    return Ask<KillToWinController>();
}

bool SpecialOfferChecker::CheckAndShow() {
    // The setting is tested first, so a disabled offer never reaches its controller.
    return FeatureManager::Configuration().DynamicSpecialOffer.Config().IsEnabled &&
           Ask<DynamicSpecialOfferController>();
}

bool TeamBattleChecker::CheckAndShow() {
    return Ask<TeamBattleController>();
}

void TeamBattleChecker::UpdateEventButton() {
    if (const auto battle = ServiceController::TryGet<TeamBattleController>()) {
        battle->UpdateEventButton();
    }
}

bool WorldChecker::CheckAndShow() {
    // The order matters: OnMainMenuOpened is called every time, and the pending flag is read only
    // when it returns false. Either one claims the screen.
    return ServiceController::Get<WorldFlowController>()->OnMainMenuOpened() ||
           ServiceController::Get<WorldController>()->IsPendingOpenWorld();
}

} // namespace Corvel
