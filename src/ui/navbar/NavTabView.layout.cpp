/*
 * Lays out one tab of the navigation bar: a pressable root, a picture with an unlocked and a
 * locked look, a title and two badges. Both looks hang under one picture node, which the tab keeps
 * as its image, so that they move together. The badges start hidden and are handed to their views,
 * which the tab keeps.
 */
#include "ui/navbar/NavTabView.h"

#include "ui/kit/Kit.h"
#include "ui/kit/parts/KeyboardFocus.h"
#include "ui/navbar/NavBarBadges.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float IconSize = 116.f;
/// Above the bar's lower edge: the point from which the icon's heights count.
constexpr float OriginHeight = 74.f;
constexpr float BadgeSize = 60.f;

NavBarNotificationView& BuildNotification(Node& tabIcon) {
    const auto badge = Group(tabIcon, "Notification").Size(BadgeSize).On(Anchor::TopRight).Hidden();
    const auto icon = Icon(badge, {}, BadgeSize);
    auto count = Badge(badge, {});
    count.On(Anchor::Center).HugWidth();
    return badge.Add<NavBarNotificationView>(*icon, count, *count.label);
}

NavBarSecondaryNotificationView& BuildSecondaryNotification(Node& tabIcon) {
    const auto badge = Group(tabIcon, "Secondary").Size(BadgeSize).On(Anchor::TopLeft).Hidden();
    const auto upgrade = Icon(badge, "badges/upgrade", BadgeSize);
    const auto isNew = Tag(badge, "NavBar/New").On(Anchor::Center, 24.f, 24.f).HugWidth().Tilt(8.f);
    return badge.Add<NavBarSecondaryNotificationView>(upgrade, isNew);
}

} // namespace

Ref<NavTabView> NavTabView::Build(Node& parent, std::string name, std::string_view art) {
    const auto root = Group(parent, std::move(name));
    auto& tab = root.Add<NavTabView>();
    tab._toggle = root.Add<Toggle>();
    MakePressable(*tab._toggle);

    // With no size of its own the origin is a bare point, so a picture height of 20 would put the
    // icon's middle 94 above the lower edge.
    const auto origin = Group(root, "Origin").Size(0.f).On(Anchor::Bottom, 0.f, OriginHeight);
    const auto picture = Group(origin, "Picture").Size(IconSize).On(Anchor::Center, 0.f, IdleHeight);
    tab._image = picture;
    // The badges sit on the icon's corners, so that a locked tab, which shows its lock instead, wears none.
    const auto icon = Icon(picture, art, IconSize).Hidden();
    tab._unlockedState = icon;

    const auto locked = FadeGroup(picture, "Locked");
    // The silhouette has a fade group of its own, so that its grey and its 0.4 alpha leave the
    // lock, its sibling, in full colour.
    const auto silhouette = FadeGroup(locked, "Silhouette");
    silhouette->SetGreyness(1.f);
    silhouette->SetAlpha(0.4f);
    Icon(silhouette, art, IconSize);
    const auto lock = Icon(locked, "lock", 68.f).On(Anchor::BottomRight, -14.f, 22.f);
    tab._lockedState = locked;
    tab._lock = lock;

    tab._title = Title(root, {}, 48.f).Dock(Anchor::Bottom, 64.f, 12.f, 10.f);
    tab._notificationView = BuildNotification(icon);
    tab._secondaryNotificationView = BuildSecondaryNotification(icon);

    // Dereferenced unchecked: the node must carry a UIButtonView by this point.
    UIButtonView& button = *root.GetNode().Get<UIButtonView>();
    button.SetLockIcon(lock);
    button.SetHapticGroup(HapticGroups::UiNavigateClick);
    root.Add<OpensPage>();
    return tab;
}

} // namespace Corvel
