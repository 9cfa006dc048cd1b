/*
 * Keeps one icon for each shown player who waits to respawn, matched on every update against the
 * latest verified frame. The tracker gives a new waiting player an icon from its pool, or builds
 * one, then drives the icon's ring from the ticks that are left. Players who no longer wait have
 * their icons hidden and returned to the pool. The icon itself handles its colours, avatar and the
 * tweens for showing and hiding.
 */
#include "online/views/screen/DeadPlayerTrackerView.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"
#include "online/lobby/PlayerAvatar.h"
#include "online/simulation/Frame.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/views/common/TeamColors.h"
#include "online/views/kit/LockstepMatchRunner.h"
#include "ui/kit/Kit.h"
#include "ui/playerhud/NameTagClearance.h"

#include <fmt/format.h>

#include <set>

namespace Corvel::Online {

using namespace Simulation;
using namespace Kit;

namespace {

constexpr float IconSize = 84.f;
constexpr float AppearSeconds = 0.25f;
constexpr float DisappearSeconds = 0.15f;
constexpr float HiddenScale = 0.6f;

} // namespace

Ref<DeadPlayerIcon> DeadPlayerIcon::Build(Node& parent) {
    const auto root = FadeGroup(parent, "DeadPlayer").Size(IconSize);
    auto& icon = root.Add<DeadPlayerIcon>();
    icon._backgroundTeamColor = Disc(root, Colors::White, IconSize);
    // The sizes 84, 72 and 68 leave a bright rim 6 wide and a deep rim 2 wide around the avatar.
    icon._avatarTeamColor = Disc(root, Colors::White, IconSize - 12.f);
    icon._avatar = PlayerAvatar::Build(root, IconSize - 16.f);
    // Added after the avatar so that it darkens it; SetCountdown decides how much of the disc is
    // filled.
    icon._radialOverlay = Disc(root, Theme::Ink.WithAlpha(0.55f), IconSize - 12.f);
    icon._radialOverlay->SetFillMethod(FillMethod::Clockwise);
    // Under the teams' bars, where the tags of the players near the top edge pass.
    root.Add<NameTagClearance>();
    root.GetNode().SetActive(false);
    return root.GetNode().Get<DeadPlayerIcon>();
}

void DeadPlayerIcon::SetTeam(Color bright, Color deep) {
    _backgroundTeamColor->SetColor(bright);
    _avatarTeamColor->SetColor(deep);
}

void DeadPlayerIcon::SetSkin(const std::string& skinId, const std::string& outfitId, int skinVariant) {
    const std::string key = fmt::format("{}|{}|{}", skinId, outfitId, skinVariant);
    // The avatar is set up again only when the skin, outfit or variant differs from the last call.
    if (key != std::exchange(_skinKey, key)) {
        _avatar->Initialize(skinId, outfitId, skinVariant);
    }
}

void DeadPlayerIcon::SetCountdown(float fill) {
    _radialOverlay->SetFillAmount(std::clamp(fill, 0.f, 1.f));
}

void DeadPlayerIcon::Show() {
    // A pooled icon can be taken again while it still fades out. Without this, the callback at the
    // end of Hide would switch off an icon that is in use.
    _visibilityTween.Kill();
    Owner().SetActive(true);
    const Handle<CanvasGroup> group = Owner().Get<CanvasGroup>();
    group->SetAlpha(0.f);
    Owner().SetLocalScale(HiddenScale);
    _visibilityTween = Tween::Sequence()
                           .Append(Tween::Fade(*group, 1.f, AppearSeconds))
                           .Join(Tween::Scale(Owner(), 1.f, AppearSeconds).Ease(Ease::OutBack))
                           .Target(Owner());
}

void DeadPlayerIcon::Hide() {
    _visibilityTween.Kill();
    // Cleared even if the icon is already inactive, so the next player to get it always has the
    // avatar set up.
    _skinKey.clear();
    if (!Owner().ActiveSelf()) {
        return;
    }
    const Handle<CanvasGroup> group = Owner().Get<CanvasGroup>();
    _visibilityTween = Tween::Sequence()
                           .Append(Tween::Fade(*group, 0.f, DisappearSeconds))
                           .Join(Tween::Scale(Owner(), HiddenScale, DisappearSeconds).Ease(Ease::InSine))
                           .AppendCallback(this, [this] { Owner().SetActive(false); })
                           .Target(Owner());
}

void DeadPlayerTrackerView::OnUpdate() {
    const Simulation::Frame* frame = _runner.TryGet() ? _runner->VerifiedFrame() : nullptr;
    if (!frame) {
        return;
    }
    const auto* timer = frame->TryGetSingleton<MatchTimer>();
    if (!timer) {
        // The keys are copied first, because Recycle erases from the map that they come from.
        for (const auto& key :
             std::vector(std::views::keys(_activeIcons).begin(), std::views::keys(_activeIcons).end())) {
            Recycle(key);
        }
        return;
    }
    std::set<std::uint64_t> visited;
    std::array<int, 2> perTeam{};
    for (const Entity player : frame->Filter<PlayerTeam, RespawnState>()) {
        const int team = frame->Get<PlayerTeam>(player).TeamId;
        // Players past the sixth of a team, in the filter's order, are skipped before they are
        // marked as visited. If one of them had an icon, it is recycled below.
        if (team < 0 || team > 1 || perTeam[static_cast<std::size_t>(team)] >= MaxIconsPerTeam) {
            continue;
        }
        ++perTeam[static_cast<std::size_t>(team)];
        const std::uint64_t key = player.Packed();
        visited.insert(key);
        const int remaining = std::max(0, frame->Get<RespawnState>(player).FinishTick - timer->ElapsedTicks);
        // The wait's full length is taken from the first sight of the player. With a finish at
        // tick 300 first seen at 180, the total is 120, and at tick 240 the ring stands at 60 /
        // 120 = 0.5. The minimum of 1 keeps the division below from dividing by zero.
        int& total = _totalTicks[key];
        if (total < 1) {
            total = std::max(1, remaining);
        }
        Handle<DeadPlayerIcon>& icon = _activeIcons[key];
        // Team, skin and place are set only when the player gets an icon; later updates change
        // just the ring.
        if (!icon) {
            Node& stack = team == 0 ? *_team0Stack : *_team1Stack;
            if (!_freeIcons.empty()) {
                icon = _freeIcons.back();
                _freeIcons.pop_back();
                // The icon may come from the other team's stack, so it is moved and takes its pose
                // from the new parent.
                icon->Owner().SetParent(stack, /*keepWorldPose=*/false);
            } else {
                icon = DeadPlayerIcon::Build(stack);
            }
            icon->Owner().SetAsLastSibling();
            icon->Show();
            if (const auto* skin = frame->TryGet<Simulation::Skin>(player)) {
                icon->SetSkin(
                    std::string(skin->SkinId.View()), std::string(skin->OutfitId.View()),
                    EntityHelpers::IsLocalPlayer(*frame, player) ? 0 : EntityHelpers::SkinVariantOf(*frame, player));
            }
            Color bright;
            Color deep;
            TeamColors::TryGetBright(team, bright);
            TeamColors::TryGetDeep(team, deep);
            icon->SetTeam(bright, deep);
        }
        icon->SetCountdown(static_cast<float>(remaining) / static_cast<float>(total));
    }
    // Collected first and recycled afterwards, since erasing inside the loop would invalidate its
    // iterator.
    std::vector<std::uint64_t> expired;
    for (const auto& [key, icon] : _activeIcons) {
        if (!visited.contains(key)) {
            expired.push_back(key);
        }
    }
    for (const std::uint64_t key : expired) {
        Recycle(key);
    }
}

void DeadPlayerTrackerView::Recycle(std::uint64_t key) {
    const auto found = _activeIcons.find(key);
    if (found == _activeIcons.end()) {
        return;
    }
    if (found->second) {
        found->second->Hide();
        // Pooled at once, while the fade may still run; Show copes with that.
        _freeIcons.push_back(found->second);
    }
    _activeIcons.erase(found);
    // Dropped with the icon, so that the player's next wait measures its own length.
    _totalTicks.erase(key);
}

} // namespace Corvel::Online
