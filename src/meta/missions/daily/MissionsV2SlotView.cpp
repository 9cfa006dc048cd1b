/*
 * Drives one row that shows either a daily mission or an achievement; the two SetData overloads
 * switch between them by filling one handle and clearing the other. Click handlers choose their
 * path from _isAchievement and the handle that is set. A claim click reads the reward before
 * anything changes, then both claims on the model and starts a coroutine for the visuals. A
 * replace click goes through a video to MissionsV2Manager. Tier and completion animations run
 * under the main token source, which StopClaimAnimation clears, while a mission claim runs under
 * the row's lifetime token.
 */
#include "meta/missions/daily/MissionsV2SlotView.h"

#include "appservices/audio/AudioManager.h"
#include "core/services/ServiceController.h"
#include "engine/art/Art.h"
#include "engine/async/Waits.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/controls/Button.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Engine.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "gameplay/hud/texts/FlyingTextController.h"
#include "meta/missions/MissionsV2Manager.h"
#include "meta/missions/daily/MissionsV2IconsHolder.h"
#include "meta/missions/daily/MissionsV2RewardView.h"
#include "meta/missions/daily/V2Achievement.h"
#include "meta/missions/daily/V2Mission.h"
#include "meta/missions/weekly/MissionsListItemCursorView.h"
#include "sdk/ads/QuorvinTallixWrapper.h"
#include "ui/components/UIFeedback.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/widgets/PersistentConfettiView.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

constexpr float EntranceFadeSeconds = 0.2f;
constexpr float EntranceScaleSeconds = 0.4f;
// Seconds between neighbouring slots' entrances; the replace prompt reuses it as the gap between
// its two buttons.
constexpr float EntranceStagger = 0.1f;
constexpr float RvFadeSeconds = 0.15f;
constexpr float PromptGrowSeconds = 0.2f;
constexpr float ClaimPanelFadeSeconds = 0.2f;
constexpr float CompletionFadeSeconds = 0.21f;

// Gives a null sprite when no icons holder is registered, so the row still fills in, without an
// icon.
Ref<Sprite> MissionIcon(MissionIconId id) {
    const auto icons = ServiceController::TryGet<MissionsV2IconsHolder>();
    return icons ? Art::Get(icons->GetMissionIcon(id)) : nullptr;
}

std::string ProgressText(int progress, int goal) {
    return fmt::format("{}/{}", progress, goal);
}

} // namespace

// Dereferences button views that Build assigns after it has added this component, so waking has to
// come after Build is done. The ad callbacks are registered under this row as owner, and OnDispose
// removes them with the same key.
void MissionsV2SlotView::OnWake() {
    _updateButtonView->Click.Subscribe(this, &MissionsV2SlotView::OnUpdateClicked);
    _keepButton->Click.Subscribe(this, &MissionsV2SlotView::OnKeepClicked);
    _replaceButton->Click.Subscribe(this, &MissionsV2SlotView::OnReplaceClicked);
    _claimButtonView->Click.Subscribe(this, &MissionsV2SlotView::OnClaimClicked);
    if (const auto ads = ServiceController::TryGet<QuorvinTallixWrapper>()) {
        ads->SubscribeOnRvLoadingComplete(this, [this](bool available) { UpdateRvOptionVisibility(available, false); });
        ads->SubscribeOnRvNotAvailable(this, [this] { UpdateRvOptionVisibility(false, false); });
    }
}

// OnDisable may have cut a fade halfway, so the button goes straight to its end state here instead
// of resuming. For an achievement row the call does nothing.
void MissionsV2SlotView::OnEnable() {
    UpdateRvOptionVisibility(IsRvAvailable(), true);
}

void MissionsV2SlotView::OnDisable() {
    _rvFade.Kill();
}

void MissionsV2SlotView::OnDispose() {
    if (const auto ads = ServiceController::TryGet<QuorvinTallixWrapper>()) {
        ads->UnsubscribeOnRvLoadingComplete(this);
        ads->UnSubscribeOnRvNotAvailable(this);
    }
    ResetContainer();
}

// Availability may have changed while the application was in the background, so it is asked for
// again on return. An open prompt keeps the button hidden, because its own buttons occupy that
// corner.
void MissionsV2SlotView::OnApplicationPause(bool paused) {
    if (!paused) {
        UpdateRvOptionVisibility(IsRvAvailable() && !IsReplacePromptShown(), true);
    }
}

