/*
 * Assembles the card pieces that the shop items' templates share, each built on the one before: a
 * shining face, the face under a ribbon, a footer plate and a video footer on that plate. The
 * footers hand back two things, the plate through a reference and the content as the result.
 */
#include "characters/shop/items/ShopItemParts.h"

#include "engine/canvas/Image.h"
#include "engine/text/Label.h"
#include "ui/texts/TimerView.h"

namespace Corvel::ShopItemParts {

using namespace Kit;

Widget<Plate> Face(Node& parent, const Tone& tone) {
    return Card(parent, tone).Fill().Shine();
}

Widget<Plate> DealFace(Node& parent, const Tone& tone, const Caption& name, const Tone& ribbonTone) {
    const auto face = Face(parent, tone);
    const auto ribbon = Ribbon(face, name, ribbonTone).Size(400.f, 96.f).At(Anchor::Top, 0.f, -20.f);
    // A heading's type would stand out of so low a ribbon, and a short name would not shrink to fit.
    ribbon.label->SetAutoSize(Theme::SmallText, Theme::BodyText);
    return face;
}

Widget<LinearLayout> Footer(Node& face, const Tone& tone, Handle<Node>& plate) {
    const auto box = Box(face, tone.face, Theme::SmallCorner).Size(360.f, 96.f).At(Anchor::Bottom, 0.f, 24.f);
    // The caller gets the whole box here, to show or hide it, while the returned row inside it is
    // where the content goes.
    plate = box;
    return Row(box, 14.f).On(Anchor::Center);
}

Handle<Image> VideoFooter(Node& face, Handle<Node>& plate) {
    const auto words = Footer(face, Tones::Reward, plate);
    // Returned so that a caller can switch the icon apart from the plate, as the classic chest
    // does.
    const Handle<Image> icon = Icon(words, "video", 72.f);
    Title(words, "Free", Theme::BodyText);
    return icon;
}

Handle<TimerView> Countdown(Node& parent) {
    const auto pill = Pill(parent, "clock", {}, 72.f).On(Anchor::Center);
    // The timer gets the pill's own label, which starts empty.
    return &pill.Add<TimerView>(pill.label);
}

} // namespace Corvel::ShopItemParts
