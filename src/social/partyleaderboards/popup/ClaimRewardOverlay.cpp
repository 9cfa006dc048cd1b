/*
 * Runs the claim step of the milestones: reward cards are built from a snapshot, the panel fades
 * in, and one of three buttons ends it. SetupRewards has to come before Show, because Show brings
 * up whatever cards are there. Claiming and multiplying both hand the cards to the milestones
 * service in ClaimAll, then mark them as claimed and fade out, while cancelling just fades out.
 * The header is raised while the overlay is enabled and gets its old sorting order back when it is
 * disabled.
 */
#include "social/partyleaderboards/popup/ClaimRewardOverlay.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "core/services/ServiceController.h"
#include "economy/header/HeaderView.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "gameplay/hud/milestones/GameplayMilestonesPrizeCardView.h"
#include "sdk/ads/QuorvinTallixWrapper.h"
#include "social/partyleaderboards/PartyLeaderboardMilestonesService.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"
#include "ui/widgets/PersistentConfettiView.h"
#include "utils/extensions/Transforms.h"

#include <algorithm>

namespace Corvel {
namespace {

constexpr float HeaderSeconds = 0.2f;
constexpr float ShowSeconds = 0.3f;
constexpr float HideSeconds = 0.2f;
constexpr float BeforeConfettiSeconds = 0.2f;
constexpr float BetweenCardsSeconds = 0.3f;
constexpr float MultiplyCardSeconds = 0.5f;
constexpr float BeforeHideSeconds = 1.5f;
constexpr float GlowDiameter = 300.f;

// Replaces the first "{0}" of the translated text, so "x{0}" becomes "x2". A translation without
// the placeholder is returned unchanged.
std::string WithMultiplier(std::string_view term) {
    std::string text = Localization::Translate(term);
    if (const auto at = text.find("{0}"); at != std::string::npos) {
        text.replace(at, 3, std::to_string(ClaimRewardOverlay::Multiplier));
    }
    return text;
}

} // namespace

void ClaimRewardOverlay::OnEnable() {
    // The header draws in front of the overlay, so that the rewards are seen to land.
    if (const auto& header = _header.TryGet()) {
        // Remembered before the order is overwritten. Without a header the optional stays empty,
        // and OnDisable then restores nothing.
        _headerPreviousOrder = header->SortingOrder();
        header->SetSortingOrder(HeaderForegroundOrder);
    }
    _claimButton->Click.Subscribe(this, &ClaimRewardOverlay::OnClaimClicked);
    _multiplyButton->Click.Subscribe(this, &ClaimRewardOverlay::OnMultiplyClicked);
    _cancelButton->Click.Subscribe(this, &ClaimRewardOverlay::OnCancelClicked);
}

void ClaimRewardOverlay::OnDisable() {
    // The header may be unregistered before the overlay is disabled, for instance while services
    // are torn down, so the registry is asked before the cached service is used.
    if (_headerPreviousOrder && ServiceController::IsRegistered<HeaderView>()) {
        _header->SetSortingOrder(*_headerPreviousOrder);
    }
    _headerPreviousOrder.reset();
    _claimButton->Click.Unsubscribe(this, &ClaimRewardOverlay::OnClaimClicked);
    _multiplyButton->Click.Unsubscribe(this, &ClaimRewardOverlay::OnMultiplyClicked);
    _cancelButton->Click.Unsubscribe(this, &ClaimRewardOverlay::OnCancelClicked);
}

void ClaimRewardOverlay::HideImmediately() {
    // A fade still running would keep writing the alpha that the next line sets.
    _showTween.Kill();
    _group->SetAlpha(0.f);
    _group->SetBlocksRaycasts(false);
    _group->SetInteractable(false);
    Owner().SetActive(false);
}

// Takes the snapshot by value because the rewards are sorted in place. Cards of an earlier call
// are destroyed and their handles dropped first, so calling it again starts from nothing.
void ClaimRewardOverlay::SetupRewards(PartyLeaderboardMilestonesSnapshot snapshot) {
    _visualInfo = {};
    Transforms::DestroyChildren(*_prizeContainer);
    auto& rewards = snapshot.ClaimableRewards;
    // Orders the cards by the numeric value of the currency, whatever order the milestones
    // delivered them in.
    std::ranges::sort(rewards, {}, [](const PartyLeaderboardMilestoneReward& reward) {
        return static_cast<int>(reward.CurrencyAmount.Currency);
    });
    for (const auto& reward : rewards) {
        const Currency currency = reward.CurrencyAmount.Currency;
        // Rewards in the same currency share a card: 50 and then 30 give one card with 80. The
        // quantity is changed on the card's own prize, so the label has to be refreshed by hand.
        if (const auto found = _visualInfo.HudInfos.find(currency); found != _visualInfo.HudInfos.end()) {
            found->second->Prize()->CurrencyAmount.Quantity += reward.CurrencyAmount.Quantity;
            found->second->UpdateCountLabel();
            continue;
        }
        const auto card = GameplayMilestonesPrizeCardView::Build(*_prizeContainer);
        Kit::Glow(card->Owner(), Kit::Tones::Reward.face, GlowDiameter)
            .On(Anchor::Center)
            .GetNode()
            .SetAsFirstSibling();
        card->SetData(MakeRef<GameplayMilestonesPrize>(MilestonePrizeRecord{.CurrencyAmount = reward.CurrencyAmount}));
        _visualInfo.HudInfos[currency] = card;
        // Moves this currency to the front of the row, ahead of the order given by the sorting.
        if (currency == Currency::CO) {
            card->Owner().SetAsFirstSibling();
        }
    }
}

void ClaimRewardOverlay::Show() {
    _multiplyText->SetText(WithMultiplier("Multiplayer/pa_multiply_button"));
    _multiplyTitleText->SetText(WithMultiplier("Multiplayer/pa_multiply_title"));
    Owner().SetActive(true);
    // Stops a hide that is still fading, whose completion would otherwise deactivate the overlay
    // just after it was shown again.
    _showTween.Kill();
    _panel->SetLocalScale(0.8f);
    _showTween = Tween::Sequence()
                     .Join(Tween::Fade(*_group, 1.f, ShowSeconds))
                     .Join(Tween::Scale(*_panel, 1.f, ShowSeconds).Ease(Ease::OutBack));
    _group->SetBlocksRaycasts(true);
    _group->SetInteractable(true);
    if (const auto& header = _header.TryGet()) {
        // Has to be read before the header is shown below, or PlayHide could not tell a header
        // that was there already from one the overlay brought up.
        _headerWasShown = header->IsActive();
        header->Show(/*showPlus=*/false, /*instantly=*/false, /*fade=*/false, HeaderSeconds, /*opaqueBkg=*/false);
    }
    _audio->Play("ConfettiSmall");
    // An earlier claim leaves the buttons inactive, so they are turned back on for each showing.
    SetButtonsActive(true);
}

void ClaimRewardOverlay::SetButtonsActive(bool active) const {
    for (const auto& button : {_claimButton, _multiplyButton, _cancelButton}) {
        button->Owner().SetActive(active);
    }
}

void ClaimRewardOverlay::BlockButtons() const {
    SetButtonsActive(false);
}

// Input stops at once, while the node stays active until the fade is over and its completion
// switches it off.
void ClaimRewardOverlay::PlayHide() {
    _showTween.Kill();
    _group->SetInteractable(false);
    _group->SetBlocksRaycasts(false);
    _showTween = Tween::Fade(*_group, 0.f, HideSeconds).OnComplete(this, [this] { Owner().SetActive(false); });
    // The header goes as it came: a screen that showed it keeps it.
    if (const auto& header = _header.TryGet(); header && !_headerWasShown) {
        header->Hide(/*instantly=*/false, /*fade=*/false, HeaderSeconds);
    }
}

void ClaimRewardOverlay::OnClaimClicked() {
    ClaimRewards().Forget();
}

void ClaimRewardOverlay::OnMultiplyClicked() {
    TryMultiplyRewards().Forget();
}

void ClaimRewardOverlay::OnCancelClicked() {
    _audio->Play("Tap");
    _haptics->Play(HapticGroups::UiDefaultClick);
    PlayHide();
}

Task<> ClaimRewardOverlay::ClaimRewards() {
    const CancellationToken token = InitMainTokenSource(LifetimeToken());
    // The buttons disappear before the first wait, so a second tap cannot start another claim in
    // the meantime.
    BlockButtons();
    co_await Delay(BeforeConfettiSeconds, token, /*ignoreTimeScale=*/false);
    _confetti->Play();
    _haptics->Play(HapticGroups::Confetti);
    // The claim comes after the wait, so a task that ends during the wait has claimed nothing. The
    // service also receives the card handles collected by SetupRewards.
    _milestones->ClaimAll(/*rvDoubled=*/false, _visualInfo);
    co_await MarkClaimedAndHide(token);
}

Task<> ClaimRewardOverlay::TryMultiplyRewards() {
    const CancellationToken token = InitMainTokenSource(LifetimeToken());
    const bool watched = co_await _ads->ShowRvAsync(Placement::party_leaderboard_milestones, {}, token);
    // Without a watched video the overlay stays open with its buttons, and the player can still
    // claim the plain rewards or leave.
    if (!watched) {
        co_return;
    }
    BlockButtons();
    // The cards multiply one after another. With two of them the claim follows after 2 x 0.5 + 0.2
    // = 1.2 seconds.
    for (const auto& [currency, card] : _visualInfo.HudInfos) {
        card->Multiply(static_cast<float>(Multiplier), /*instant=*/false);
        co_await Delay(MultiplyCardSeconds, token, /*ignoreTimeScale=*/false);
    }
    co_await Delay(BeforeConfettiSeconds, token, /*ignoreTimeScale=*/false);
    _confetti->Play();
    _haptics->Play(HapticGroups::Confetti);
    // The service is told of the doubling by the flag; Multiplier is not passed. A change of that
    // constant alters the cards and texts here and has to be matched with what the service grants.
    _milestones->ClaimAll(/*rvDoubled=*/true, _visualInfo);
    co_await MarkClaimedAndHide(token);
}

// Shared ending of both claims, run after ClaimAll. Three cards take 3 x 0.3 seconds, and with the
// closing 1.5 the fade begins after 2.4 seconds.
Task<> ClaimRewardOverlay::MarkClaimedAndHide(CancellationToken token) {
    // The video's offer is over either way.
    _multiplyTitleText->SetText(Localization::Translate("Multiplayer/pa_milestones_claimed"));
    for (const auto& [currency, card] : _visualInfo.HudInfos) {
        card->SetClaimed(true, /*instant=*/false);
        co_await Delay(BetweenCardsSeconds, token);
    }
    co_await Delay(BeforeHideSeconds, token, /*ignoreTimeScale=*/false);
    PlayHide();
}

} // namespace Corvel