bool MissionsV2SlotView::IsRvAvailable() const {
    const auto ads = ServiceController::TryGet<QuorvinTallixWrapper>();
    return ads && ads->IsRvAvailable();
}

// The node's own active flag is the prompt's state; there is no separate field to keep in step. As
// it ignores the parents, a prompt stays open while the screen around it is hidden.
bool MissionsV2SlotView::IsReplacePromptShown() const {
    return _replaceState->ActiveSelf();
}

// Undoes what Reorder leaves behind: the content ends at another row's place and has to come home
// before the row shows new data. Tweens are killed first, or a running one would overwrite the
// reset values. The handle may be empty during disposal.
void MissionsV2SlotView::ResetContainer() {
    if (!_missionContainer) {
        return;
    }
    Tween::KillAll(*_missionContainer);
    _missionContainer->SetLocalScale(1.f);
    _missionContainer->SetLocalPosition(Vector3(0.f));
}

// The token source is cleared before the values are restored, so that a cancelled coroutine
// doesn't go on changing them. Whatever PlayTierClaimAsync or PlayCompletionAsync fades, scales or
// turns needs its resting value here, otherwise a reused row keeps a half-faded panel or a turned
// badge.
void MissionsV2SlotView::StopClaimAnimation() {
    ClearMainTokenSource();
    _claimPanelFade->SetAlpha(1.f);
    _stepShiny->SetAlpha(0.f);
    _stepContainerGroup->SetLocalScale(1.f);
    _stepContainerGroup->SetLocalEulerAngles(Vector3(0.f));
    _checkmarkImage->SetLocalScale(1.f);
    _checkmarkImage->Get<Image>()->SetAlpha(1.f);
    _checkmarkShiny->SetAlpha(0.f);
}

void MissionsV2SlotView::ShowDefaultState(bool showDefault) {
    _defaultState->SetActive(showDefault);
    _replaceState->SetActive(!showDefault);
}

void MissionsV2SlotView::ResetReplaceState() {
    ShowDefaultState(true);
    _rewardFrame->SetActive(true);
}

// The clamp matters because progress can pass the goal: 12 of 10 gives 1.2 and is drawn as a full
// bar.
void MissionsV2SlotView::SetSlider(float ratio) {
    _missionProgress->SetFillAmount(std::clamp(ratio, 0.f, 1.f));
}

// StepColors has three entries, so the index is held to 0..2 and higher tiers share the last
// colour.
void MissionsV2SlotView::SetStep(int number, int colorIndex) {
    const auto& colors = StepColors[static_cast<size_t>(std::clamp(colorIndex, 0, 2))];
    _stepText->SetText(std::to_string(number));
    _stepBackground->SetColor(colors.MainColor);
    _stepOutline->SetColor(colors.OutlineColor);
}

void MissionsV2SlotView::SetData(const Handle<V2Mission>& mission, int slotIdx, bool animated) {
    // Must be worked out before _mission is overwritten. A refresh with the same unfinished
    // mission leaves an open prompt alone; another mission, a null one or a completed one closes
    // it.
    const bool keepPrompt = mission == _mission && IsReplacePromptShown() && mission && !mission->Complete();
    if (!keepPrompt) {
        ResetReplaceState();
    }
    _mission = mission;
    _achievement = nullptr;
    _slotIdx = slotIdx;
    _isAchievement = false;
    ResetContainer();
    // An empty slot and an already claimed mission both hide the content and return early. The
    // next SetData with something to show activates it again.
    if (!mission) {
        _missionContainer->SetActive(false);
        return;
    }
    _claimButton->SetInteractable(mission->Complete() && !mission->Claimed());
    if (mission->Complete() && mission->Claimed()) {
        _missionContainer->SetActive(false);
        return;
    }
    if (animated) {
        // Slots enter one after another: slot 2 waits 2 * 0.1 = 0.2 s, is fully opaque at 0.4 s
        // and has finished its bounce at 0.6 s.
        const float delay = static_cast<float>(slotIdx) * EntranceStagger;
        Tween::Fade(*_canvasGroup, 1.f, EntranceFadeSeconds).From(0.f).Delay(delay);
        Tween::Scale(*_defaultPanelContainer, 1.f, EntranceScaleSeconds)
            .From(Vector3(1.5f))
            .Ease(Ease::OutBounce)
            .Delay(delay);
        AudioManager::TryPlay("MissionReplace");
    } else {
        // Sets the end values directly, since an earlier entrance may have left the row
        // transparent or enlarged.
        _canvasGroup->SetAlpha(1.f);
        _defaultPanelContainer->SetLocalScale(1.f);
    }
    _missionContainer->SetActive(true);
    // Follows the default state instead of being switched on outright, so a prompt that was kept
    // open doesn't get the reward frame beside it.
    _rewardFrame->SetActive(_defaultState->ActiveSelf());
    // The checkmark and the tier badge belong to achievements; a row that showed one before would
    // otherwise carry them over.
    _checkmarkImage->SetActive(false);
    _stepContainerGroup->SetActive(false);
    const std::string description = mission->Description();
    _missionText->SetText(description);
    _claimMissionText->SetText(description);
    SetSlider(mission->ProgressRatio());
    _progressText->SetText(ProgressText(mission->Progress(), mission->Goal()));

    const auto manager = ServiceController::TryGet<MissionsV2Manager>();
    // The manager's reward for the slot takes precedence over the mission's own. OnClaimClicked
    // picks it the same way, so the amount on the button and the one animated agree; change both
    // together.
    const CurrencyAmount reward = manager ? manager->RewardForSlot(slotIdx) : mission->Reward();
    _rewardView->SetData(reward);
    _claimRewardView->SetData(reward);

    const auto icon = MissionIcon(mission->IconId());
    _iconImage->SetSprite(icon);
    _claimIconImage->SetSprite(icon);

    const bool claimable = mission->HasClaimableReward();
    _claimPanelContainer->SetActive(claimable);
    _defaultPanelContainer->SetActive(!claimable);
    UpdateRvOptionVisibility(IsRvAvailable() && !IsReplacePromptShown(), true);
}

