/*
 * Drives one prize icon on the bar: it places and skins it, bobs it while it comes next,
 * celebrates when it is reached and shrinks it away. SetData has to come first, because the
 * layout, the picture and the tint read the prize it stores. The bob and the reach move the inner
 * container, while hiding, blinking and popping scale the owner, so the two groups do not
 * overwrite each other's scale. _isPlaying guards the bob against a second start, and a reach
 * stores its end time for callers to poll.
 */
#include "gameplay/hud/milestones/bar/GameplayMilestonesPrizeView.h"

#include "economy/display/CurrencySpriteHelper.h"
#include "engine/art/Art.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/math/Color.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/particles/ParticleImage.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenOptions.h"
#include "features/FeatureManager.h"
#include "gameplay/hud/HudMotion.h"
#include "gameplay/hud/config/GameplayRankingConfig.h"
#include "gameplay/hud/config/HudConditions.h"
#include "gameplay/hud/milestones/GameplayMilestonesPrize.h"
#include "ui/effects/UIShinePlayback.h"

#include <utility>

namespace Corvel {

namespace {

constexpr float DefaultReachAnimationDuration = 1.f;
constexpr float UpcomingBobDuration = 1.4f;
constexpr float UpcomingY = -32.f;
constexpr float ReachDropY = -62.f;
constexpr float ReachedScale = 0.8f;
constexpr float PeakScale = 1.3f;
constexpr float ShortReachDuration = 0.5f;
constexpr float JumpDistance = 20.f;
constexpr float CrownIconScale = 1.35f;
constexpr Vector2 BonusIconOffset{6.f, 4.f};
/// The icon's share of the round badge.
constexpr float BadgedIconSize = 0.72f;
constexpr Color ReachedIconTint{0.72f, 0.76f, 0.86f};

bool OutlinesIcons() {
    return FeatureManager::Configuration().GameplayReskin.IsEnabled() ||
           GameplayUIImprovementsMilestoneBarAvailabilityCondition().IsAvailable();
}

bool IsBarTransparent() {
    const auto& ranking = FeatureManager::Configuration().GameplayRanking;
    return ranking.IsEnabled() && ranking.Config().TransparentUI;
}

} // namespace

bool GameplayMilestonesStepModel::IsChest() const {
    // A step without a prize counts as no chest.
    return Prize && Prize->CurrencyAmount.IsChest();
}

float GameplayMilestonesPrizeView::BaseScale() const {
    return UseCustomFinalMilestoneLayout() ? CrownIconScale : 1.f;
}

bool GameplayMilestonesPrizeView::IsFinalMilestoneSlot() const {
    return _prize->IsFinal();
}

bool GameplayMilestonesPrizeView::UseCustomBonusIcon() const {
    return _style.CustomBonusIconEnabled && _prize->IsBonusGame;
}

bool GameplayMilestonesPrizeView::IsReachAnimationPlaying() const {
    // The end time starts at 0 and OnReach moves it ahead by the length of the reach, so no
    // callback is needed to clear a flag.
    return Time::Now() < _reachAnimationEndTime;
}

void GameplayMilestonesPrizeView::SetData(Ref<GameplayMilestonesPrize> prize, float inlayWidth) {
    _prize = std::move(prize);
    const Vector2 offset = UseCustomFinalMilestoneLayout() ? BonusIconOffset : Vector2(0.f);
    // The owner sits 42 above the bar and the container rests 42 below the owner, so the two
    // cancel out and the idle icon lies on the bar. A prize at 0.5 of a 600 wide inlay puts the
    // owner at (300, 42).
    RectTransform::Of(Owner()).SetAnchoredPosition(Vector2(_prize->Position * inlayWidth, -IdleY) + offset);

    const Ref<Sprite> sprite =
        UseCustomBonusIcon() ? Art::Get("trophy") : CurrencySpriteHelper::GetSpriteForGameplayMilestones(*_prize);
    const bool isOutlined = OutlinesIcons();
    _image->SetSprite(sprite);
    // With an outline the icon takes the full size; on the round badge a size of 84 shrinks to
    // about 60.5, which leaves a margin around it.
    _image->GetRectTransform().SetSize(Vector2(_style.Size * (isOutlined ? 1.f : BadgedIconSize)));
    _bgImage->SetSprite(sprite);
    _bgImage->Owner().SetActive(isOutlined);
    _defaultBg->SetActive(!isOutlined);
    // Only the last prize's line is switched here; the lines of other prizes stay as Build made
    // them.
    if (_line && _prize->IsFinal()) {
        _line->SetActive(!_prize->IsCrown && !IsBarTransparent());
    }
    ApplyReachedTint();
}

void GameplayMilestonesPrizeView::SetLevelEnd(bool value) {
    _isLevelEnd = value;
    ApplyReachedTint();
}

void GameplayMilestonesPrizeView::ApplyReachedTint() const {
    // The style is tested first, so a style without the tint does not touch the prize at all.
    const bool isTinted = _style.TintIconOnReach && _prize->Reached && !_prize->IsBonusGame && !_isLevelEnd;
    _image->SetColor(isTinted ? ReachedIconTint : Colors::White);
}

void GameplayMilestonesPrizeView::ResetState() {
    _isPlaying = false;
    // Both factors multiply: a reached last prize in the custom layout rests at 1.35 * 0.8 = 1.08.
    // The custom bonus icon keeps its full scale even when reached.
    HudMotion::Settle(_container->Owner(),
                      BaseScale() * (_prize->Reached && !UseCustomBonusIcon() ? ReachedScale : 1.f));
    _container->SetAnchoredPosition({0.f, IdleY});
    if (_glow) {
        _glow->SetActive(false);
    }
    ApplyReachedTint();
}

void GameplayMilestonesPrizeView::PlayUpcomingAnimation() {
    // The order matters: a custom bonus icon leaves before the flag is set. For the others,
    // exchange sets the flag and returns its old value, so a second call cannot stack another bob.
    if (UseCustomBonusIcon() || std::exchange(_isPlaying, true)) {
        return;
    }
    HudMotion::Settle(_container->Owner(), BaseScale());
    // A yoyo loop swings between its start and its target. After OnLost has stopped a bob halfway,
    // a loop started at once would turn at the wrong height, so a single move to UpcomingY comes
    // first and the loop starts from there.
    if (Math::Approximately(_container->AnchoredPosition().y, IdleY)) {
        Bob(UpcomingY);
    } else {
        Tween::AnchoredMoveY(*_container, UpcomingY, UpcomingBobDuration).Ease(Ease::OutSine).OnComplete(this, [this] {
            Bob(IdleY);
        });
    }
    if (_glow) {
        _glow->SetActive(true);
    }
}

void GameplayMilestonesPrizeView::Bob(float towardY) const {
    Tween::AnchoredMoveY(*_container, towardY, UpcomingBobDuration)
        .Ease(Ease::InOutSine)
        .Loops(Tween::Forever, LoopMode::Yoyo);
}

void GameplayMilestonesPrizeView::OnReach() {
    // An inactive icon skips the whole reach, and its end time stays as it was.
    if (!Owner().ActiveInHierarchy()) {
        return;
    }
    _particleImage->Play();
    // The bob loops forever and would keep pulling at the container during the reach.
    Tween::KillAll(_container->Owner());
    if (UseCustomBonusIcon()) {
        _reachAnimationEndTime = Time::Now() + PlayBonusReach();
        return;
    }
    _reachAnimationEndTime =
        Time::Now() + (_style.UseAlternativeReachAnimation ? PlayAlternativeReach() : PlayDefaultReach());
    Tween::KillAll(_image->Owner());
    HudMotion::Bump(_image->Owner(), PeakScale, 1.f, 0.2f);
}

float GameplayMilestonesPrizeView::PlayBonusReach() const {
    _blinkParticle->Play();
    HudMotion::Swell(_container->Owner(), BaseScale(), BaseScale() * PeakScale, ShortReachDuration);
    return ShortReachDuration;
}

float GameplayMilestonesPrizeView::PlayAlternativeReach() const {
    _blinkParticle->Play();
    UIShinePlayback::Play(_image->Owner(), /*reset=*/true);
    HudMotion::Settle(_container->Owner(), BaseScale() * ReachedScale);
    // The hop is given the idle place, the height from which PlayUpcomingAnimation can start its
    // loop directly.
    HudMotion::Hop(*_container, {0.f, IdleY}, JumpDistance, 360.f, ShortReachDuration);
    return ShortReachDuration;
}

// The container drops from -42 to -62 in the first half second and is back at -42 after the
// second, with the shine starting at the turn. The returned length has to match this sequence,
// because OnReach derives the end time from it.
float GameplayMilestonesPrizeView::PlayDefaultReach() const {
    constexpr float half = DefaultReachAnimationDuration / 2.f;
    HudMotion::Bump(_container->Owner(), BaseScale() * PeakScale, BaseScale() * ReachedScale, half)
        .Insert(0.f, Tween::AnchoredMoveY(*_container, ReachDropY, half).Ease(Ease::OutCubic))
        .Insert(half, Tween::AnchoredMoveY(*_container, IdleY, half).Ease(Ease::InCubic))
        .InsertCallback(half, this, [this] { UIShinePlayback::Play(_image->Owner(), /*reset=*/true); });
    return DefaultReachAnimationDuration;
}

// Brings back the full base scale after a reach but leaves the height alone. Clearing the flag
// lets the bob start again.
void GameplayMilestonesPrizeView::OnLost() {
    _isPlaying = false;
    Tween::KillAll(_container->Owner());
    Tween::Scale(_container->Owner(), BaseScale(), 0.2f).Ease(Ease::OutBack);
}

void GameplayMilestonesPrizeView::Hide(bool instant) const {
    Tween::KillAll(Owner());
    if (instant) {
        Owner().SetLocalScale(0.f);
    } else {
        Tween::Scale(Owner(), 0.f, 0.2f).Ease(Ease::InBack);
    }
}

Task<> GameplayMilestonesPrizeView::BlinkAsync(float delay, CancellationToken token) {
    // Cleared before the wait, so the bob may be started again while the blink is still pending.
    _isPlaying = false;
    co_await Delay(delay, token);
    _blinkParticle->Play();
    Tween::KillAll(Owner());
    // Unscaled time keeps the bump moving while the game's time is slowed or stopped.
    HudMotion::Bump(Owner(), 1.25f, 1.f, 0.3f).Unscaled();
}

Task<> GameplayMilestonesPrizeView::Pop() {
    _particleImage->Play();
    // The punch swings around the scale it finds, so the owner is settled first in case a blink or
    // a hide was still changing it.
    HudMotion::Settle(Owner());
    return Tween::PunchScale(Owner(), Vector3(0.5f), 1.f, 4).Await(InitMainTokenSource());
}

} // namespace Corvel
