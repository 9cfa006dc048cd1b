/*
 * Builds the outfit deal: the pattern, glow and portrait on the left, names and prices in a column
 * on the right, and the discount, timer and badge at the corners. Texts and pictures start empty
 * or as placeholders until SetData fills them. Build also records the timer's origin, which the
 * badge toggle relies on.
 */
#include "skins/outfits/popup/OutfitsDealItemview.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/effects/GradientEffect.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"
#include "ui/texts/TimerView.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float ItemHeight = 430.f;
constexpr float Width = Theme::ScreenWidth - 2.f * Theme::Margin;

} // namespace

Ref<OutfitsDealItemview> OutfitsDealItemview::Build(Node& parent, Handle<RectTransform> container) {
    Draft root(parent, "OutfitDeal");
    auto& view = Place(root).Size(Width, ItemHeight).Add<OutfitsDealItemview>();
    // Kept for resizing only; the item itself is built under the parent.
    view._container = std::move(container);
    const auto item = Box(root, Colors::White, Theme::Corner).Fill().Clip(Theme::Corner).Shine();
    // This is the root node, so hiding the item also deactivates the node that carries the view.
    view._item = *root;
    view._button = AsButton(item);
    // Starting colours; SetData replaces both with the outfit's own.
    view._backgroundGradient = &item.Add<GradientEffect>(Tones::Pink.face, Tones::Special.face);
    view._backgroundPattern = Icon(item, {}, 700.f).Tint(Colors::White.WithAlpha(0.35f)).On(Anchor::Left, 220.f, 0.f);
    Glow(item, Colors::White.WithAlpha(0.7f), 420.f).On(Anchor::Left, 230.f, 0.f);
    view._outfitImage = Icon(item, {}, 360.f).On(Anchor::Left, 230.f, -10.f);

    // Room for the strokes that Nastaliq draws far below the outfit's name and above the skin's; the price follows
    // the skin's name closer, and the whole stands a little lower, clear of the corner's badge.
    const auto words = Column(item, 50.f).Width(520.f).At(Anchor::Right, 36.f, -10.f);
    view._outfitNameText = Title(words, {}, Theme::HeadingText).Align(Anchor::Left);
    view._skinNameText = Title(words, {}, Theme::BodyText).Align(Anchor::Left);
    const auto original = Group(words, "Original").Height(56.f);
    view._originalPrice = original;
    view._originalPriceText = Title(original, {}, Theme::BodyText).Tint(Colors::White.WithAlpha(0.8f)).At(Anchor::Left);
    // The stroke through the old price is a child of its group, so a free offer hides the two
    // together.
    Box(original, Tones::Danger.face, 3.f).Size(130.f, 6.f).At(Anchor::Left, -4.f, 0.f).Tilt(-8.f);
    const auto price = Box(words, Tones::Go.face, Theme::SmallCorner).Height(110.f);
    const auto priceWords = Row(price, 14.f).On(Anchor::Center);
    view._priceIcon = Icon(priceWords, "coin", 76.f);
    view._priceText = Title(priceWords, {}, Theme::HeadingText * 0.8f);

    const auto discount = Tag(item, {}, Tones::Danger).At(Anchor::TopLeft, 24.f, 24.f);
    view._discountText = discount.label;
    const auto timer = Pill(item, "clock", {}, 72.f).At(Anchor::BottomLeft, 40.f + BasicTimerPosition, 18.f);
    view._timerRect = &timer.GetRect();
    // The pill was placed with the badge offset of 18 included; taking it off again leaves the
    // base to which ToggleBadgeVisibility adds 18 or 48. Without this the offset would count
    // twice.
    view._timerOrigin = timer.GetRect().AnchoredPosition().x - BasicTimerPosition;
    view._timerView = &timer.Add<TimerView>(timer.label);
    view._badge = Badge(item).At(Anchor::TopRight, 14.f, 14.f);
    // Waking comes last because OnWake subscribes to the button, which must be set by then.
    return root.Wake(view);
}

} // namespace Corvel
