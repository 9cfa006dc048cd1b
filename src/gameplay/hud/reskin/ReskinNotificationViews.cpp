/*
 * Builds the chest and mission notifications and decides how long each stays. OnShow starts the
 * content's motion, and Complete later clears the flag the controller waits on: the chest view
 * when its banner finishes, the mission view after a fixed time.
 */
#include "gameplay/hud/reskin/ReskinNotificationViews.h"

#include "engine/canvas/Anchor.h"
#include "engine/canvas/Image.h"
#include "gameplay/hud/HudMotion.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float MissionSeconds = 2.f;

} // namespace

Ref<ChestNotificationView> ChestNotificationView::Build(Node& parent) {
    auto& view = FadeGroup(parent, "Chest").Hidden().Add<ChestNotificationView>();
    view._banner.Build(view.Owner());
    return view;
}

void ChestNotificationView::OnShow(const MatchNotificationData& data) {
    // The flag is raised before the banner starts; the other way round, a banner that finished at
    // once would be marked as showing again and hold up the queue.
    ReskinNotificationView::OnShow(data);
    _banner.Play(data.TextData).OnComplete(this, [this] { Complete(); });
}

Ref<MissionNotificationView> MissionNotificationView::Build(Node& parent) {
    auto& view = FadeGroup(parent, "Mission").Hidden().Add<MissionNotificationView>();
    // The card takes the chest banner's size, from which the controller also works out its resting
    // place, so both kinds line up.
    const auto card = Card(view.Owner(), Tones::Mint).Size(ChestBanner::Size.x, ChestBanner::Size.y).On(Anchor::Center);
    card->SetRaycastTarget(false);
    view._icon = Icon(card, "", 104.f).On(Anchor::Left, 84.f, 4.f);
    view._checkmark = Symbol(card, "check", 60.f).On(Anchor::Left, 128.f, -30.f).Tint(Tones::Go.face);
    Title(card, "Hud/MissionComplete", 52.f).Fill({170.f, 20.f, 24.f, 10.f});
    return view;
}

void MissionNotificationView::OnShow(const MatchNotificationData& data) {
    ReskinNotificationView::OnShow(data);
    _icon->SetSprite(data.MissionIcon);
    HudMotion::Swell(_icon->Owner(), 1.f, 1.25f, 0.4f).Delay(0.2f);
    // The check mark pops in at 0.5 s, while the icon's swell from 0.2 s is still running;
    // MissionSeconds has to leave room for both.
    HudMotion::PopIn(*_checkmark).Delay(0.5f);
    DelayCall(MissionSeconds, [this] { Complete(); });
}

} // namespace Corvel
