/*
 * Keeps the icons along the bar in step with the prizes they stand for. SetPrizes builds the icons
 * and sorts them by place, and the searches for the next prize rely on that order. A reached prize
 * celebrates at once or, in staged designs, joins a queue that OnUpdate empties one by one as the
 * fill arrives. The upcoming icon and the ring's goal are worked out again from the prizes'
 * Reached flags after changes.
 */
#include "gameplay/hud/milestones/bar/GameplayMilestonesLevelProgressView.h"

#include "engine/async/Waits.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/math/Scalar.h"
#include "engine/particles/ParticleImage.h"
#include "engine/runtime/Time.h"
#include "features/FeatureManager.h"
#include "gameplay/hud/HudMotion.h"
#include "gameplay/hud/config/GameplayRankingConfig.h"
#include "gameplay/hud/milestones/bar/GameplayRadialProgressBar.h"

#include <algorithm>
#include <utility>

namespace Corvel {

namespace {

constexpr float AppearInterval = 0.15f;
constexpr float BlinkInterval = 0.08f;
constexpr float MilestoneReachInterval = 0.1f;
constexpr float BarPunchScale = 1.06f;
constexpr float BarPunchDuration = 0.6f;
/// In canvas units: the fill and the prize's place are rounded apart.
constexpr float ArrivalTolerance = 0.5f;

// A fraction of the bar, as FillSize expects. It serves as the sort key too, so the icon must
// already have its prize.
float PlaceOf(const Handle<GameplayMilestonesPrizeView>& icon) {
    return icon->Prize()->Position;
}

} // namespace

void GameplayMilestonesLevelProgressView::OnGameStart(GameMode mode) {
    if (IsRadial()) {
        _radialProgressBar->ResetProgress();
    }
    const auto& ranking = FeatureManager::Configuration().GameplayRanking;
    // Has to be settled before the SetValue below, since ApplyValue rounds and writes the text
    // according to it.
    _showPercentageInTopBarConfig =
        mode == GameMode::Default && ranking.IsEnabled() && ranking.Config().ShowPercentageInTopBar;
    SetValue(0.f);
}

void GameplayMilestonesLevelProgressView::SetPrizes(const MilestonePrizes& prizes) {
    // The member is emptied before the nodes are destroyed, so it doesn't hold icons that are on
    // their way out.
    for (const Icon& icon : std::exchange(_prizeViews, {})) {
        Destroy(icon->Owner());
    }
    // The queue points to the icons just destroyed. Left in place, the next update would reach for
    // them.
    _stagedPrizes.clear();
    _isStagedBatchStarted = false;

    float delay = 0.f;
    for (const auto& prize : prizes) {
        if (!prize->Hidden()) {
            const Icon icon =
                _prizeViews.emplace_back(GameplayMilestonesPrizeView::Build(*_prizesContainer, _style.Icon));
            icon->SetData(prize, _style.InlayWidth);
            HudMotion::PopIn(icon->Owner()).Delay(delay);
        }
        // A hidden prize uses up its turn as well. If the second of three is hidden, the others
        // pop in at 0 and 0.3 seconds.
        delay += AppearInterval;
    }
    // Icons pop in by the order given but are kept by place. Those at the same place keep their
    // given order.
    std::ranges::stable_sort(_prizeViews, {}, PlaceOf);
    UpdateUpcomingMilestone();
    UpdateRadialProgressBar(/*downgrade=*/false);
}

auto GameplayMilestonesLevelProgressView::IconOf(const Ref<GameplayMilestonesPrize>& prize) const -> Icon {
    const auto found = std::ranges::find_if(_prizeViews, [&](const Icon& icon) { return icon->Prize() == prize; });
    return found == _prizeViews.end() ? nullptr : *found;
}

auto GameplayMilestonesLevelProgressView::FirstUnreached() const -> Icon {
    const auto found = std::ranges::find_if(_prizeViews, [](const Icon& icon) { return !icon->Prize()->Reached; });
    return found == _prizeViews.end() ? nullptr : *found;
}

// All icons are reset before one is marked, so an earlier upcoming icon doesn't stay marked. When
// every prize is reached, none is.
void GameplayMilestonesLevelProgressView::UpdateUpcomingMilestone() const {
    for (const Icon& icon : _prizeViews) {
        icon->ResetState();
    }
    if (const Icon next = FirstUnreached()) {
        next->PlayUpcomingAnimation();
    }
}

float GameplayMilestonesLevelProgressView::GetNormalizedRadialFill(float value) const {
    float from = 0.f;
    for (const Icon& icon : _prizeViews) {
        if (!icon->Prize()->Reached) {
            // A next prize at the same place as the last would leave a span of zero to divide by,
            // so the plain value is used.
            return PlaceOf(icon) > from ? Math::InverseLerp(from, PlaceOf(icon), value) : value;
        }
        from = PlaceOf(icon);
    }
    return value;
}

void GameplayMilestonesLevelProgressView::UpdateRadialProgressBar(bool downgrade) const {
    // With nothing left to reach, the ring keeps the prize it last showed.
    if (const Icon next = FirstUnreached(); next && IsRadial()) {
        _radialProgressBar->SetPrize(next->Prize(), downgrade);
    }
}

void GameplayMilestonesLevelProgressView::PrizeReached(const Ref<GameplayMilestonesPrize>& prize) {
    const Icon icon = IconOf(prize);
    if (!icon) {
        return;
    }
    if (_style.UseStagedMilestoneReach) {
        // Keeps the queue sorted by place: with 0.2 and 0.6 waiting, 0.4 goes between them. Equal
        // places stay in order of arrival.
        _stagedPrizes.insert(std::ranges::upper_bound(_stagedPrizes, prize->Position, {}, PlaceOf), icon);
        return;
    }
    // This resets every icon, so it comes before the celebration and not after it.
    UpdateUpcomingMilestone();
    PlayPrizeReached(*icon, /*playBarFeedback=*/true);
}

void GameplayMilestonesLevelProgressView::PrizeLose(const Ref<GameplayMilestonesPrize>& prize) {
    if (const Icon icon = IconOf(prize)) {
        // A prize can be lost while it still waits for the fill. It leaves the queue, or it would
        // celebrate after its loss.
        std::erase(_stagedPrizes, icon);
        icon->OnLost();
        UpdateUpcomingMilestone();
        UpdateRadialProgressBar(/*downgrade=*/true);
    }
}

void GameplayMilestonesLevelProgressView::PlayPrizeReached(GameplayMilestonesPrizeView& icon,
                                                           bool playBarFeedback) const {
    icon.OnReach();
    if (playBarFeedback) {
        // An earlier punch is settled first, so quick successive prizes don't build on a
        // half-swollen bar.
        HudMotion::Settle(*_bar);
        HudMotion::Swell(*_bar, 1.f, BarPunchScale, BarPunchDuration);
        Tween::KillAll(*_pulse);
        Tween::Fade(*_pulse, 0.f, BarPunchDuration).From(0.7f);
    }
    // Staged prizes can count as reached while they still wait. The check for an empty queue holds
    // the burst back until the last of them celebrates.
    if (_stagedPrizes.empty() && !FirstUnreached()) {
        _barFullBurst->Play();
    }
    UpdateRadialProgressBar(/*downgrade=*/false);
}

void GameplayMilestonesLevelProgressView::OnUpdate() {
    if (!_stagedPrizes.empty()) {
        // One prize at most per update. The next upcoming icon is marked after the whole batch has
        // finished playing, because marking it resets every icon.
        PlayNextStagedPrize();
    } else if (_isStagedBatchStarted &&
               std::ranges::none_of(_prizeViews, [](const Icon& icon) { return icon->IsReachAnimationPlaying(); })) {
        _isStagedBatchStarted = false;
        UpdateUpcomingMilestone();
    }
}

void GameplayMilestonesLevelProgressView::PlayNextStagedPrize() {
    const Icon icon = _stagedPrizes.front();
    // Compares the drawn width, not the value. A prize at 0.5 on an 868 wide bar lies at 434 and
    // counts as reached by the fill from 433.5. The front of the queue is the nearest prize, so
    // those behind it needn't be looked at.
    const bool hasFillArrived = _fillRect->SizeDelta().x + ArrivalTolerance >= FillSize(PlaceOf(icon)).x;
    if (Time::Now() < _nextStagedReachTime || !hasFillArrived) {
        return;
    }
    // Taken out before it plays, since PlayPrizeReached looks at what is left in the queue.
    _stagedPrizes.erase(_stagedPrizes.begin());
    _nextStagedReachTime = Time::Now() + MilestoneReachInterval;
    // The exchange gives false for the first prize of a batch alone, so the bar punches once and
    // later prizes play without it.
    PlayPrizeReached(*icon, /*playBarFeedback=*/!std::exchange(_isStagedBatchStarted, true));
}

Handle<Node> GameplayMilestonesLevelProgressView::LatestMilestoneTransform() const {
    return _prizeViews.empty() ? nullptr : &_prizeViews.back()->Owner();
}

Task<> GameplayMilestonesLevelProgressView::PlayLevelEndReach(Ref<GameplayMilestonesPrize> prize,
                                                              CancellationToken token) {
    const Icon icon = IconOf(prize);
    if (!icon || !_style.PlayReachOnLevelEnd) {
        return {};
    }
    // Plays directly, without the queue or the bar's punch.
    icon->OnReach();
    // The icon is tested first, so the wait ends if it is destroyed meanwhile.
    return Wait::While([icon] { return icon && icon->IsReachAnimationPlaying(); }, std::move(token));
}

void GameplayMilestonesLevelProgressView::PopCrown() const {
    for (const Icon& icon : _prizeViews) {
        if (icon->Prize()->IsCrown) {
            icon->Pop().Forget();
        }
    }
}

void GameplayMilestonesLevelProgressView::BlinkPrizes() const {
    float delay = 0.f;
    for (const Icon& icon : _prizeViews) {
        if (!icon->Prize()->Reached) {
            icon->Blink(delay);
            // Grows for unreached prizes alone, so reached ones leave no gap. If the first of
            // three is reached, the others blink at 0 and 0.08 seconds.
            delay += BlinkInterval;
        }
    }
}

// The icons stay in the list, so lookups by prize still find them.
void GameplayMilestonesLevelProgressView::HidePrizes() const {
    for (const Icon& icon : _prizeViews) {
        icon->Hide(/*instant=*/true);
    }
}

} // namespace Corvel