void MissionsV2SlotView::SetData(const Handle<V2Achievement>& achievement) {
    // A row given another achievement drops the claim animation of the one that it showed.
    if (achievement != _achievement) {
        // A refresh with the same achievement skips this, which lets the claim coroutines call
        // SetData themselves without cancelling their own token.
        StopClaimAnimation();
    }
    _achievement = achievement;
    _mission = nullptr;
    _slotIdx = -1;
    _isAchievement = true;
    ResetContainer();
    ResetReplaceState();
    _missionContainer->SetActive(true);
    _canvasGroup->SetAlpha(1.f);

    _missionText->SetText(achievement->Description());
    if (achievement->HasClaimableReward()) {
        // ClaimedTierCount doubles as the zero-based index of the lowest unclaimed tier, the same
        // one ClaimableReward pays. With 1 tier claimed the text describes tier index 1, the
        // second.
        _claimMissionText->SetText(achievement->DescriptionForTier(achievement->ClaimedTierCount()));
    }
    const float ratio = achievement->ProgressRatio();
    // Small progress is raised to a visible stub while none stays empty: 5 of 100 gives 0.05 and
    // is drawn as 0.13, 0 stays 0.
    SetSlider(ratio > 0.f ? std::max(ratio, MinVisibleProgress) : 0.f);
    _progressText->SetText(ProgressText(achievement->Progress(), achievement->CurrentGoal()));
    _rewardView->SetData(achievement->CurrentReward());
    _claimRewardView->SetData(achievement->ClaimableReward());
    const auto icon = MissionIcon(achievement->IconId());
    _iconImage->SetSprite(icon);
    _claimIconImage->SetSprite(icon);

    _updateButton->SetActive(false);
    _stepContainerGroup->SetActive(true);
    // CurrentTier counts the tiers reached, so the badge shows the one being worked on. With 5
    // tiers, 3 reached gives number 4 and colour 2; 5 reached stays at number 5.
    SetStep(std::min(achievement->CurrentTier() + 1, achievement->TierCount()),
            std::min(achievement->CurrentTier(), 2));
    _claimButton->SetInteractable(achievement->HasClaimableReward());

    // Being complete isn't enough: while a reached tier is unclaimed the claim panel stays up, and
    // the checkmark waits for the last claim.
    const bool finished = achievement->Complete() && !achievement->HasClaimableReward();
    _claimPanelContainer->SetActive(!finished && achievement->HasClaimableReward());
    _defaultPanelContainer->SetActive(finished || !achievement->HasClaimableReward());
    _rewardFrame->SetActive(!finished);
    _rewardView->Owner().SetActive(!finished);
    _checkmarkImage->SetActive(finished);
    if (finished) {
        _progressText->SetText(Localization::Translate("CharacterPowers/cp_mission_title"));
    }
}

