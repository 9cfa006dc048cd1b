#include "gameplay/hud/notifications/DeathNoticeView.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float Width = 720.f;
constexpr float Height = 180.f;
constexpr float PictureSize = 124.f;
/// Above the splash in the middle of the screen, under the scores.
constexpr float Rise = 300.f;

} // namespace

Ref<DeathNoticeView> DeathNoticeView::Build(Node& parent) {
    Draft root(parent, "DeathNotice");
    // Over the whole match screen, so that the card turns with the rest of it when the reading does.
    auto& view = Place(root).Fill().Add<DeathNoticeView>();
    const auto place = FadeGroup(root, "Place").Fill();
    place->SetBlocksRaycasts(false);
    view._group = place;
    const auto card = Panel(place).Named("Card").Size(Width, Height).On(Anchor::Center, 0.f, Rise);
    view._card = card;
    const auto avatar = Disc(card, Theme::Tray, PictureSize)
                            .Named("Killer")
                            .Clip(PictureSize / 2.f)
                            .On(Anchor::Left, 30.f + PictureSize / 2.f);
    view._avatar = avatar;
    view._picture = Icon(avatar, {}).Fill();
    view._text = Text(card, {}, 50.f).Named("Cause").Fill({.left = 176.f, .right = 30.f}).Align(Anchor::Center);
    view._text->SetWrapping(true);
    place.GetNode().SetActive(false);
    return root.Wake(view);
}

} // namespace Corvel
