/*
 * Builds one outfit card: a clipped face with the picture, name and price, and around it a glow
 * and corner marks that belong to the root. The view is woken last, once its handles are filled.
 */
#include "skins/outfits/cards/OutfitsCardView.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/effects/GradientEffect.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

Ref<OutfitsCardView> OutfitsCardView::Build(Node& parent) {
    Draft root(parent, "OutfitCard");
    auto& view = Place(root).Size(Width, Height).Add<OutfitsCardView>();
    // The glow reaches 10 units past the card, and its corner radius is 10 larger to keep the
    // curves parallel. It hangs on the root because the face clips its children.
    view._selectionGlow = Frame(root, Tones::Reward.face, Theme::Corner + 10.f, 12.f).Fill(-10.f).Hidden();

    const auto face = Box(root, Colors::White, Theme::Corner).Fill().Clip(Theme::Corner);
    view._button = AsButton(face);
    view._backgroundGradient = &face->Owner().Add<GradientEffect>(Tones::Neutral.face, Tones::Neutral.shade);
    view._lowerGradient = Box(face, Tones::Neutral.shade, 0.f).Dock(Anchor::Bottom, 120.f);
    view._iconImage = Icon(face, {}, 250.f).On(Anchor::Center, 0.f, 30.f);

    // Owned: its name. For sale: a taller plate with the price.
    view._nameText = Title(face, {}, Theme::SmallText).Width(Width - 30.f).At(Anchor::Bottom, 0.f, 30.f);
    view._tallBg = Box(face, Theme::Ink.WithAlpha(0.35f), 0.f).Dock(Anchor::Bottom, 110.f);
    const auto prize = Row(face, 10.f).At(Anchor::Bottom, 0.f, 22.f);
    view._prizePanel = prize;
    view._priceLabelGroup = prize;
    view._currencyIcon = Icon(prize, "coin", 64.f);
    view._prizeText = Title(prize, {}, Theme::BodyText);

    // The tag and the badge stick out past the corners by 12 and 14 units, so they too sit on the
    // root; the face would cut them off.
    const auto promo = Tag(root, {}, Tones::Danger).At(Anchor::TopLeft, -12.f, -12.f);
    view._promoContainer = promo;
    view._promoText = promo.label;
    view._badge = Badge(root).At(Anchor::TopRight, -14.f, -14.f);
    view._checkmark = Disc(root, Tones::Go.face, 76.f).At(Anchor::TopRight, 14.f, 14.f).Hidden();
    // A child of the disc, so SetActive on the disc governs both.
    Icon(*view._checkmark, "check", 48.f).On(Anchor::Center);
    return root.Wake(view);
}

} // namespace Corvel
