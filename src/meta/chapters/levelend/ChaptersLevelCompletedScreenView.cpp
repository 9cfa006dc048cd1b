/*
 * Plays the celebration of completed road levels and pays their rewards along the way. Opening the
 * screen starts PlayLevelUp, which waits for the background, works out the first level to replay
 * and hands over to PlayLevelUpProgressAsync. That loop completes each level on the panel, shows
 * its text, scrolls the road and claims the reward before going on to the next. The stadium's
 * entrance follows if it has been reached, and the controller is told of the close at the very
 * end.
 */
#include "meta/chapters/levelend/ChaptersLevelCompletedScreenView.h"

#include "appservices/localization/LocalizationParametersController.h"
#include "economy/header/HeaderView.h"
#include "engine/canvas/RectTransform.h"
#include "engine/particles/ParticleImage.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/chapters/scene/ChapterBackgroundController.h"
#include "meta/chapters/scene/ChaptersOpaqueUiSuspend.h"
#include "meta/chapters/ui/ChaptersLevelPanelView.h"
#include "meta/chapters/ui/ChaptersOverlayView.h"
#include "meta/levelend/Celebration.h"
#include "meta/levelend/LevelEndModel.h"
#include "meta/levelend/country/SkinDisplayView.h"
#include "skins/SkinController.h"

#include <array>
#include <optional>

