/*
 * Plays the celebration for a batch of completed steps and grants their rewards when the player
 * continues. Show stores the batch and Play starts the animator, whose events come back through
 * OnAnimationEvent; OnRanked then reveals the result and allows Continue. Continue grants the
 * rewards, completes the steps, refreshes the list and starts the closing task, in that order. The
 * closing task sends the badge and label to the list cell and calls the completion callback. The
 * tweens and waits started here use unscaled time, so they do not depend on the game's time scale.
 */
#include "meta/missions/xproad/XPRoadRankUpScreen.h"

#include "appservices/haptics/AbstractHapticController.h"
#include "appservices/haptics/HapticGroups.h"
#include "core/services/ServiceController.h"
#include "economy/CurrenciesController.h"
#include "economy/display/CurrencySpriteHelper.h"
#include "economy/header/HeaderView.h"
#include "engine/animation/Animator.h"
#include "engine/art/Art.h"
#include "engine/async/Waits.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/particles/ParticleImage.h"
#include "engine/render/Material.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/tween/Ease.h"
#include "meta/missions/XPEconomyHelper.h"
#include "meta/missions/XPRoadController.h"
#include "meta/missions/XPRoadHelper.h"
#include "meta/missions/xproad/XPRoadBadgeView.h"
#include "meta/missions/xproad/XPRoadProgressView.h"
#include "meta/missions/xproad/XPRoadTransition.h"
#include "ui/components/UIFeedback.h"
#include "ui/kit/Theme.h"
#include "ui/widgets/NoThanksView.h"
#include "utils/extensions/Transforms.h"

