/*
 * Drives the home's chapter panel: it reads level and points from the chapters controller and
 * turns them into a bar, labels, a reward icon and a completed look. ApplyProgress shows a state
 * at once and records it as displayed; AnimateSegmentAsync fills the bar within one level and ends
 * in ApplyProgress. The update methods compare the recorded state with the controller's to decide
 * what to animate. Separate tweens handle filling, sliding, mode changes, the completed pulse and
 * the icon, and each is killed before it is replaced so that two do not drive the same values.
 */
#include "meta/chapters/ui/ChaptersLevelPanelView.h"

#include "core/assets/AssetLoadExtensions.h"
#include "economy/display/CurrencySpriteHelper.h"
#include "engine/art/Art.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/math/Scalar.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Time.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/home/HomeScreenView.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIController.h"
#include "utils/extensions/Transforms.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {

namespace {

constexpr float IconOutSeconds = 0.15f;
constexpr float IconScaleInSeconds = 0.2f;
constexpr float ModeInSeconds = 0.25f;
constexpr float ModeFadeInSeconds = 0.2f;
constexpr float ModeOutSeconds = 0.1f;
constexpr float ModeFadeOutSeconds = 0.25f;
constexpr float CompletedPulse = 1.06f;

struct IconPlacement {
    Vector2 size;
    Vector2 position;
};

constexpr IconPlacement StadiumIcon{{172.f, 160.f}, {0.f, 8.f}};
constexpr IconPlacement ChestIcon{{161.f, 149.f}, {0.f, 22.f}};
constexpr IconPlacement RewardIcon{{230.f, 213.f}, {0.f, 32.f}};

// Looked up afresh on each call and null while the controller is not registered, so callers check
// the result or first wait for it.
Handle<ChaptersController> Chapters() {
    return ServiceController::TryGet<ChaptersController>();
}

std::string Progress(int points, int threshold) {
    // For 3 of 10 points this gives "3<size=80%>/</size>10", with the slash drawn smaller. The
    // runtime wrapper puts off the format check until the call, so a bad placeholder would not
    // stop the build.
    return fmt::format(fmt::runtime(ChaptersLevelPanelView::ProgressFormat), points, threshold);
}

/// The term in capitals, in whatever language is chosen.
std::function<std::string()> UpperTerm(std::string term) {
    return [term = std::move(term)] { return Localization::ToUpper(Localization::Translate(term)); };
}

/// Cancelling the wait completes the tween, so the bar shows where the segment ends.
Task<> AwaitCompleting(Tween tween, CancellationToken token) {
    try {
        co_await tween.Await(token);
    } catch (...) {
        tween.Kill(/*complete=*/true);
        // Thrown on so that the awaiting coroutine ends here too and does not carry on with its
        // next segment.
        throw;
    }
}

} // namespace

Handle<RectTransform> ChaptersLevelPanelView::RewardIconTransform() const {
    return _rewardIcon ? _rewardIcon->Owner().Get<RectTransform>() : nullptr;
}

Handle<RectTransform> ChaptersLevelPanelView::CurrencyIconTransform() const {
    return _currencyIcon ? _currencyIcon->Owner().Get<RectTransform>() : nullptr;
}

float ChaptersLevelPanelView::FillFor(float points, int threshold) {
    // The cost is tested before the division, so a cost of 0 gives an empty bar.
    const float ratio = threshold < 1 ? 0.f : points / static_cast<float>(threshold);
    if (threshold < 1 || ratio <= 0.001f) {
        return 0.f;
    }
    if (ratio >= 0.999f) {
        return 1.f;
    }
    // Squeezes the ratio into 0.08 to 0.92, so a nearly empty or nearly full bar can be told from
    // an empty or full one. For 25 of 100: 0.25 * 0.84 + 0.08 = 0.29. The ends skip this step and
    // give exactly 0 and 1.
    return ratio * (1.f - 2.f * BordersMargin) + BordersMargin;
}

float ChaptersLevelPanelView::DisplayedFill() const {
    return _fillValue;
}

