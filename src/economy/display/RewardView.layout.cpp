/*
 * Builds the node tree of the card and hands its parts to the view's handles, which RewardView's
 * other methods use without checking. The icon, the loaded image and the chest view lie over one
 * another with the same margins, and SetReward later decides which one shows. Wake comes last,
 * when every part is in place.
 */
#include "economy/display/RewardView.h"

#include "chests/ChestUIView.h"
#include "engine/canvas/effects/GradientEffect.h"
#include "engine/canvas/effects/ShineEffect.h"
#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"
#include "ui/sprites/AsyncImage.h"

namespace Corvel {

using namespace Kit;

namespace {

// Does not play when the card is enabled; RewardView::Shine sets it off.
constexpr ShineSettings OneSweep{.interval = -1.f, .playsOnEnable = false};
constexpr Tone PaleCard{Theme::Tray, Theme::Groove};

} // namespace

Ref<RewardView> RewardView::Build(Node& parent) {
    return BuildStyled(parent, {});
}

Ref<RewardView> RewardView::BuildStyled(Node& parent, RewardViewStyle style) {
    Draft root(parent, "Reward");
    auto& view = Place(root).Size(Width, Height).Add<RewardView>();
    view._style = style;

    const auto card = Card(root, style.Reskinned ? Tones::Neutral : PaleCard);
    card.Add<ShineEffect>(OneSweep);
    view._background = card;

    const auto picture = Group(card, "Picture");
    Box(picture, Colors::White.WithAlpha(0.22f), 26.f).Fill({12.f, 22.f, 12.f, 12.f});
    // The small icon is inset by 22 or 26 units more on each side than a pile.
    const Insets margins = style.SmallIcon ? Insets{44.f, 46.f, 44.f, 36.f} : Insets{18.f, 24.f, 18.f, 14.f};
    const auto icon = Icon(picture, {}).Fill(margins);
    icon.Add<ShineEffect>(OneSweep);
    view._icon = icon;
    view._loadedIcon = Icon(picture, {}).Named("LoadedIcon").Fill(margins).Add<AsyncImage>();
    view._chestIcon = ChestUIView::Build(picture);
    Place(view._chestIcon->Owner()).Fill(margins).Hidden();

    const auto quantity = Title(card, {}, 52.f).Named("Quantity").Dock(Anchor::Bottom, 64.f, 14.f, 16.f);
    view._quantity = quantity;
    // White is only the starting value. ApplyColors replaces it on a reskinned card; on a pale one
    // it stays, and the label itself is coloured.
    view._quantityGradient = quantity.Add<GradientEffect>(Colors::White, Colors::White);

    const auto checkMark =
        Disc(root, Tones::Go.face, 84.f).Named("CheckMark").On(Anchor::TopRight, -20.f, -20.f).Hidden();
    Frame(checkMark, Colors::White, RoundedBox::Round, 6.f).Fill(-1.f);
    Icon(checkMark, "check", 52.f);
    view._checkMark = checkMark;

    view._noAdsInfo = Title(root, "NoAds/Info", 36.f).Named("NoAdsInfo").Size(480.f, 56.f).Hidden();
    return root.Wake(view);
}

} // namespace Corvel
