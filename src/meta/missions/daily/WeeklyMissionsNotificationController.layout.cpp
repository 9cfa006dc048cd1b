/*
 * Builds the banner's node tree once and hands the controller the handles it drives afterwards. A
 * full-size layer with its own canvas group holds the card, and the card's row holds a disc with
 * the icon and a title that grows.
 */
#include "meta/missions/daily/WeeklyMissionsNotificationController.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr int OrderInLayer = 90;
constexpr float BannerWidth = 760.f;
constexpr float BannerHeight = 150.f;
constexpr float TopInset = 250.f;

} // namespace

Ref<WeeklyMissionsNotificationController> WeeklyMissionsNotificationController::Build(Node& parent) {
    Draft root(parent, "MissionsNotification");
    const auto layer = Place(root).Fill().Lift(OrderInLayer);
    auto& controller = root->Add<WeeklyMissionsNotificationController>();
    controller._layerGroup = layer.Add<CanvasGroup>();

    // It waits inactive until a mission completes.
    auto banner = Card(layer, Tones::Go).Named("Banner").Size(BannerWidth, BannerHeight).At(Anchor::Top, 0.f, TopInset);
    controller._fade = banner.Add<CanvasGroup>();
    const auto row = Row(banner, 28.f).Fill().Pad(Insets::Sides(28.f, 16.f)).Align(Anchor::Center);
    const auto badge = Disc(row, Colors::White, 112.f);
    controller._icon = Icon(badge, {}, 84.f).On(Anchor::Center);
    Title(row, "WeeklyMissions/mission_completed", 56.f).Grow();
    // The controller sits on the root, so hiding this inner node leaves the controller itself
    // active.
    controller._object = banner;
    banner.Hidden();
    // Waking comes last, once all the handles above are set.
    return root.Wake(controller);
}

} // namespace Corvel
