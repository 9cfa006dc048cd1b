/*
 * Shows one of two arrangements of the same offer, depending on whether the old home is current,
 * and places the chapter one to suit the screen. Enable makes the choice and hides the other
 * arrangement, while a layout change only repeats the placing.
 */
#include "meta/home/widgets/StartRVController.h"

#include "core/screen/ScreenLayoutService.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "gameplay/match/GameplayController.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/world/WorldLeagueController.h"
#include "ui/animations/UIScalingAnimation.h"
#include "utils/extensions/Transforms.h"

namespace Corvel {

namespace {

constexpr float TallAspect = 19.f / 9.f;

void HideIfShown(UIScalingAnimation& offer) {
    if (offer.Owner().ActiveInHierarchy()) {
        offer.Hide();
    }
}

} // namespace

bool StartRVController::ShouldRepositionChapterOffer() {
    // All three conditions must hold. The limit is height over width, about 2.11: a 1080 by 1920
    // screen gives 1.78 and counts as short, a 1080 by 2400 one gives 2.22 and does not.
    return !ChaptersController::CurrentlyOldHome() && WorldLeagueController::UserEnrolled() &&
           Screen::Size().y / Screen::Size().x < TallAspect;
}

void StartRVController::OnEnable() {
    if (_screenLayoutService.TryGet()) {
        // OnDisable undoes this, so switching the component off and on does not subscribe it
        // twice.
        _screenLayoutService->LayoutChanged.Subscribe(this, &StartRVController::ApplyChapterOfferPosition);
    }
}

void StartRVController::OnDisable() {
    if (_screenLayoutService.TryGet()) {
        _screenLayoutService->LayoutChanged.UnsubscribeAll(this);
    }
}

void StartRVController::Enable(HomeModel::RvTypes type) {
    // Other types leave both offers as they are; nothing is hidden for them.
    if (type != HomeModel::RvTypes::StartBigger) {
        return;
    }
    const bool isClassic = ChaptersController::CurrentlyOldHome();
    UIScalingAnimation& offer = isClassic ? *_startBigger : *_startBiggerChapter;
    // An offer already on screen is not shown again, so repeated calls do not replay its entrance.
    if (!offer.Owner().ActiveInHierarchy()) {
        offer.Show();
    }
    HideIfShown(isClassic ? *_startBiggerChapter : *_startBigger);
    // The position also depends on the league enrolment and the home mode, which LayoutChanged
    // does not stand for, so it is worked out anew here.
    ApplyChapterOfferPosition();
}

void StartRVController::Disable(bool instantly) const {
    for (const auto& offer : {_startBigger, _startBiggerChapter}) {
        if (instantly) {
            offer->Owner().SetActive(false);
        } else {
            HideIfShown(*offer);
        }
    }
}

void StartRVController::UseStartBiggerRv() const {
    // Once play has been requested, a tap on the offer is dropped.
    if (!ServiceController::Get<GameplayController>()->IsPlayRequested()) {
        UseStartBigger.Raise();
    }
}

void StartRVController::ApplyChapterOfferPosition() const {
    const bool isMoved = ShouldRepositionChapterOffer();
    const float x = isMoved ? OffsetChapterX5Position : DefaultChapterX5Position;
    Transforms::SetAnchoredX(*_startBiggerChapterTransform, x);
    Transforms::SetAnchoredY(*_startBiggerChapterTransform, isMoved ? OffsetChapterX5Height : DefaultChapterX5Height);
    _startBiggerChapterCanvas->SetOverrideSorting(isMoved);
}

} // namespace Corvel