// Start

void ChaptersLevelPanelView::OnWake() {
    StartAsync().Forget();
}

Task<> ChaptersLevelPanelView::StartAsync() {
    const CancellationToken token = LifetimeToken();
    // Initialize and the subscription below both need the controller, which may appear after the
    // panel wakes. The lifetime token ends the wait if the panel goes first.
    co_await WaitUntil([] { return static_cast<bool>(Chapters()); }, token);
    Initialize();
    Chapters()->MainMenuSwapped.Subscribe(this, &ChaptersLevelPanelView::OnProgressionModeChanged);
    _hitbox->Click.Subscribe(this, &ChaptersLevelPanelView::OnClick);
}

void ChaptersLevelPanelView::Initialize() {
    _initialized = true;
    SetValueAsync(/*instant=*/true).Forget();
    _currencyIcon->SetSprite(CurrencySpriteHelper::GetSpriteForCurrency({Currency::PNT_CHPT_1, 1}, false));
    // In World mode the panel is made invisible and untouchable through its canvas group, while
    // its node stays active. OnProgressionModeChanged reverses this on the way into the chapter.
    if (ChaptersController::CurrentMode() == ProgressionMode::World) {
        _canvasGroup->SetInteractable(false);
        _canvasGroup->SetBlocksRaycasts(false);
        _canvasGroup->SetAlpha(0.f);
    }
}

void ChaptersLevelPanelView::OnProgressionModeChanged(ProgressionMode mode) {
    // A quick switch back and forth would otherwise leave the old scale and fade running against
    // the new ones.
    _modeTween.Kill();
    Node& body = *_body;
    if (mode == ProgressionMode::Chapter) {
        _canvasGroup->SetInteractable(true);
        _canvasGroup->SetBlocksRaycasts(true);
        // The panel is the home's: entered from another screen (the intro, a tester's tour), the season shows it as
        // the home opens, and until then it would stand over that screen's own buttons.
        const auto ui = ServiceController::TryGet<UIController>();
        if (!ui || !ui->TryGetCurrentScreen<HomeScreenView>()) {
            // Puts scale and alpha at their final values but does not activate the node, which is
            // left to whoever shows the panel.
            body.SetLocalScale(Vector3(1.f));
            _canvasGroup->SetAlpha(1.f);
            return;
        }
        Owner().SetActive(true);
        // The pop-in starts from nothing in scale, while alpha carries on from whatever value it
        // has now.
        body.SetLocalScale(Vector3(0.f));
        _modeTween = Tween::Sequence()
                         .Join(Tween::Scale(body, 1.f, ModeInSeconds).Ease(Ease::OutBack))
                         .Join(Tween::Fade(*_canvasGroup, 1.f, ModeFadeInSeconds))
                         .Link(Owner());
        return;
    }
    // Input goes off at once, so a tap during the 0.25 second fade does nothing. The node itself
    // stays active afterwards.
    _canvasGroup->SetInteractable(false);
    _canvasGroup->SetBlocksRaycasts(false);
    body.SetLocalScale(Vector3(1.f));
    _modeTween = Tween::Sequence()
                     .Join(Tween::Scale(body, 0.f, ModeOutSeconds).Ease(Ease::InBack))
                     .Join(Tween::Fade(*_canvasGroup, 0.f, ModeFadeOutSeconds))
                     .Link(Owner());
}

// Sliding

void ChaptersLevelPanelView::CacheShownAnchoredY() {
    // The resting position is read a single time, before the first slide. Read again later, it
    // could be a point halfway through a slide, and the panel would drift from its place.
    if (!_hasShownAnchoredY) {
        _shownAnchoredY = _rectTransform->AnchoredPosition().y;
        _hasShownAnchoredY = true;
    }
}

void ChaptersLevelPanelView::SetAnchoredY(float y) {
    Transforms::SetAnchoredY(*_rectTransform, y);
}

