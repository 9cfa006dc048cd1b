/*
 * Adds throttling and fly-in and fly-out motion to the sliding board. Outside the intro, a ranking
 * must get past the intro block and then the cooldown before the base class reorders anything; the
 * base then calls back here for each row that enters or leaves.
 */
#include "gameplay/hud/light/LightLeaderboardView.h"

#include "engine/canvas/RectTransform.h"
#include "engine/math/Vector.h"
#include "engine/runtime/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "gameplay/hud/config/HudConditions.h"
#include "gameplay/hud/leaderboard/GameplayLeaderboardRowView.h"
#include "gameplay/hud/leaderboard/LeaderboardRow.h"
#include "ui/kit/Kit.h"

namespace Corvel {

namespace {

constexpr float UpdateCooldown = 3.f;
constexpr float OutOfViewX = 340.f;
constexpr float SlideSeconds = 0.3f;
constexpr float FadeSeconds = 0.2f;
constexpr float ExitFadeDelay = 0.1f;
constexpr float IntroStagger = 0.08f;
constexpr float IntroShuffleBlockDuration = 1.f;
constexpr Vector2 WideBarOffset{0.f, -20.f};

} // namespace

Ref<LightLeaderboardView> LightLeaderboardView::Build(Node& parent) {
    return Kit::Group(parent, "LightLeaderboard").Add<LightLeaderboardView>();
}

Handle<LeaderboardRow> LightLeaderboardView::BuildRow() {
    return GameplayLeaderboardRowView::Build(Owner(), LeaderboardRowStyle::Light);
}

void LightLeaderboardView::Activate() {
    RectTransform::Of(Owner()).SetAnchoredPosition(HudFeatures::UsesWideLightBar() ? WideBarOffset : Vector2(0.f));
    // Set just for the base call: rows that enter during it are staggered, and rankings skip the
    // throttle. The block starts afterwards and holds the order still for 1 second.
    _isIntro = true;
    SlidingLeaderboard::Activate();
    _isIntro = false;
    _introBlockUntil = Time::UnscaledNow() + IntroShuffleBlockDuration;
}

// A change of the local rank passes at once if the old or the new rank is on the board. A move
// between two ranks off the board waits for the cooldown like everything else.
bool LightLeaderboardView::IsThrottled(int localRank) const {
    const auto isListed = [](int rank) { return rank >= 1 && rank <= LeaderboardRows; };
    const bool concernsPlayer = localRank != _lastPlayerRank && (isListed(localRank) || isListed(_lastPlayerRank));
    return !concernsPlayer && Time::UnscaledNow() - _lastUpdate < UpdateCooldown;
}

void LightLeaderboardView::ShowRanking(const Players& ordered) {
    const int localRank = LocalRankIn(ordered);
    if (!_isIntro) {
        if (Time::UnscaledNow() < _introBlockUntil) {
            return;
        }
        // The player's own row gets fresh data even when the reordering below is held back.
        if (const auto own = localRank > 0 ? RowOf(*ordered[localRank - 1]) : nullptr) {
            own->Fill(ordered[localRank - 1]);
        }
        // An empty ranking is not throttled, so that the rows can leave at once.
        if (!ordered.empty() && IsThrottled(localRank)) {
            return;
        }
        _lastUpdate = Time::UnscaledNow();
        _lastPlayerRank = localRank;
    }
    SlidingLeaderboard::ShowRanking(ordered);
}

void LightLeaderboardView::OnRowEntered(LeaderboardRow& row, int rank) {
    const Tween entry = Tween::Sequence().Target(row.Owner());
    const float delay = _isIntro ? IntroStagger * static_cast<float>(std::min(rank - 1, LeaderboardRows)) : 0.f;
    // Moves only x, as the base class has already set the height of the row. In the intro, rank 2
    // starts 0.08 seconds after rank 1.
    entry.Insert(
        delay,
        Tween::AnchoredMoveX(RectTransform::Of(row.Owner()), 0.f, SlideSeconds).From(OutOfViewX).Ease(Ease::OutCubic));
    if (!_isIntro) {
        entry.Insert(0.f, Tween::Fade(row.Group(), 1.f, FadeSeconds).From(0.f));
    }
}

void LightLeaderboardView::OnRowExited(LeaderboardRow& row) {
    // The fade ends together with the slide, at 0.1 + 0.2 = 0.3 seconds, and only then does the
    // row go back to the pool.
    Tween::Sequence()
        .Append(Tween::AnchoredMoveX(RectTransform::Of(row.Owner()), OutOfViewX, SlideSeconds).Ease(Ease::InCubic))
        .Insert(ExitFadeDelay, Tween::Fade(row.Group(), 0.f, FadeSeconds))
        .Target(row.Owner())
        .OnComplete(this, [this, &row] { ReleaseToPool(row); });
}

} // namespace Corvel
