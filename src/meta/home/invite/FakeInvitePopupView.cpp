/*
 * Fills the invite popup with its reward and progress, and animates it as invitations are counted.
 * Initialize sets the starting state without motion; later changes arrive from
 * FakeInviteController through UpdateData. A press on the invite button goes out to that
 * controller, which does the counting and calls back into the open popup. The view itself stores
 * no progress.
 */
#include "meta/home/invite/FakeInvitePopupView.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "economy/display/CurrencySpriteHelper.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/data/Strings.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenOptions.h"
#include "meta/home/invite/FakeInviteController.h"
#include "meta/home/settings/SettingsPopupViewV2.h"
#include "meta/levelend/Celebration.h"
#include "skins/model/SkinModel.h"
#include "ui/framework/UIController.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/sprites/AsyncSpriteLoader.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

constexpr float FillSeconds = 0.15f;
constexpr float PopScale = 0.8f;
constexpr float IconPopSeconds = 0.3f;

constexpr float WiggleScale = 1.2f;
constexpr Vector3 WiggleDegrees{0.f, 0.f, 20.f};
constexpr float WiggleSeconds = 0.6f;
constexpr float SettleSeconds = 0.35f;
constexpr float WigglePeriod = 5.f;

// The cast comes before the division: 3 of 5 gives 0.6, where whole numbers would give 0 until the
// goal is reached.
float FillOf(int inviteCount) {
    return static_cast<float>(inviteCount) / FakeInviteController::InvitesForReward;
}

// Starts at 0.8 and returns to full size, with OutBack swinging slightly past it on the way.
// Unscaled time keeps it moving while the game's time is slowed or stopped.
void Pop(Node& node, float seconds) {
    Tween::Scale(node, 1.f, seconds).From(PopScale).Ease(Ease::OutBack).Unscaled();
}

} // namespace

std::string FakeInvitePopupView::GetInvitedLocalizedText(int inviteCount, int maxInviteCount) {
    const std::string word = Strings::ToLower(Localization::TranslateOr("Invited", "invited"));
    return fmt::format("{}/{} {}", inviteCount, maxInviteCount, word);
}

void FakeInvitePopupView::Initialize(const FakeInvitePopupData& data) {
    SetReward(data.Skin, data.RewardCurrency);
    _fillBar->SetFillAmount(FillOf(data.InviteSentCount));
    ShowCount(data.InviteSentCount);
}

void FakeInvitePopupView::OnOpen() {
    if (_isReskinned) {
        AnimateChest();
    }
}

// A skin takes precedence over the currency's sprite, and its icon loads asynchronously under the
// view's lifetime token. Skins and chests show no quantity.
void FakeInvitePopupView::SetReward(const Handle<SkinModel>& skin, CurrencyAmount currency) {
    if (skin) {
        Images::LoadSpriteAsync(*_rewardImage, skin->Icon(), LifetimeToken());
    } else if (currency.IsNormalCurrency()) {
        _rewardImage->SetSprite(CurrencySpriteHelper::GetSpriteForQuantity(currency.Currency, currency.Quantity));
    } else {
        _rewardImage->SetSprite(CurrencySpriteHelper::GetSpriteForCurrency(currency));
    }
    _currencyAmountText->SetText(skin || currency.IsChest() ? "" : std::to_string(currency.Quantity));
}

void FakeInvitePopupView::ShowCount(int inviteCount) const {
    constexpr int Goal = FakeInviteController::InvitesForReward;
    _textCount->SetText(_isReskinned ? fmt::format("{}/{}", inviteCount, Goal)
                                     : GetInvitedLocalizedText(inviteCount, Goal));
}

// The number changes only after the bar has filled, 0.15 s later, and the celebration follows from
// the same callback so that it cannot run ahead of the bar.
void FakeInvitePopupView::UpdateData(int inviteCount, bool claim) {
    const auto onFilled = [=, this] {
        ShowCount(inviteCount);
        Pop(_textCount->Owner(), FillSeconds);
        if (claim) {
            Celebrate();
        }
    };
    Tween::Fill(*_fillBar, FillOf(inviteCount), FillSeconds)
        .Ease(Ease::InOutQuad)
        .Unscaled()
        .OnComplete(this, onFilled);
}

void FakeInvitePopupView::Celebrate() const {
    Pop(_rewardImage->Owner(), IconPopSeconds);
    Celebration::PopIn(*_doneMark);
    // Both buttons are switched off so the player can neither share again nor leave by the close
    // button while the reward is being shown.
    _inviteButton->SetInteractable(false);
    _closeButton->SetInteractable(false);
}

// One round lasts WigglePeriod: 0.6 s of growing and twisting together, 0.35 s of settling and a
// pause of 4.05 s make 5 s. It repeats without end, so the link to the node is what stops it when
// the reward is disabled.
void FakeInvitePopupView::AnimateChest() const {
    Tween::Sequence()
        .Append(Tween::Scale(*_reward, WiggleScale, WiggleSeconds).Ease(Ease::OutSine))
        .Join(Tween::PunchRotation(*_reward, WiggleDegrees, WiggleSeconds).Ease(Ease::OutSine))
        .Append(Tween::Scale(*_reward, 1.f, SettleSeconds).Ease(Ease::OutBack))
        .AppendInterval(WigglePeriod - WiggleSeconds - SettleSeconds)
        .Loops(Tween::Forever)
        .Unscaled()
        .Link(*_reward, TweenLink::KillOnDisable);
}

// Gives the controller the point from which a currency reward bursts.
Vector3 FakeInvitePopupView::RewardPosition() const {
    return _reward->Position();
}

void FakeInvitePopupView::InviteButtonClicked() const {
    ServiceController::Get<FakeInviteController>()->OpenShareSheet([] { VandorLogger::Log("Invite Sent"); });
}

void FakeInvitePopupView::CloseButtonClicked() {
    // A popup that opened by itself just closes; one opened by request leads to the settings popup
    // instead.
    if (Data().OpenedAutomatically) {
        Close();
    } else {
        GetUIController()->OpenPopup<SettingsPopupViewV2>({}, {.Origin = UINavigationOrigin::Home}).Forget();
    }
}

} // namespace Corvel