namespace Corvel {

namespace {

constexpr float ShowSeconds = 0.5f;
constexpr float FadeOutSeconds = 0.5f;
// CloseRankUpScreen fades and flies together but waits only this long before switching the screen
// off, so a longer fade would be cut short.
constexpr float FlySeconds = 0.5f;
constexpr float ContinueDelay = 2.f;
constexpr float RewardStagger = 0.2f;
constexpr float RewardsCloseDelay = 1.f;
constexpr float HeaderSeconds = 0.2f;
constexpr float StarHapticGap = 0.1f;
constexpr float TopPlayersRise = 100.f;
constexpr float TopPlayersSeconds = 0.5f;
// Counted from OnRanked, so the text settles after 0.5 + 0.5 = 1 second, before the continue
// button comes at 2.
constexpr float TopPlayersDelay = 0.5f;
constexpr float PrizeRise = 100.f;
constexpr float PrizeSeconds = 0.5f;

} // namespace

// The prize card

void XPRoadPrizeView::SetData(CurrencyAmount reward, int index) {
    // Cards enter one after another: the third, index 2, starts after 0.4 seconds. Alpha and
    // height are set at once, so a waiting card stays invisible.
    const float delay = static_cast<float>(index) * RewardStagger;
    _group->SetAlpha(0.f);
    _panel->SetAnchoredPosition({0.f, PrizeRise});
    Tween::Fade(*_group, 1.f, PrizeSeconds).Delay(delay).Unscaled();
    Tween::AnchoredMoveY(*_panel, 0.f, PrizeSeconds).Delay(delay).Unscaled();

    if (reward.IsChest()) {
        switch (reward.GetChestType()) {
        case ChestType::Skin:
            _background->SetColor(Kit::Tones::Pink.face);
            break;
        case ChestType::Gems:
            _background->SetColor(Kit::Tones::Neutral.face);
            break;
        case ChestType::Coins:
            _background->SetColor(Kit::Tones::Reward.face);
            break;
        // Other chest types keep the colour the card was built with.
        default:
            break;
        }
    } else {
        _background->SetColor(reward.Currency == Currency::GE ? Kit::Tones::Neutral.face : Kit::Tones::Reward.face);
    }
    _prizeIcon->SetSprite(CurrencySpriteHelper::GetSpriteForCurrency(reward));
    // A chest shows no amount; its text is still set but stays hidden.
    _prizeText->Owner().SetActive(!reward.IsChest());
    _prizeText->SetText(std::to_string(reward.Quantity));
    _prizeText->SetColor(CurrencySpriteHelper::GetTextColorForCurrency(reward.Currency));
}

// The badge's materials

void XPRoadBadgeMaterialAnimator::UpdateMaterials() {
    // Dropping the earlier copies first keeps a repeated call from cloning a clone or listing a
    // graphic twice.
    Undo();
    for (const Handle<Graphic>& graphic : Owner().GetAllInChildren<Graphic>(Search::IncludeInactive)) {
        const Ref<Material>& shared = graphic->GetMaterial();
        // The canvas's own material is shared by all; only a badge drawn with a material of its own has one to copy.
        if (!shared || shared->Name() == "Outline") {
            continue;
        }
        Ref<Material> copy = shared->Clone();
        // The colour is set on the clone, so other users of the shared material keep theirs.
        copy->SetMainColor(Colors::White);
        graphic->SetMaterial(copy);
        _changed.push_back(graphic);
    }
}

void XPRoadBadgeMaterialAnimator::Undo() {
    // The list is emptied before the loop, so a second Undo finds nothing to do. A graphic
    // destroyed meanwhile gives a null pointer and is skipped.
    for (const Handle<Component>& changed : std::exchange(_changed, {})) {
        if (auto* graphic = dynamic_cast<Graphic*>(changed.Get())) {
            graphic->SetMaterial(nullptr);
        }
    }
}

// The screen

void XPRoadRankUpScreen::OnStart() {
    _continueButton->Click.Subscribe(this, &XPRoadRankUpScreen::Continue);
    // Stays disabled until OnRanked schedules it to appear.
    _continueButton->DisableButtons();
    _animator->EventReached.Subscribe(this, &XPRoadRankUpScreen::OnAnimationEvent);
}

void XPRoadRankUpScreen::OnDispose() {
    if (_continueButton) {
        _continueButton->Click.UnsubscribeAll(this);
    }
}

void XPRoadRankUpScreen::Show(std::vector<XPRoadStepModel> completedSteps, const XPRoadStepModel& prevStep,
                              Action onAnimationComplete) {
    // The batch, callback and previous step are stored before Play, which reads the steps to
    // choose ranks and rewards.
    _completedSteps = std::move(completedSteps);
    _onAnimationComplete = std::move(onAnimationComplete);
    _previousStep = prevStep;
    Owner().SetActive(true);
    _screenGroup->SetAlpha(0.f);
    _fade.Kill();
    _fade = Tween::Fade(*_screenGroup, 1.f, ShowSeconds).Unscaled();
    if (!Play()) {
        // Nothing to celebrate after all: the road must not wait for a continue that never shows.
        Owner().SetActive(false);
        if (_onAnimationComplete) {
            // Emptying the member before the call means the callback runs once, and a callback
            // that calls Show again can store a new one.
            std::exchange(_onAnimationComplete, {})();
        }
    }
}

// Returns false, before changing anything on screen, when there are no steps or a rank model is
// missing; Show then finishes at once.
bool XPRoadRankUpScreen::Play() {
    if (_completedSteps.empty()) {
        return false;
    }
    // The last step of the batch is taken as the one reached, so callers must pass the steps in
    // ascending order.
    _currentStep = _completedSteps.back();
    _currentRank = XPRoadHelper::GetRankModel(_currentStep->RankId);
    _previousRank = XPRoadHelper::GetRankModel(_previousStep->RankId);
    if (!_currentRank || !_previousRank) {
        return false;
    }

    _topPlayersText->Owner().SetActive(false);
    // A share of 0.153 is shown as 15. The lambda captures the number by value, so it can run
    // again after this method has returned.
    const int share = Math::RoundToInt(XPRoadHelper::TopPlayersPercentage(_currentStep->Index) * 100.f);
    _topPlayersText->SetLocalizedText([share] {
        return Localization::Translate("XPRoadTopPlayers", {{"XP_ROAD_TOP_PLAYERS", std::to_string(share)}});
    });
    // Comes before ShowRanks, which places the badge according to whether there are rewards.
    CollectRewards();
    // Continue switches the animator off, so a later showing has to switch it on again.
    _animator->SetEnabled(true);
    ShowRanks();
    _animator->Rebind();
    // A new rank gets the long celebration; a further step within the same rank gets the short
    // one.
    if (_previousRank->RankId != _currentRank->RankId) {
        UIFeedback::Play(HapticGroups::None, "XPRankUp_long");
        _animator->Play("RankUp");
    } else {
        UIFeedback::Play(HapticGroups::None, "XPRankUp_short");
        _animator->Play("RankUpLocal");
    }
    _badgeMaterialAnimator->UpdateMaterials();
    _backgroundGroup->Owner().SetActive(true);
    _backgroundGroup->SetAlpha(1.f);
    _backgroundRush->Owner().SetActive(true);
    _backgroundRush->Clear();
    _backgroundRush->Play();
    return true;
}

void XPRoadRankUpScreen::CollectRewards() {
    _rewards.clear();
    // Removes cards left from an earlier showing. New ones are built only in OnRanked, so child i
    // of the container belongs to reward i.
    Transforms::DestroyChildren(*_prizeContainer);
    for (const XPRoadStepModel& step : _completedSteps) {
        // Steps without a reward add nothing, so an index into the rewards is not an index into
        // the steps.
        if (const auto reward = XPEconomyHelper::TryGetRankUpReward(step.Index)) {
            _rewards.push_back(*reward);
        }
    }
}

/// The step reached, the previous rank's badge and stars, and the next rank's icon, as the animation starts them.
void XPRoadRankUpScreen::ShowRanks() {
    _rankLabel->SetData(*_currentStep);
    _badgeRect->SetAnchoredPosition(
        {_badgeRect->AnchoredPosition().x, _rewards.empty() ? _badgeDefaultY : _badgePrizeY});
    // The row starts with the previous step's star count but already uses the new rank's star
    // image; OnRanked raises the count.
    ShowStars(XPRoadHelper::GetStarLevelFromStep(_previousStep->Index));
    for (const Handle<Image>& star : _stars) {
        star->SetSprite(Art::Get(_currentRank->StarIcon));
    }
    const auto previousBadge = XPRoadBadgeView::Build(*_previousRankContainer, 300.f);
    previousBadge->Owner().SetName("Base");
    // Its own stars are the row below, which the animation fills.
    previousBadge->SetData(*_previousRank, 0);
    _nextRankIcon->SetSprite(Art::Get(_currentRank->Icon));
    _nextRankDisc->SetColor(_currentRank->MainColor);
}

void XPRoadRankUpScreen::ShowStars(int starLevel) const {
    for (std::size_t i = 0; i < _stars.size(); ++i) {
        // Level 2 shows stars 0 and 1 and hides the rest; level 0 hides the whole row.
        _stars[i]->Owner().SetActive(static_cast<int>(i) < starLevel);
    }
}

// These names must match the events in the animation clips, and others are ignored. The event
// carries a float, so haptic groups are cast through int.
void XPRoadRankUpScreen::OnAnimationEvent(const AnimationEvent& event) {
    if (event.name == "OnRanked") {
        OnRanked();
    } else if (event.name == "HapticDuration") {
        HapticDuration(event.value);
    } else if (event.name == "HapticTrigger") {
        HapticTrigger(static_cast<HapticGroups>(static_cast<int>(event.value)));
    } else if (event.name == "HapticTriggerForStars") {
        HapticTriggerForStars(static_cast<HapticGroups>(static_cast<int>(event.value)));
    }
}

void XPRoadRankUpScreen::OnRanked() {
    if (!_currentStep) {
        return;
    }
    _rankLabel->AnimateReflection();
    ShowStars(XPRoadHelper::GetStarLevelFromStep(_currentStep->Index));
    // From here on Continue is accepted; before this event it returns without granting anything.
    _canContinue = true;
    _backgroundRush->Stop();
    _backgroundGroup->SetAlpha(0.f);
    _backgroundGroup->Owner().SetActive(false);

    RectTransform& topPlayers = RectTransform::Of(_topPlayersText->Owner());
    _topPlayersText->Owner().SetActive(true);
    const float restY = topPlayers.AnchoredPosition().y;
    _topPlayersMove.Kill();
    // Starts the text 100 above its resting height and lets it drop back.
    Transforms::SetAnchoredY(topPlayers, restY + TopPlayersRise);
    // OnKill puts the text at its resting height, so a tween that is cut short does not leave it
    // partway.
    _topPlayersMove = Tween::AnchoredMoveY(topPlayers, restY, TopPlayersSeconds)
                          .Ease(Ease::OutBack)
                          .Delay(TopPlayersDelay)
                          .Unscaled()
                          .OnKill(this, [this, restY] {
                              RectTransform& text = RectTransform::Of(_topPlayersText->Owner());
                              Transforms::SetAnchoredY(text, restY);
                          });

    Transforms::DestroyChildren(*_previousRankContainer);
    for (std::size_t i = 0; i < _rewards.size(); ++i) {
        XPRoadPrizeView::Build(*_prizeContainer)->SetData(_rewards[i], static_cast<int>(i));
    }
    // Not awaited: the button appears on its own after the delay while the rest of the method goes
    // on.
    _continueButton->ShowWithDelay(ContinueDelay).Forget();
    UIFeedback::Play(HapticGroups::Impact);
}

void XPRoadRankUpScreen::HapticDuration(float duration) const {
    // Without a haptic service the event has no effect.
    if (const auto haptics = ServiceController::TryGet<AbstractHapticController>()) {
        haptics->PlayDuration(duration);
    }
}

void XPRoadRankUpScreen::HapticTrigger(HapticGroups group) const {
    UIFeedback::Play(group);
}

void XPRoadRankUpScreen::HapticTriggerForStars(HapticGroups group) {
    if (_currentStep) {
        HapticsForStars(group, XPRoadHelper::GetStarLevelFromStep(_currentStep->Index), LifetimeToken()).Forget();
    }
}

Task<> XPRoadRankUpScreen::HapticsForStars(HapticGroups group, int count, CancellationToken token) {
    for (int i = 0; i < count; ++i) {
        // The wait precedes the pulse, so three stars are felt at 0.1, 0.2 and 0.3 seconds. The
        // lifetime token ends the series together with the screen.
        co_await Wait::UnscaledSeconds(StarHapticGap, token);
        UIFeedback::Play(group);
    }
}

void XPRoadRankUpScreen::Continue() {
    if (!_canContinue || !_currentStep) {
        return;
    }
    // Cleared before anything is granted, so a second click cannot claim the same rewards again.
    _canContinue = false;
    Transforms::DestroyChildren(*_previousRankContainer);
    _animator->Rebind();
    _animator->SetEnabled(false);
    const bool hideHeader = ClaimRewards();
    const auto road = ServiceController::Get<XPRoadController>();
    // The steps must be completed before RefreshAfterRankUp, which derives the lock states from
    // their completion.
    for (const XPRoadStepModel& step : _completedSteps) {
        road->CompleteStep(step);
    }
    _progressView->RefreshAfterRankUp();
    // The extra second leaves time for the reward particles; without rewards closing starts at
    // once.
    CloseRankUpScreen(_rewards.empty() ? 0.f : RewardsCloseDelay, hideHeader, LifetimeToken()).Forget();
}

// Grants the rewards and returns whether the header has to be hidden again, which is so once one
// of them is not a chest. For coins, a chest and coins the delays are 0, 0 and 0.4 seconds, as a
// chest gets none.
bool XPRoadRankUpScreen::ClaimRewards() {
    bool hideHeader = false;
    const auto header = ServiceController::TryGet<HeaderView>();
    const auto& cards = _prizeContainer->Children();
    for (std::size_t i = 0; i < _rewards.size(); ++i) {
        const CurrencyAmount reward = _rewards[i];
        float delay = 0.f;
        if (!reward.IsChest()) {
            if (header) {
                header->Show(/*showPlus=*/false, /*instantly=*/false, /*fade=*/false, HeaderSeconds);
            }
            hideHeader = true;
            delay = static_cast<float>(i) * RewardStagger;
        }
        // Particles start from the reward's own card, or from the zero position if there is no
        // card at that index.
        const Vector3 origin = i < cards.size() ? cards[i]->Position() : Vector3{};
        CurrenciesController::AddCurrency(reward, Placement::xp_road_rankup,
                                          {.HudOptions = CurrencyHudOptions::BurstParticles(origin, delay)});
    }
    return hideHeader;
}

Task<> XPRoadRankUpScreen::CloseRankUpScreen(float delay, bool hideHeader, CancellationToken token) {
    if (delay > 0.f) {
        co_await Wait::UnscaledSeconds(delay, token);
    }
    _fade.Kill();
    _fade = Tween::Fade(*_screenGroup, 0.f, FadeOutSeconds).Unscaled();
    // The jump is instant so that the step's cell is in view when GetRewardStepView looks for it
    // and the flight has a fixed target.
    _progressView->FocusStep(_currentStep->Index, /*instant=*/true);
    if (const Handle<XPRoadStepView> cell = _progressView->GetRewardStepView(_currentStep->Index)) {
        // Sender and receiver get the same duration and easing, so the two halves of the
        // transition stay in step. If no cell is found the flight is left out, but the wait and
        // the callback below still happen.
        _badgeSender->Play(cell->TransitionReceiver()->Owner(), FlySeconds, Ease::InOutQuint, {});
        cell->TransitionReceiver()->Receive(*_badgeSender, FlySeconds, Ease::InOutQuint);
        _labelSender->Play(cell->LabelTransitionReceiver()->Owner(), FlySeconds, Ease::InOutQuint, {});
        cell->LabelTransitionReceiver()->Receive(*_labelSender, FlySeconds, Ease::InOutQuint);
    }
    _continueButton->DisableButtons();
    co_await Wait::UnscaledSeconds(FlySeconds, token);
    // The callback runs after the flight and before the screen is switched off.
    if (_onAnimationComplete) {
        std::exchange(_onAnimationComplete, {})();
    }
    if (hideHeader) {
        if (const auto header = ServiceController::TryGet<HeaderView>()) {
            header->Hide(/*instantly=*/false, /*fade=*/false, HeaderSeconds);
        }
    }
    Owner().SetActive(false);
    UIFeedback::Play(HapticGroups::UiSmallImpact);
}

} // namespace Corvel