void ChaptersLevelPanelView::ResetVisuals(bool instant) {
    _modeTween.Kill();
    // Undoes what a mode change may have left behind, such as zero scale and alpha, which would
    // keep an enabled panel invisible.
    _body->SetLocalScale(Vector3(1.f));
    _canvasGroup->SetAlpha(1.f);
    _canvasGroup->SetInteractable(true);
    // The sliding path of SetEnabled turns raycasts on itself, straight after calling this.
    if (instant) {
        _canvasGroup->SetBlocksRaycasts(true);
    }
}

void ChaptersLevelPanelView::SetEnabled(bool enabled, bool instant) {
    CacheShownAnchoredY();
    _slideTween.Kill();
    if (instant) {
        Owner().SetActive(enabled);
        // The position is restored when disabling too, so a slide cut short does not leave the
        // panel off its place for the next time.
        SetAnchoredY(_shownAnchoredY);
        if (enabled) {
            ResetVisuals(/*instant=*/true);
        }
        return;
    }
    if (enabled) {
        Owner().SetActive(true);
        ResetVisuals(/*instant=*/false);
        _canvasGroup->SetBlocksRaycasts(true);
        // Begins 150 units above the resting y, with the default offset, and slides down to it.
        SetAnchoredY(_shownAnchoredY + _panelSlideOffset);
        _slideTween = Tween::AnchoredMoveY(*_rectTransform, _shownAnchoredY, _panelSlideDuration)
                          .Ease(Ease::OutCubic)
                          .Link(Owner());
        return;
    }
    // An inactive panel has nothing to slide out, so it is just put back at its resting place.
    if (!Owner().ActiveSelf()) {
        SetAnchoredY(_shownAnchoredY);
        return;
    }
    _slideTween = Tween::AnchoredMoveY(*_rectTransform, _shownAnchoredY + _panelSlideOffset, _panelSlideDuration)
                      .Ease(Ease::InCubic)
                      .OnComplete(this,
                                  [this] {
                                      // Deactivated before it is moved back, so it is not seen
                                      // jumping to its resting place.
                                      Owner().SetActive(false);
                                      SetAnchoredY(_shownAnchoredY);
                                  })
                      .Link(Owner());
}

// What it shows

void ChaptersLevelPanelView::ApplyProgress(int level, int points) {
    const auto chapters = Chapters();
    if (!chapters) {
        return;
    }
    // At the stadium the recorded level is held at the level count and the points are kept
    // unclamped, as there is no cost to limit them. The fill of 1 out of 1 gives a full bar.
    if (chapters->StadiumReached() || level > chapters->LevelCount()) {
        _displayedLevel = chapters->LevelCount();
        _displayedPoints = points;
        _hasDisplayedValue = true;
        ApplyFill(1.f, 1);
        // Cleared before ApplyReward, which writes the stadium's points into the same label when
        // there is at least one.
        _currencyText->SetText("");
        _nextLevelNumberText->SetText(std::to_string(chapters->LevelCount()));
        ApplyReward(chapters->LevelCount());
        return;
    }
    // A cost below 1 counts as 1, since std::clamp needs an upper bound no lower than its lower
    // one. With no points such a level reads 0 over 1.
    const int threshold = std::max(chapters->GetLevelThreshold(level), 1);
    points = std::clamp(points, 0, threshold);
    _displayedLevel = level;
    _displayedPoints = points;
    _hasDisplayedValue = true;
    ApplyLabels(level, points, threshold);
    ApplyFill(static_cast<float>(points), threshold);
}

void ChaptersLevelPanelView::ApplyLabels(int level, int points, int threshold) {
    _currencyText->SetText(Progress(points, threshold));
    _nextLevelNumberText->SetText(std::to_string(ChaptersController::ToDisplayLevel(level + 1)));
    ApplyReward(level);
}

void ChaptersLevelPanelView::ApplyFill(float points, int threshold) {
    _fillValue = FillFor(points, threshold);
    _fillSlider->SetFillAmount(_fillValue);
}

