/*
 * Runs a free coin slot that is either redeemable or locked. SetupCoinDeal sets that state along
 * with the amount, its colours and the footer to show, and a click then either raises
 * OnRewardedCoinsClicked or answers with a toast. The countdown is set separately through
 * SetupTimer.
 */
#include "characters/shop/items/CoinsFreeDealItem.h"

#include "core/services/ServiceController.h"
#include "engine/canvas/effects/GradientEffect.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "ui/components/UIFeedback.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/effects/UIShinePlayback.h"
#include "ui/texts/TimerView.h"
#include "ui/toasts/ToastController.h"

namespace Corvel {

namespace {

constexpr Color ReadyTop = Color::Hex(0xFFFD78);
constexpr Color ReadyBottom = Color::Hex(0xFFE500);
constexpr Color Locked = Color::Hex(0xC5CCFF);

} // namespace

void CoinsFreeDealItem::OnEnable() {
    _button->Click.Subscribe(this, &CoinsFreeDealItem::OnClick);
}

void CoinsFreeDealItem::OnDisable() {
    _button->Click.UnsubscribeAll(this);
}

void CoinsFreeDealItem::SetupCoinDeal(int coinAmount, bool redeemable) {
    _redeemable = redeemable;
    _amountLabel->SetText(std::to_string(coinAmount));
    _redeemableUi->SetActive(redeemable);
    _lockedUi->SetActive(!redeemable);
    // Locked, both ends of the gradient get the same colour, so the amount looks flat.
    _amountGradient->SetFirstColor(redeemable ? ReadyTop : Locked);
    _amountGradient->SetSecondColor(redeemable ? ReadyBottom : Locked);
}

void CoinsFreeDealItem::SetupTimer(DateTime nextRefresh) {
    // This leaves _redeemable alone: SetupCoinDeal must be called again for the slot to unlock.
    _timer->Initialize(nextRefresh);
}

void CoinsFreeDealItem::OnClick() {
    // The button still takes clicks while the slot is locked, so that the player gets an answer;
    // the return keeps the event from being raised.
    if (!_redeemable) {
        ServiceController::Get<ToastController>()->ShowLocalizedToast("ComeBackLaterToast", "Come back later!");
        UIFeedback::Play(HapticGroups::None, "Tap_Locked");
        return;
    }
    OnRewardedCoinsClicked.Raise();
}

void CoinsFreeDealItem::Highlight() {
    UIShinePlayback::Play(_flare, /*reset=*/true);
}

} // namespace Corvel
