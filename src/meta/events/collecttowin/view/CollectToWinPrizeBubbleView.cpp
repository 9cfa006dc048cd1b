/*
 * Shows one milestone and its prize cells. SetContent comes first: it stores the milestone's
 * address and builds the cells, which SetIsClaimed then restyles together with the face, indicator
 * and checkmark. Appearing and hiding scale the inner group, while the reached animation punches
 * only the prize row. A click matters only while the milestone is unclaimed, and then shows a
 * toast.
 */
#include "meta/events/collecttowin/view/CollectToWinPrizeBubbleView.h"

#include "appservices/haptics/AbstractHapticController.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/data/FormatText.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/tween/Ease.h"
#include "meta/events/collecttowin/CollectToWinModels.h"
#include "meta/events/collecttowin/view/CollectToWinPrizeView.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/toasts/ToastController.h"

namespace Corvel {

namespace {

constexpr float AppearSeconds = 0.15f;
constexpr float IndicatorFadeSeconds = 0.2f;
constexpr int ToastSortingOrder = 100;
constexpr Color ClaimedFace = Color::Hex(0xE9EEFA);

} // namespace

void CollectToWinPrizeBubbleView::FirstUse() {
    // The exchange returns the old flag, so the click is subscribed once however many methods call
    // this; a second subscription would show the toast twice.
    if (std::exchange(isInitialized, true)) {
        return;
    }
    _button->Click.Subscribe(this, &CollectToWinPrizeBubbleView::OnClicked);
}

void CollectToWinPrizeBubbleView::OnClicked() {
    // The flag is read through the pointer at each click, so a milestone claimed after SetContent
    // is noticed without setting the content again.
    if (!MilestoneModel || MilestoneModel->IsClaimed) {
        return;
    }
    if (const auto toasts = ServiceController::TryGet<ToastController>()) {
        toasts->Show(Localization::TranslateOr("GetMoreCollectablesToast", "Get more collectables\r\nto claim prize"),
                     0.f, ToastSortingOrder);
    }
}

void CollectToWinPrizeBubbleView::SetContent(CollectToWinMilestoneModel& milestone, bool isClaimed, bool isLast) {
    FirstUse();
    // Only the address is kept, so the milestone must outlive the bubble's use of it and must not
    // move in its container.
    MilestoneModel = &milestone;
    for (const Handle<CollectToWinPrizeView>& cell : PrizeViews) {
        if (cell) {
            Destroy(&cell->Owner());
        }
    }
    PrizeViews.clear();
    for (const CollectToWinPrizeModel& prize : milestone.Prizes) {
        const Ref<CollectToWinPrizeView> cell = CollectToWinPrizeView::Build(*_currencyContent);
        cell->SetPrize(prize);
        // Only the cells take the claimed look here; the rest of the bubble waits for
        // SetIsClaimed.
        cell->SetClaimed(isClaimed, /*instantly=*/true);
        PrizeViews.emplace_back(cell);
    }
    requirementText->SetText(FormatText("{0}", milestone.Requirement));
    line->SetActive(!isLast);
}

void CollectToWinPrizeBubbleView::SetIsClaimed(bool isClaimed, bool instantly) {
    FirstUse();
    indicator->SetAlpha(isClaimed ? 0.f : 1.f);
    _face->SetColor(isClaimed ? ClaimedFace : Colors::White);
    for (const Handle<CollectToWinPrizeView>& cell : PrizeViews) {
        cell->SetClaimed(isClaimed, instantly);
    }
    // The checkmark needs both the argument and the model's own flag.
    const bool isMilestoneClaimed = MilestoneModel && MilestoneModel->IsClaimed;
    checkmarkImage->SetActive(isMilestoneClaimed && isClaimed);
}

void CollectToWinPrizeBubbleView::PlayAppearAnimation(float delay) {
    _scaleTween.Kill();
    // The scale drops to zero before the delay begins, so the bubble stays invisible while it
    // waits its turn.
    scaleParent->SetLocalScale(Vector3(0.f));
    _scaleTween = Tween::Scale(*scaleParent, 1.f, AppearSeconds).Ease(Ease::OutBack).Delay(delay).Link(Owner());
}

void CollectToWinPrizeBubbleView::SetHidden() {
    _scaleTween.Kill();
    scaleParent->SetLocalScale(Vector3(0.f));
}

void CollectToWinPrizeBubbleView::PlayReachedAnimation() {
    FirstUse();
    // Completing the old punch brings the row back to its resting scale; killed midway, it would
    // leave the new punch to start from a distorted size.
    _punch.Complete();
    _punch.Kill();
    Tween::Fade(*indicator, 0.f, IndicatorFadeSeconds).Link(Owner());
    AbstractHapticController::TryPlay(HapticGroups::Impact, LegacyHapticGroups::Medium);
    _punch = Tween::PunchScale(*_currencyContent, {0.15f, 0.15f, 0.f}, 0.25f, 10, 1.f).Link(Owner());
}

} // namespace Corvel