void ChaptersLevelPanelView::ApplyReward(int fromLevelIndex) {
    const auto chapters = Chapters();
    if (!chapters) {
        return;
    }
    const int count = chapters->LevelCount();
    _title->SetLocalizedText(UpperTerm(fromLevelIndex < count ? "Chapters/season_name" : "Chapters/stadium"));
    // Hidden first for all cases; the stadium case at the end turns it on again for ranks 1 to 3.
    _medalIcon->Owner().SetActive(false);
    // With 10 levels, index 9 is the last one and has the stadium as its next goal. Indexes 0 to 8
    // look for the next reward on the road, and 10 shows the stadium itself.
    if (fromLevelIndex + 1 == count) {
        _rewardLevelText->SetLocalizedText(UpperTerm("Chapters/stadium"));
        _nextLevelContainer->SetActive(false);
        LoadRewardIconAsync(fromLevelIndex, /*isStadium=*/true).Forget();
        return;
    }
    if (fromLevelIndex < count) {
        _nextLevelContainer->SetActive(true);
        const int index = chapters->GetNextRewardLevelIndex(fromLevelIndex);
        if (index < 0) {
            // No reward is left ahead. Changing the recorded index also makes a load still under
            // way for another reward drop its result.
            _loadedRewardLevelIndex = -1;
            _rewardLevelText->SetText("");
            ClearRewardIcon();
            return;
        }
        _rewardLevelText->SetLocalizedText([level = std::to_string(ChaptersController::ToDisplayLevel(index + 1))] {
            return Localization::Translate("Chapters/level_short", {{"SEASON_LEVEL", level}});
        });
        // Labels are applied again for each segment, so without this test the same icon would fade
        // out and in each time.
        if (index != _loadedRewardLevelIndex) {
            LoadRewardIconAsync(index, /*isStadium=*/false).Forget();
        }
        return;
    }
    const int points = chapters->StadiumPoints();
    const int rank = chapters->WorldRank();
    _nextLevelContainer->SetActive(false);
    _currencyText->SetText(points < 1 ? std::string() : std::to_string(points));
    // Rank 4 reads "#4". Ranks 1 to 3 get a medal instead, and a rank of 0 or less shows neither.
    _rewardLevelText->SetText(rank > 3 ? "#" + std::to_string(rank) : std::string());
    const bool medal = rank >= 1 && rank <= 3;
    _medalIcon->Owner().SetActive(medal);
    if (medal) {
        _medalIcon->SetSprite(Art::Get(rank == 1 ? "medal-gold" : rank == 2 ? "medal-silver" : "medal-bronze"));
    }
    if (fromLevelIndex != _loadedRewardLevelIndex) {
        LoadRewardIconAsync(fromLevelIndex, /*isStadium=*/true).Forget();
    }
}

void ChaptersLevelPanelView::ClearRewardIcon() {
    _iconTween.Kill();
    _rewardIcon->SetSprite(nullptr);
    // A disabled image also tells the next LoadRewardIconAsync that there is no old icon to fade
    // out.
    _rewardIcon->SetEnabled(false);
}

