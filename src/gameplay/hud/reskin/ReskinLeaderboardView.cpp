/*
 * Adapts the sliding leaderboard to the re-skinned screen by supplying its own row type and its
 * own height on screen. Activation places the board and then hands over to the base class, and a
 * despawning player leaves the board before the base class handles the event.
 */
#include "gameplay/hud/reskin/ReskinLeaderboardView.h"

#include "engine/canvas/RectTransform.h"
#include "features/FeatureManager.h"
#include "gameplay/hud/config/GameplayReskinConfig.h"
#include "gameplay/hud/leaderboard/LeaderboardRow.h"
#include "gameplay/hud/reskin/ReskinLeaderboardRowView.h"
#include "gameplay/match/player/Player.h"
#include "ui/kit/Kit.h"

namespace Corvel {

namespace {

/// Below the ring, which takes the corner.
constexpr float YOffsetRadial = -100.f;

} // namespace

Ref<ReskinLeaderboardView> ReskinLeaderboardView::Build(Node& parent) {
    return Kit::Group(parent, "ReskinLeaderboard").Add<ReskinLeaderboardView>();
}

void ReskinLeaderboardView::Activate() {
    const bool isRadial = FeatureManager::Configuration().GameplayReskin.Config().RadialFillbar;
    // The configuration is read on each activation, and both cases set a position, so an offset of
    // -100 from an earlier activation does not linger.
    RectTransform::Of(Owner()).SetAnchoredPosition({0.f, isRadial ? YOffsetRadial : 0.f});
    SlidingLeaderboard::Activate();
}

Handle<LeaderboardRow> ReskinLeaderboardView::BuildRow() {
    return ReskinLeaderboardRowView::Build(Owner());
}

void ReskinLeaderboardView::OnPlayerDespawn(const Handle<Player>& player) {
    ExitLeaderboard(player->ID());
    SlidingLeaderboard::OnPlayerDespawn(player);
}

} // namespace Corvel