void MissionsV2SlotView::UpdateRvOptionVisibility(bool visible, bool immediate) {
    if (!_mission) {
        return;
    }
    const bool wanted = visible && !_mission->Complete();
    // An earlier fade-out still running would deactivate the button on completion, even if it has
    // just been wanted again.
    _rvFade.Kill();
    // An inactive row gets its end state at once rather than through a fade.
    if (!Owner().ActiveInHierarchy() || immediate) {
        _updateButton->SetActive(wanted);
        _updateButtonCanvas->SetAlpha(wanted ? 1.f : 0.f);
        return;
    }
    if (wanted) {
        _updateButton->SetActive(true);
        _rvFade = Tween::Fade(*_updateButtonCanvas, 1.f, RvFadeSeconds).Ease(Ease::OutCubic);
        return;
    }
    // The button stays active until the fade ends, since deactivating it now would make it vanish
    // abruptly.
    _rvFade = Tween::Fade(*_updateButtonCanvas, 0.f, RvFadeSeconds).Ease(Ease::OutCubic).OnComplete(this, [this] {
        _updateButton->SetActive(false);
    });
}

void MissionsV2SlotView::OnUpdateClicked() {
    _defaultState->SetActive(false);
    _rewardFrame->SetActive(false);
    _replaceState->SetActive(true);
    // The prompt's own buttons take its corner.
    _updateButton->SetActive(false);
    // Keep grows from 0 to 0.2 s and replace from 0.1 to 0.3 s.
    Tween::Scale(_keepButton->Owner(), 1.f, PromptGrowSeconds).From(Vector3(0.f)).Ease(Ease::OutBack);
    Tween::Scale(_replaceButton->Owner(), 1.f, PromptGrowSeconds)
        .From(Vector3(0.f))
        .Ease(Ease::OutBack)
        .Delay(EntranceStagger);
}

void MissionsV2SlotView::OnKeepClicked() {
    ResetReplaceState();
}

void MissionsV2SlotView::OnReplaceClicked() {
    // _ongoingRv is static, so one running video blocks the replace button in each row, not just
    // in this one.
    if (_ongoingRv || _isAchievement) {
        return;
    }
    const auto ads = ServiceController::TryGet<QuorvinTallixWrapper>();
    if (!ads) {
        return;
    }
    // Without this, a video still open at shutdown would leave the static flag set, and rows
    // created afterwards in the same process would refuse to replace.
    Engine::AtShutdown(&MissionsV2SlotView::ResetStaticState);
    _ongoingRv = true;
    // The callback takes the slot number by value and not the row, which may be rebound or
    // destroyed while the video plays.
    const int slot = _slotIdx;
    ads->ShowRv(
        [slot](bool success) {
            // Released whatever the result, so a failed or aborted video can be tried again.
            _ongoingRv = false;
            const auto manager = ServiceController::TryGet<MissionsV2Manager>();
            if (success && manager) {
                manager->ReplaceMission(slot);
            }
        },
        Placement::daily_mission_replace, Owner());
}

void MissionsV2SlotView::ShowFlyingXp(const CurrencyAmount& reward) const {
    if (reward.Currency != Currency::XP) {
        return;
    }
    if (const auto texts = ServiceController::TryGet<FlyingTextController>()) {
        texts->ShowText({.Type = GameplayFlyingTextType::XP,
                         .Value = static_cast<float>(reward.Quantity),
                         .Origin = _rewardView->Owner(),
                         .SkipQueue = true});
    }
}