Task<> ChaptersLevelPanelView::LoadRewardIconAsync(int rewardLevelIndex, bool isStadium) {
    // Recorded before the first wait, so ApplyReward sees this icon as already asked for and an
    // older load can tell that it has been overtaken.
    _loadedRewardLevelIndex = rewardLevelIndex;
    // An old icon that is visible fades out while the new one loads, so the two times overlap
    // instead of adding up.
    const bool outTransition = static_cast<bool>(_rewardIcon->GetSprite()) && _rewardIcon->IsEnabled();
    const float start = Time::UnscaledNow();
    const CancellationToken token = _iconSwapAsync.InitTokenSource(LifetimeToken());
    Node& icon = _rewardIcon->Owner();
    if (outTransition) {
        _iconTween.Kill();
        _iconTween = Tween::Sequence()
                         .Join(Tween::Fade(*_rewardIcon, 0.f, IconOutSeconds).Ease(Ease::OutCubic))
                         .Join(Tween::Scale(icon, 0.8f, IconOutSeconds).Ease(Ease::InCubic))
                         .Unscaled()
                         .Link(icon);
    }
    Ref<Sprite> sprite;
    Ref<GenericChapterReward> reward;
    if (isStadium) {
        const auto handle = co_await AssetLoadExtensions::SafeLoadAsync<Sprite>(_stadiumIconRef, token);
        if (handle.Status() == AssetStatus::Succeeded) {
            sprite = handle.Result();
        }
    } else if (const auto chapters = Chapters()) {
        reward = chapters->TryGetReward(rewardLevelIndex);
        sprite = co_await chapters->UiIconForReward(rewardLevelIndex, token);
    }
    // Another reward may have been asked for during the load. Its icon must not be overwritten by
    // this late one.
    if (token.IsCancelled() || _loadedRewardLevelIndex != rewardLevelIndex) {
        co_return;
    }
    const float elapsed = Time::UnscaledNow() - start;
    // Lets the fade-out finish before the picture changes. A load of 0.05 seconds waits 0.10 more;
    // one of 0.4 seconds does not wait.
    if (outTransition && elapsed < IconOutSeconds) {
        co_await Delay(IconOutSeconds - elapsed, token);
    }
    const auto tap = reward ? reward.As<ChapterEcoTapReward>() : nullptr;
    // The stadium comes first, then a tap reward holding a chest. Anything else, including a
    // missing reward, gets the general placement.
    const IconPlacement& placement = isStadium ? StadiumIcon : (tap && tap->Tap.IsChest()) ? ChestIcon : RewardIcon;
    const Handle<RectTransform> rect = icon.Get<RectTransform>();
    // Size and position change after the wait, so the old icon is not seen jumping into the new
    // one's frame.
    rect->SetSizeDelta(placement.size);
    rect->SetAnchoredPosition(placement.position);
    _rewardIcon->SetSprite(sprite);
    // Without a sprite the image is switched off and the fade-in below is skipped.
    _rewardIcon->SetEnabled(static_cast<bool>(sprite));
    if (sprite) {
        _iconTween.Kill();
        _iconTween = Tween::Sequence()
                         .Join(Tween::Fade(*_rewardIcon, 1.f, IconOutSeconds).Ease(Ease::OutCubic))
                         .Join(Tween::Scale(icon, 1.f, IconScaleInSeconds).Ease(Ease::OutBack))
                         .Unscaled()
                         .Link(icon);
    }
}

// Filling

Task<> ChaptersLevelPanelView::AnimateSegmentAsync(int level, int fromPoints, int toPoints, CancellationToken token,
                                                   float duration) {
    const auto chapters = Chapters();
    const int threshold = chapters ? chapters->GetLevelThreshold(level) : -1;
    // Without a controller or a usable cost there is nothing to measure the bar against, so the
    // end state is applied without a tween.
    if (threshold < 1) {
        ApplyProgress(level, toPoints);
        co_return;
    }
    fromPoints = std::clamp(fromPoints, 0, threshold);
    toPoints = std::clamp(toPoints, 0, threshold);
    ApplyLabels(level, fromPoints, threshold);
    ApplyFill(static_cast<float>(fromPoints), threshold);
    if (toPoints == fromPoints) {
        ApplyProgress(level, fromPoints);
        co_return;
    }
    // Holds the last whole number written, shared with the tween's callback. The bar moves on each
    // update, but the label is rewritten when the rounded points change: going from 3.2 to 3.4
    // leaves the text alone.
    auto shown = std::make_shared<int>(fromPoints);
    _fillTween = Tween::Value(this, static_cast<float>(fromPoints), static_cast<float>(toPoints),
                              duration > 0.f ? duration : SegmentSeconds,
                              [this, threshold, shown](float value) {
                                  ApplyFill(value, threshold);
                                  const int rounded = Math::RoundToInt(static_cast<double>(value));
                                  if (rounded != *shown) {
                                      *shown = rounded;
                                      _currencyText->SetText(Progress(rounded, threshold));
                                  }
                              })
                     .Ease(_fillEase)
                     .Unscaled()
                     .Link(Owner());
    co_await AwaitCompleting(_fillTween, token);
    // A cancelled wait throws past this line. The bar then stands at the segment's end, while the
    // recorded points are still those from before it.
    ApplyProgress(level, toPoints);
}

