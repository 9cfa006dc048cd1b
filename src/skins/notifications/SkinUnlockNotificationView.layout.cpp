/*
 * Builds the node trees of the unlock card and the achievement banner. Each `Build` adds the
 * component first, then gives it handles to the parts that `Set`, `Show` and `Close` work on, and
 * wakes it last.
 */
#include "skins/notifications/SkinUnlockNotificationView.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

Ref<SkinUnlockNotificationView> SkinUnlockNotificationView::Build(Node& parent) {
    Draft root(parent, "SkinUnlock");
    auto& view = Place(root).Size(760.f, 520.f).Add<SkinUnlockNotificationView>();
    const auto tray = Tray(root).Fill();
    Glow(tray, Colors::White, 360.f).On(Anchor::Center, 0.f, 60.f);
    // The icon shares the glow's anchor and offset, so the two should move together.
    view.IconRenderer = Icon(tray, {}, 300.f).On(Anchor::Center, 0.f, 60.f);
    view.Description = Title(tray, {}, Theme::HeadingText).At(Anchor::Top, 0.f, 20.f);
    view.DescriptionUIv2 = Paragraph(tray, {}, Theme::BodyText).Width(680.f).At(Anchor::Bottom, 0.f, 30.f);
    return root.Wake(view);
}

Ref<SkinUnlockPopupAchivementView> SkinUnlockPopupAchivementView::Build(Node& parent) {
    Draft root(parent, "Achievement");
    auto& view = Place(root).Size(880.f, 120.f).Add<SkinUnlockPopupAchivementView>();
    // The classic colours are only kept here; `Show` puts them on when asked.
    view._classicBackgroundColor = Tones::Special.face;
    view._classicTextStyle = {.outlineColor = Tones::Special.shade, .outlineWidth = 0.12f};
    const auto banner = Box(root, Tones::Go.face, Theme::SmallCorner).Fill();
    view._achivementRect = banner;
    // The left inset leaves room for the check, which is 90 wide and set in by 30.
    view._achivementText = Title(banner, {}, Theme::BodyText).Fill({.left = 140.f, .right = 30.f});
    view._checkmarkRect = Icon(banner, "check", 90.f).At(Anchor::Left, 30.f, 0.f);
    banner.GetRect().SetAnchoredPosition({HiddenX, 0.f});
    return root.Wake(view);
}

} // namespace Corvel