void MissionsV2SlotView::OnClaimClicked() {
    if (!_claimButton->IsInteractable()) {
        return;
    }
    // Taken before the claim, as a refresh caused by it may hide or change the claim panel.
    const Vector3 position = _claimRewardView->Owner().Position();
    if (_isAchievement) {
        if (!_achievement) {
            return;
        }
        _claimButton->SetInteractable(false);
        // Reward and tier must be read before Claim, which advances the claimed count: afterwards
        // ClaimableReward would give the next tier's amount or an empty one. The local handle
        // stays on this achievement even if a listener to TierClaimed rebinds the row.
        const CurrencyAmount reward = _achievement->ClaimableReward();
        const int tier = _achievement->CurrentTier();
        const Handle<V2Achievement> achievement = _achievement;
        achievement->Claim(position);
        ShowFlyingXp(reward);
        PersistentConfettiView::TryPlay();
        // Three outcomes: the last tier plays the completion, another waiting tier is shown at
        // once with the button enabled again, and otherwise the badge moves up. With 5 tiers, 2
        // reached and none claimed, the first click refreshes the row and the second plays the
        // tier animation.
        if (achievement->ClaimedTierCount() >= achievement->TierCount()) {
            PlayCompletionAsync(reward, InitMainTokenSource(LifetimeToken())).Forget();
        } else if (achievement->HasClaimableReward()) {
            SetData(achievement);
        } else {
            PlayTierClaimAsync(reward, tier, InitMainTokenSource(LifetimeToken())).Forget();
        }
        return;
    }
    if (_isClaimAnimating || !_mission || !_mission->HasClaimableReward()) {
        return;
    }
    _claimButton->SetInteractable(false);
    const auto manager = ServiceController::TryGet<MissionsV2Manager>();
    const CurrencyAmount reward = manager ? manager->RewardForSlot(_slotIdx) : _mission->Reward();
    // Started ahead of the claim, so that _isClaimAnimating is already up when something reacting
    // to Claim asks IsClaimAnimating.
    PlayMissionClaimAsync(reward, LifetimeToken()).Forget();
    _mission->Claim(position);
}

// Holds the claimed card for 0.8 s, then hides the content and flies a separate card to
// CompletionTarget, or to the row itself if none is set. The content stays hidden at the end; the
// next SetData decides whether it returns.
Task<> MissionsV2SlotView::PlayMissionClaimAsync(CurrencyAmount reward, CancellationToken token) {
    _isClaimAnimating = true;
    ShowFlyingXp(reward);
    Handle<MissionsListItemCursorView> card;
    try {
        co_await Delay(ClaimAnimationDelay, token);
        _missionContainer->SetActive(false);
        card = MissionsListItemCursorView::Build(Owner());
        // Shared rather than a plain local: the card's callback may outlive this coroutine's frame
        // if the wait is cancelled.
        const auto landed = std::make_shared<bool>(false);
        const Handle<Node> target = CompletionTarget ? CompletionTarget : Handle<Node>(Owner());
        card->Animate(
            *_missionContainer, RectTransform::Of(*target), [landed] { *landed = true; }, WhileAlive(this, [this] {
                if (MainRewardView) {
                    MainRewardView->PlayProgressGain();
                }
            }));
        co_await Wait::Until([landed] { return *landed; }, token);
    } catch (...) {
        // Cancellation arrives as an exception. The card has to go and the flag has to drop before
        // it is rethrown, or the row would refuse later mission claims.
        if (card) {
            Destroy(card->Owner());
        }
        _isClaimAnimating = false;
        throw;
    }
    if (card) {
        Destroy(card->Owner());
    }
    _isClaimAnimating = false;
}

// Runs after Claim has already moved the achievement on, so the claimed reward and the old tier
// count come in as arguments.
Task<> MissionsV2SlotView::PlayTierClaimAsync(CurrencyAmount reward, int tier, CancellationToken token) {
    const Handle<V2Achievement> achievement = _achievement;
    _claimButton->SetInteractable(false);
    _claimPanelContainer->SetActive(true);
    _claimRewardView->SetData(reward);
    // This path runs when nothing else is claimable, so the tier just claimed is the last one
    // reached: with 2 reached, index 1.
    _claimMissionText->SetText(achievement->DescriptionForTier(std::max(tier - 1, 0)));
    co_await Delay(ClaimAnimationDelay, token);
    co_await Tween::Fade(*_claimPanelFade, 0.f, ClaimPanelFadeSeconds).Ease(Ease::OutCubic).Await(token);
    // The handle can become empty during the waits, so it is tested again before use.
    if (!achievement) {
        // Its achievement is gone: the panel's next refresh fills the row.
        StopClaimAnimation();
        co_return;
    }
    _claimPanelContainer->SetActive(false);
    // Opacity is restored once the panel is inactive, so it is ready for the next claim without
    // flashing up now.
    _claimPanelFade->SetAlpha(1.f);
    _defaultPanelContainer->SetActive(true);

    const int count = achievement->TierCount();
    // Starts from the badge before the advance, which the callback then swaps. With 2 of 5 tiers
    // reached it shows 2 in colour 1, then 3 in colour 2.
    SetStep(std::min(tier, count), std::min(tier - 1, 2));
    _stepContainerGroup->SetLocalScale(1.f);
    SetSlider(0.f);
    Node& badge = *_stepContainerGroup;
    const float ratio = std::max(achievement->ProgressRatio(), MinVisibleProgress);
    // The badge grows until 0.4 s and turns from 0.24 to 0.64 s; its number changes at 0.44 s,
    // halfway through the turn. The glow follows until 0.92 s, then the bar fills while the badge
    // shrinks back, both ending at 1.2 s.
    auto sequence = Tween::Sequence()
                        .Append(Tween::Scale(badge, 2.6f, 0.4f))
                        .Insert(0.24f, Tween::LocalRotate(badge, Vector3{0.f, 360.f, 0.f}, 0.4f, RotateMode::Exact))
                        .InsertCallback(0.44f, this,
                                        [this, tier, count] {
                                            SetStep(std::min(tier + 1, count), std::min(tier, 2));
                                            AudioManager::TryPlay("IngamePopup");
                                        })
                        .Insert(0.64f, Tween::Fade(*_stepShiny, 1.f, 0.28f).From(0.f))
                        .Insert(0.92f, Tween::Fill(*_missionProgress, ratio, 0.28f))
                        .Insert(0.96f, Tween::Scale(badge, 1.f, 0.24f).Ease(Ease::OutBounce))
                        .Target(badge);
    co_await sequence.Await(token);
    _stepShiny->SetAlpha(0.f);
    if (achievement) {
        SetData(achievement);
    }
}