void ChaptersLevelPanelView::KillFillTween() {
    _fillTween.Kill();
}

void ChaptersLevelPanelView::StopCompletedState() {
    StopLevelCompletedTween();
    _holdingCompletedState = false;
    KillFillTween();
}

Task<> ChaptersLevelPanelView::SetValueAsync(bool instant) {
    const CancellationToken token = InitMainTokenSource(LifetimeToken());
    KillFillTween();
    // A completed level keeps its full bar and glow through ordinary updates. An instant update,
    // or a call that goes through StopCompletedState, releases it.
    if (_holdingCompletedState && !instant) {
        co_return;
    }
    if (instant) {
        StopLevelCompletedTween();
    }
    const auto chapters = Chapters();
    if (!chapters) {
        co_return;
    }
    const int targetLevel = chapters->Level();
    const int targetPoints = chapters->Points();
    // On the first showing there is no earlier state to animate from.
    if (instant || !_hasDisplayedValue) {
        _holdingCompletedState = false;
        ApplyProgress(targetLevel, targetPoints);
        co_return;
    }
    if (targetLevel == _displayedLevel) {
        if (targetPoints > _displayedPoints) {
            co_await AnimateSegmentAsync(targetLevel, _displayedPoints, targetPoints, token, 0.f);
        }
        ApplyProgress(targetLevel, targetPoints);
        co_return;
    }
    // A lower level than the one shown, as after a reset, is applied directly, since the bar has
    // no backward animation across levels.
    if (targetLevel < _displayedLevel) {
        ApplyProgress(targetLevel, targetPoints);
        co_return;
    }
    const int shownLevel = _displayedLevel;
    const int shownPoints = _displayedPoints;
    // Walks through each level passed. From level 2 with 30 points to level 4 with 10, it fills
    // level 2 from 30 to its cost, level 3 from 0 to its cost, and the step after the loop fills
    // level 4 from 0 to 10.
    for (int level = shownLevel; level < targetLevel; ++level) {
        const int threshold = chapters->GetLevelThreshold(level);
        // A level without a cost ends the walk; the final ApplyProgress still shows the target.
        if (threshold <= 0) {
            break;
        }
        co_await AnimateSegmentAsync(level, level == shownLevel ? shownPoints : 0, threshold, token, 0.f);
        // Moves the number and reward on while the bar is still full, before the next segment
        // starts it from empty.
        _nextLevelNumberText->SetText(
            std::to_string(std::min(ChaptersController::ToDisplayLevel(level + 1), chapters->LevelCount())));
        ApplyReward(level + 1);
    }
    if (!chapters->StadiumReached() && targetLevel < chapters->LevelCount()) {
        co_await AnimateSegmentAsync(targetLevel, 0, targetPoints, token, 0.f);
    }
    ApplyProgress(targetLevel, targetPoints);
}

void ChaptersLevelPanelView::SetValue(bool instant) {
    SetValueAsync(instant).Forget();
}

Task<> ChaptersLevelPanelView::RefreshAsync() {
    const auto chapters = Chapters();
    if (!chapters) {
        co_return;
    }
    const int targetLevel = chapters->Level();
    const int targetPoints = chapters->Points();
    // Returning before StopCompletedState means a refresh that changes nothing also leaves a held
    // completed look in place.
    if (_hasDisplayedValue && targetLevel == _displayedLevel && targetPoints == _displayedPoints) {
        co_return;
    }
    StopCompletedState();
    if (chapters->StadiumReached() || targetLevel >= chapters->LevelCount() ||
        chapters->GetLevelThreshold(targetLevel) < 1) {
        ApplyProgress(targetLevel, targetPoints);
        co_return;
    }
    // Unlike SetValueAsync, this refills the current level from 0 and does not play the levels in
    // between.
    ApplyProgress(targetLevel, 0);
    co_await AnimateSegmentAsync(targetLevel, 0, targetPoints, LifetimeToken(), _quickFillDuration);
    ApplyProgress(targetLevel, targetPoints);
}