namespace Corvel {

namespace {

constexpr float HeaderSeconds = 0.2f;
constexpr float HiddenCameraDepth = -5.f;
constexpr float ScrollSeconds = 0.9f;
// Slightly longer than the scroll, so the road has come to rest before the reward is claimed.
constexpr float AfterScrollSeconds = 1.f;
constexpr float BetweenLevelsSeconds = 0.3f;
constexpr float FirstTextSeconds = 1.f;
constexpr float NextTextSwapSeconds = 0.3f;
constexpr float NextTextSeconds = 0.5f;
constexpr float CurrencyClaimSeconds = 0.35f;
constexpr float StadiumPauseSeconds = 1.f;
constexpr float StadiumScrollSeconds = 1.f;
// Shorter than the stadium's scroll, so the sequence moves on while the last quarter second of
// scrolling still runs.
constexpr float StadiumEntranceSeconds = 0.75f;

} // namespace

void ChaptersLevelCompletedScreenView::SuspendOwnedBackgrounds() {
    ChaptersOpaqueUiSuspend::Suspend();
}

void ChaptersLevelCompletedScreenView::ResumeOwnedBackgrounds() {
    ChaptersOpaqueUiSuspend::Resume();
}

void ChaptersLevelCompletedScreenView::OnOpen() {
    PlayLevelUp(_chapters->PendingRewardsCount(), Data().EarnedCurrency, LifetimeToken()).Forget();
}

// Undoes what ResetView and UpdateSkinView switched on: the skin is hidden and the chapter camera
// goes back to its negative depth.
void ChaptersLevelCompletedScreenView::OnClose() {
    _skinDisplayView->Owner().SetActive(false);
    if (const auto background = ServiceController::TryGet<ChapterBackgroundController>()) {
        background->SetCameraDepth(HiddenCameraDepth);
    }
}

void ChaptersLevelCompletedScreenView::ResetView() {
    _confetti->Stop();
    if (const auto header = ServiceController::TryGet<HeaderView>()) {
        header->Hide(/*instantly=*/false, /*fade=*/false, HeaderSeconds);
    }
    if (const auto background = ServiceController::TryGet<ChapterBackgroundController>()) {
        background->SetCameraEnabled(true);
        background->SetCameraDepth(0.f);
    }
    UpdateSkinView();
}

// Called again after an interactive reward, because claiming a skin can change which one is worn.
void ChaptersLevelCompletedScreenView::UpdateSkinView() {
    _skinDisplayView->Owner().SetActive(true);
    _skinDisplayView
        ->SetSkin(ServiceController::Get<SkinController>()->GetCurrentSkin(), SkinShowMode::Immediate,
                  SkinLODType::High)
        .Forget();
}

Task<> ChaptersLevelCompletedScreenView::PlayLevelUp(int pendingRewardsCount, int earnedCurrency,
                                                     CancellationToken token) {
    // The background may not exist yet when the screen opens, and the code below fetches it
    // without a null check.
    co_await WaitUntil([] { return static_cast<bool>(ServiceController::TryGet<ChapterBackgroundController>()); },
                       token);
    ResetView();
    const int toLevel = _chapters->Level();
    // At level 5 with 3 rewards pending this is 2, and levels 2, 3 and 4 are replayed.
    const int fromLevel = toLevel - pendingRewardsCount;
    const auto background = ServiceController::Get<ChapterBackgroundController>();
    background->SetCameraEnabled(true);
    background->SetCameraDepth(0.f);
    background->SetLevel(fromLevel);
    co_await PlayLevelUpProgressAsync(earnedCurrency, fromLevel, toLevel, token);
    _chapters->OnLevelEndClose(LevelEndModel{});
}

Task<> ChaptersLevelCompletedScreenView::PlayLevelUpProgressAsync(int earnedCurrency, int fromLevel, int toLevel,
                                                                  CancellationToken lifetimeToken) {
    const Handle<ChaptersOverlayView> overlay = ServiceController::TryGet<ChaptersOverlayView>();
    // Without the overlay nothing is played or claimed, so the rewards stay pending, and
    // PlayLevelUp still goes on to close the level end.
    if (!overlay || overlay->IsDisposed()) {
        co_return;
    }
    // The sequence drives both this view and the overlay, so its token is tied to the lifetimes of
    // both.
    const std::array links{lifetimeToken, overlay->LifetimeToken()};
    const CancellationToken token = InitMainTokenSource(links);
    _skinDisplayView->SetStateAsync(BeforeLevelState, token).Forget();
    if (const auto header = ServiceController::TryGet<HeaderView>()) {
        header->Show(/*showPlus=*/false, /*instantly=*/false, /*fade=*/false, HeaderSeconds);
    }
    overlay->PlayProgressTransition(earnedCurrency, /*animatePanel=*/false);
    _bgVFX->Owner().SetActive(true);
    _bgVFX->Play();
    co_await overlay->WaitForFirstParticleAsync(token);
    // Taken here but awaited at the very end, so the levels play while particles are still
    // arriving.
    const Task<> lastParticle = overlay->WaitForLastParticleAsync(token);

    bool isFirst = true;
    const Handle<ChaptersLevelPanelView> panel = overlay->LevelPanelView();
    for (int level = fromLevel; level < toLevel; ++level) {
        _skinDisplayView->SetStateAsync(BeforeLevelState, token).Forget();
        co_await panel->CompleteLevelAsync(level, token);
        std::optional<Task<>> celebration;
        // Only the first level has the skin celebrate. The task is kept so that the level's text
        // can play before it is awaited.
        if (isFirst) {
            celebration = _skinDisplayView->SetStateAsync(CelebrationState, token);
        }
        _chapters->PendingSkinCelebration = true;
        const Ref<GenericChapterReward> reward = _chapters->TryGetReward(level);
        // A level without a reward scrolls with the same curve as a currency one.
        const AnimationCurve& curve =
            reward && reward->Type() == RewardType::NewCharacter ? _backgroundScrollEaseSkin : _backgroundScrollEaseEco;
        co_await PlaySingleLevelCompletedAsync(level, isFirst, token);
        if (celebration) {
            co_await *celebration;
        }
        _skinDisplayView->SetStateAsync(AfterLevelState, token).Forget();
        ScrollBackgroundToCompletedLevel(level, ScrollSeconds, curve);
        isFirst = false;
        co_await Delay(AfterScrollSeconds, token);
        // Claimed inside the loop, level by level, so an interrupted sequence leaves the later
        // levels pending and a new one starts from the first of them.
        co_await ClaimRewardForLevelAsync(level, token);
        // The last pass skips this, since the level now in progress is prepared after the loop.
        if (level + 1 < toLevel) {
            panel->PrepareLevel(level + 1, 0);
            co_await Delay(BetweenLevelsSeconds, token);
        }
    }
    // The panel starts the current level empty and then fills up to the points the player already
    // has in it.
    panel->PrepareLevel(toLevel, 0);
    panel->FillLevelToAsync(toLevel, _chapters->Points(), token, -1.f).Forget();

    if (_chapters->StadiumReached()) {
        co_await overlay->PrepareStadiumParticles(token);
        const auto background = ServiceController::Get<ChapterBackgroundController>();
        background->PlayFinishParticles();
        co_await Delay(StadiumPauseSeconds, token);
        background->ScrollToStadium(StadiumScrollSeconds);
        overlay->PlayStadiumParticles();
        co_await Delay(StadiumEntranceSeconds, token);
    }
    // Keeps the method from returning, and so the level end from closing, before the last particle
    // is in.
    co_await lastParticle;
}

Task<> ChaptersLevelCompletedScreenView::PlaySingleLevelCompletedAsync(int levelIndex, bool isFirstInSequence,
                                                                       CancellationToken token) {
    // The first level gets the big entrance with confetti and a full second; later ones use the
    // shorter drop-in, so a long run of levels does not drag.
    if (isFirstInSequence) {
        SetLevelNumberText(_levelText, levelIndex);
        PlayLevelCompleteTween();
        Celebration::Play(*_confetti, "ConfettiBig");
        co_await Delay(FirstTextSeconds, token);
        co_return;
    }
    SetLevelNumberText(_levelTextTemp, levelIndex);
    PlayNextLevelTween();
    // The main label changes at 0.3 seconds, while the temporary text covers it. It is set once
    // more after the half-second wait, so it holds this level's number before the next level
    // begins.
    DelayCall(NextTextSwapSeconds, [this, levelIndex] { SetLevelNumberText(_levelText, levelIndex); });
    co_await Delay(NextTextSeconds, token);
    SetLevelNumberText(_levelText, levelIndex);
}

void ChaptersLevelCompletedScreenView::PlayLevelCompleteTween() {
    Node& text = _levelText->Owner();
    text.SetActive(true);
    // Ends any tween left from an earlier level, which would otherwise compete with the new one
    // for the same scale.
    Tween::KillAll(text);
    Tween::Scale(text, 1.f, 0.45f).From(Vector3(0.f)).Ease(Ease::OutBack).Unscaled();
    _levelTextTemp->Owner().SetActive(false);
}

void ChaptersLevelCompletedScreenView::PlayNextLevelTween() {
    // The new level's text drops in over the old one, which it then replaces.
    Node& temp = _levelTextTemp->Owner();
    temp.SetActive(true);
    Tween::KillAll(temp);
    Tween::Scale(temp, 1.f, 0.3f).From(Vector3(1.6f)).Ease(Ease::OutCubic).Unscaled();
    // The temporary text fades in over 0.2 seconds, holds, then fades out from 0.35 to 0.5, the
    // moment the wait in PlaySingleLevelCompletedAsync ends. The main text's punch starts at 0.3,
    // together with its change of number.
    _levelTextTemp->SetAlpha(0.f);
    Tween::Fade(*_levelTextTemp, 1.f, 0.2f).Unscaled();
    Tween::Fade(*_levelTextTemp, 0.f, 0.15f).Delay(0.35f).Unscaled();
    Tween::PunchScale(_levelText->Owner(), Vector3(0.12f), 0.3f).Delay(0.3f).Unscaled();
}

void ChaptersLevelCompletedScreenView::SetLevelNumberText(const Handle<Label>& label, int levelIndex) {
    if (!label) {
        return;
    }
    // Both labels share this one parameter, so it has to be set right before the translation that
    // reads it.
    ServiceController::Get<LocalizationParametersController>()->SetParameter(
        "SEASON_LEVEL", std::to_string(ChaptersController::ToDisplayLevel(levelIndex)));
    label->SetText(Localization::Translate("Chapters/level_completed_top"));
}

Task<> ChaptersLevelCompletedScreenView::ClaimRewardForLevelAsync(int levelIndex, CancellationToken token) {
    // The celebration replays every level from the first unclaimed one; those claimed already are not paid again.
    if (_chapters->IsRewardClaimed(levelIndex)) {
        co_return;
    }
    const Ref<GenericChapterReward> reward = _chapters->TryGetReward(levelIndex);
    if (!reward || reward->Type() == RewardType::Nothing) {
        // Empty levels are marked as well, or PendingRewardsCount would keep stopping at them and
        // the celebration would come back.
        _chapters->MarkRewardClaimed(levelIndex);
        co_return;
    }
    if (reward->RequiresUserInput()) {
        const Handle<ChaptersOverlayView> overlay = ServiceController::TryGet<ChaptersOverlayView>();
        // A missing panel just leaves the origin null; the claim goes ahead regardless.
        const Handle<RectTransform> origin =
            overlay && overlay->LevelPanelView() ? overlay->LevelPanelView()->RewardIconTransform() : nullptr;
        co_await _chapters->ClaimInteractiveRewardAsync(levelIndex, reward, token, origin);
        UpdateSkinView();
        co_return;
    }
    if (reward.As<ChapterEcoTapReward>()) {
        // A centred node takes the right-hand anchor, as only the left lane is tested for.
        const Handle<RectTransform>& anchor =
            _chapters->NodeSide(levelIndex) == RoadLane::Left ? _leftRewardAnchor : _rightRewardAnchor;
        _chapters->ClaimCurrencyReward(levelIndex, reward, anchor->Owner().Position());
        co_await Delay(CurrencyClaimSeconds, token);
    }
}

void ChaptersLevelCompletedScreenView::ScrollBackgroundToCompletedLevel(int completedLevelNumber, float duration,
                                                                        AnimationCurve ease) {
    if (const auto background = ServiceController::TryGet<ChapterBackgroundController>()) {
        // The argument is the index of the level just completed, so the road moves on to the one
        // after it: finishing level 2 scrolls to 3.
        background->ScrollToLevel(completedLevelNumber + 1, duration, std::move(ease));
    }
}

} // namespace Corvel