Task<> MissionsV2SlotView::PlayCompletionAsync(CurrencyAmount reward, CancellationToken token) {
    const Handle<V2Achievement> achievement = _achievement;
    _claimButton->SetInteractable(false);
    _claimPanelContainer->SetActive(true);
    _claimRewardView->SetData(reward);
    co_await Delay(ClaimAnimationDelay, token);
    co_await Tween::Fade(*_claimPanelFade, 0.f, CompletionFadeSeconds).Ease(Ease::OutCubic).Await(token);
    if (!achievement) {
        StopClaimAnimation();
        co_return;
    }
    _claimPanelContainer->SetActive(false);
    _claimPanelFade->SetAlpha(1.f);
    // Brings up the finished layout first, including the checkmark. The start values below have to
    // follow it, because SetData sets the bar to its full ratio.
    SetData(achievement);
    Node& check = *_checkmarkImage;
    check.SetLocalScale(3.f);
    SetSlider(0.f);
    const Handle<Image> checkImage = check.Get<Image>();
    checkImage->SetAlpha(0.f);
    // Ends on the values that the finished layout rests at: full bar, checkmark at scale 1 and
    // opaque, glow gone at 1.2 s. No refresh is needed afterwards.
    auto sequence = Tween::Sequence()
                        .Append(Tween::Fill(*_missionProgress, 1.f, 0.28f).Ease(Ease::OutQuad))
                        .Insert(0.f, Tween::Scale(check, 1.f, 0.4f).Ease(Ease::OutBack))
                        .Insert(0.28f, Tween::Fade(*checkImage, 1.f, 0.2f))
                        .Insert(0.6f, Tween::Fade(*_checkmarkShiny, 1.f, 0.3f).From(0.f))
                        .Insert(0.9f, Tween::Fade(*_checkmarkShiny, 0.f, 0.3f))
                        .Target(check);
    co_await sequence.Await(token);
}

// Moves the content while the row's own node stays where it is; the next SetData snaps the content
// back through ResetContainer. The destination is read once, so a target that moves later isn't
// followed.
Task<> MissionsV2SlotView::Reorder(Handle<Node> target) {
    const CancellationToken token = InitMainTokenSource(LifetimeToken());
    Node& content = *_missionContainer;
    Tween::KillAll(content);
    AudioManager::TryPlay("MissionMove");
    const Vector3 destination = target->Position();
    // The content lifts until 0.29 s and travels from 0.1 to 0.4 s. The pause of 0.11 s makes the
    // drop begin at 0.4 s, just as it arrives and the haptic plays.
    auto sequence = Tween::Sequence()
                        .Append(Tween::Scale(content, 1.2f, 0.29f).Ease(Ease::OutQuad))
                        .AppendInterval(0.11f)
                        .Append(Tween::Scale(content, 1.f, 0.39f).Ease(Ease::OutBounce))
                        .Insert(0.1f, Tween::Move(content, destination, 0.3f)
                                          .Ease(Ease::OutQuad)
                                          .OnComplete(this, [] { UIFeedback::Play(HapticGroups::UiSmallImpact); }))
                        .Target(content);
    co_await sequence.Await(token);
}

} // namespace Corvel
