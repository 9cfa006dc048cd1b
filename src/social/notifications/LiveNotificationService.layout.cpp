#include "social/notifications/LiveNotificationService.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Template.h"
#include "meta/missions/daily/AchievementNotificationLayout.h"
#include "online/lobby/PlayerAvatar.h"
#include "online/lobby/SwipeUpToDismiss.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"
#include "ui/kit/parts/KeyShortcut.h"
#include "ui/kit/parts/KeyboardFocus.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr int BannerOrder = 450;
constexpr float BannerWidth = 1008.f;
constexpr float BannerHeight = 210.f;
constexpr float AvatarSize = 150.f;
constexpr float ChoiceSize = 118.f;

} // namespace

Ref<LiveNotificationService> LiveNotificationService::Build(Node& parent) {
    // The layer stays; the banner slides in from above the top edge.
    const auto layer = Group(parent, "LiveNotifications").Fill().Lift(BannerOrder);
    Draft root(layer, "Banner");
    const auto banner = Place(root).Size(BannerWidth, BannerHeight).At(Anchor::Top, 0.f, Theme::Margin);
    auto& service = banner.Add<LiveNotificationService>();
    service._rectTransform = RectTransform::Of(*root);
    service._canvasGroup = root->Add<CanvasGroup>();
    service._layerGroup = layer.Add<CanvasGroup>();
    service._swipeUpToDismiss = root->Add<SwipeUpToDismiss>();

    const auto card = Card(root).Fill().Named("Body");
    service._liveNotificationObject = card;
    service._backgroundButton = AsButton(card);
    service._backgroundPassedOver = card.GetNode().Add<RingPassesOver>();
    // The bottom inset leaves room for the countdown bar.
    const auto row =
        Row(card, 22.f).Fill({.left = 26.f, .bottom = 50.f, .right = 26.f, .top = 20.f}).Align(Anchor::Left);

    const auto avatarGroup = Group(row, "AvatarGroup").Size(AvatarSize);
    service._avatarGroup = avatarGroup;
    service._avatar = Place(PlayerAvatar::Build(avatarGroup, AvatarSize)->Owner()).On(Anchor::Center);
    const auto badge = Disc(avatarGroup, Colors::White, 48.f).Named("OnlineBadge").On(Anchor::BottomRight, -18.f, 18.f);
    Disc(badge, Color::Hex(0x2AF71B), 32.f).On(Anchor::Center);
    service._onlineStatusBadge = badge;

    // Its news evens out its lines, so that no word is left alone under a long one ("گئی", "sumali").
    service._mainLabel = Paragraph(row, {}, 44.f).Grow().Tall();
    service._mainLabel->SetBalancedLines(true);
    service._checkmark = Symbol(row, "check", 72.f).Tint(Tones::Go.face);

    // A banner that asks is answered by the keys as a dialog is: it stands in front, so its keys go first.
    const auto cancel = SymbolButton(row, "Cancel", "close", Tones::Danger, ChoiceSize);
    PressOnEscape(cancel);
    service._cancelButton = cancel;
    service._cancelShortcut = cancel->Owner().Get<KeyShortcut>();
    const auto confirm = SymbolButton(row, "Confirm", "check", Tones::Go, ChoiceSize);
    PressOnEnter(confirm);
    service._confirmButton = confirm;

    const auto progress = Box(card, Theme::Groove, 8.f).Named("Progress").Dock(Anchor::Bottom, 12.f, 40.f, 12.f);
    service._progressBar = progress;
    const auto mask = Group(progress, "Mask").Fill().Clip();
    service._progressBarMaskRect = RectTransform::Of(mask->Owner());
    Box(mask, Tones::Neutral.face, 8.f).Fill();
    service._achievementLayout = AchievementNotificationLayout::Build(*root);
    return root.Wake(service);
}

} // namespace Corvel