void ChaptersLevelPanelView::Refresh() {
    RefreshAsync().Forget();
}

void ChaptersLevelPanelView::PrepareLevel(int levelIndex, int points) {
    StopCompletedState();
    ApplyProgress(levelIndex, points);
}

Task<> ChaptersLevelPanelView::FillLevelToAsync(int levelIndex, int points, CancellationToken token, float duration) {
    StopCompletedState();
    // Goes on from the points shown if the bar is already on this level. Showing 40 and asked for
    // 60, it runs from 40 to 60; coming from another level, it runs from 0 to 60.
    const int from = _displayedLevel == levelIndex ? _displayedPoints : 0;
    co_await AnimateSegmentAsync(levelIndex, from, points, token, duration);
    ApplyProgress(levelIndex, points);
}

Task<> ChaptersLevelPanelView::CompleteLevelAsync(int levelIndex, CancellationToken token) {
    StopCompletedState();
    const auto chapters = Chapters();
    const int threshold = chapters ? chapters->GetLevelThreshold(levelIndex) : -1;
    // A level without a cost is shown empty and does not enter the completed state.
    if (threshold < 1) {
        ApplyProgress(levelIndex, 0);
        co_return;
    }
    const int from = _displayedLevel == levelIndex ? _displayedPoints : 0;
    co_await AnimateSegmentAsync(levelIndex, from, threshold, token, 0.f);
    // Set once the fill has ended. If the wait is cancelled, the exception skips this, so neither
    // the hold nor the glow begins.
    _holdingCompletedState = true;
    PlayLevelCompletedTween();
}

void ChaptersLevelPanelView::PlayLevelCompletedTween() {
    StopLevelCompletedTween();
    _completedGlow->SetActive(true);
    // A punch is an offset added to the present scale, so a pulse of 1.06 is passed as 0.06. The
    // stop call above has put the scale back to 1, which keeps repeated pulses from building up.
    _completedTween = Tween::PunchScale(*_body, Vector3(CompletedPulse - 1.f), 0.4f, 6).Unscaled().Link(Owner());
}

void ChaptersLevelPanelView::StopLevelCompletedTween() {
    _completedTween.Kill();
    // OnDispose comes through here too, when the body or the glow may not be there.
    if (_body) {
        _body->SetLocalScale(Vector3(1.f));
    }
    if (_completedGlow) {
        _completedGlow->SetActive(false);
    }
}

void ChaptersLevelPanelView::StartHit() {
    _hitParticles->Play();
}

void ChaptersLevelPanelView::StopHit() {
    _hitParticles->Stop();
}

void ChaptersLevelPanelView::OnClick() {
    const auto ui = ServiceController::TryGet<UIController>();
    const auto chapters = Chapters();
    // The panel can be visible over another screen, and a tap there is ignored.
    if (!ui || !chapters || !ui->TryGetCurrentScreen<HomeScreenView>()) {
        return;
    }
    if (chapters->StadiumReached()) {
        chapters->OpenLeaderboardView(ChapterLeaderboardOrigin::Home);
    } else {
        chapters->OpenSeasonView();
    }
}

void ChaptersLevelPanelView::OnDispose() {
    KillFillTween();
    StopLevelCompletedTween();
    _slideTween.Kill();
    _modeTween.Kill();
    _iconTween.Kill();
    // The controller can be missing here, for example when the panel goes away while StartAsync is
    // still waiting for it.
    if (const auto chapters = Chapters()) {
        chapters->MainMenuSwapped.UnsubscribeAll(this);
    }
    if (_hitbox) {
        _hitbox->Click.UnsubscribeAll(this);
    }
    _iconSwapAsync.ClearTokenSource();
}

} // namespace Corvel
