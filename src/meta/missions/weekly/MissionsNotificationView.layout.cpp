/*
 * Builds the banner, an icon badge beside a title, and leaves it hidden with its handles stored
 * for Play to animate.
 */
#include "meta/missions/weekly/MissionsNotificationView.h"

#include "engine/canvas/CanvasGroup.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float BannerWidth = 640.f;
constexpr float BannerHeight = 130.f;
constexpr float IconDisc = 100.f;

} // namespace

Ref<MissionsNotificationView> MissionsNotificationView::Build(Node& parent) {
    // The place itself has no size; the banner is centred on it and reaches 320 to either side.
    auto place = Group(parent, "MissionsNotification").Size(0.f);
    auto& view = place.Add<MissionsNotificationView>();
    view._parent = place;

    // It waits hidden until a mission completes.
    auto banner = Card(place, Tones::Go).Named("Banner").Size(BannerWidth, BannerHeight).On(Anchor::Center);
    view._fade = banner.Add<CanvasGroup>();
    const auto row = Row(banner, 24.f).Fill().Pad(Insets::Sides(24.f, 14.f)).Align(Anchor::Center);
    const auto badge = Disc(row, Colors::White, IconDisc);
    view._icon = Icon(badge, {}, 76.f).On(Anchor::Center);
    Title(row, "WeeklyMissions/mission_completed", 50.f).Grow();
    view._banner = banner;
    // Play switches the banner back on by itself; the outer place is kept in the inherited
    // `_parent`, and this class's own methods don't touch it.
    banner.Hidden();
    place.Hidden();
    return view;
}

} // namespace Corvel
