/*
 * Shows the local player's rank as a badge, with a crown on it for first place. Rankings reach the
 * badge only when the rank differs from `_currentRank`, and each such change replays the effects.
 * The view slides in from the side when activated, and for the first second rank changes are shown
 * without a punch.
 */
#include "gameplay/hud/light/SimplifiedLeaderboardView.h"

#include "engine/canvas/Anchor.h"
#include "engine/canvas/RectTransform.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Template.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "gameplay/hud/HudEffects.h"
#include "gameplay/hud/HudMotion.h"
#include "gameplay/hud/leaderboard/RankBadge.h"
#include "ui/effects/UIShinePlayback.h"
#include "ui/kit/Kit.h"

namespace Corvel {

namespace {

constexpr float EntrySlideDistance = 300.f;
constexpr float EntryDuration = 0.4f;
constexpr float IntroShuffleBlockDuration = 1.f;
constexpr float PunchScale = 1.25f;
constexpr float PunchSeconds = 0.15f;

} // namespace

Ref<SimplifiedLeaderboardView> SimplifiedLeaderboardView::Build(Node& parent) {
    Draft root(parent, "SimplifiedLeaderboard");
    auto& view = Kit::Place(root).Fill().Add<SimplifiedLeaderboardView>();
    view._badge = RankBadge::Build(root, 140.f);
    const auto badge = Kit::Place(view._badge->Owner()).At(Anchor::TopRight, Kit::Theme::Margin, 30.f);
    view._firstCrown = Kit::Icon(badge, "crown", 84.f).On(Anchor::Top, 0.f, 22.f);
    HudEffects::AddShine(*view._firstCrown);
    return root.Wake(view);
}

void SimplifiedLeaderboardView::Activate() {
    // The block must be set before the reset below, or the reset itself would punch the badge.
    // Resetting to -1 makes the first real rank count as a change, even if it equals the one from
    // the last activation.
    _introBlockUntil = Time::UnscaledNow() + IntroShuffleBlockDuration;
    OnGradeChanged(-1);
    LiveLeaderboard::Activate();
    Tween::KillAll(Owner());
    Tween::AnchoredMoveX(RectTransform::Of(Owner()), 0.f, EntryDuration).From(EntrySlideDistance).Ease(Ease::OutCubic);
}

void SimplifiedLeaderboardView::ShowRanking(const Players& ordered) {
    if (const int rank = LocalRankIn(ordered); rank != _currentRank) {
        OnGradeChanged(rank);
    }
}

void SimplifiedLeaderboardView::OnGradeChanged(int rank) {
    _currentRank = rank;
    Node& badge = _badge->Owner();
    // Settled first, so that a punch still running does not mix with the next one.
    HudMotion::Settle(badge);
    _badge->Show(rank);
    _firstCrown->SetActive(rank == 1);
    if (rank == 1) {
        _badge->Shine();
        UIShinePlayback::Play(_firstCrown, /*reset=*/true);
    }
    // Grows to 1.25 and returns to 1 in 0.15 seconds each, 0.3 in total.
    if (Time::UnscaledNow() >= _introBlockUntil) {
        Tween::Sequence()
            .Append(Tween::Scale(badge, PunchScale, PunchSeconds).Ease(Ease::OutSine))
            .Append(Tween::Scale(badge, 1.f, PunchSeconds).Ease(Ease::OutBack))
            .Target(badge);
    }
}

} // namespace Corvel
