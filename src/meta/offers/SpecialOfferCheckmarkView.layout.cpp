/*
 * Builds the offer's check mark: a gold glow, a disc with a gold frame and the icon, all sized
 * from one diameter and hung on a corner of the parent.
 */
#include "meta/offers/SpecialOfferCheckmarkView.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float Diameter = 96.f;
/// Its centre lies this far inside the corner, so that it hangs over the edges as a plain check mark does.
constexpr float Inset = 24.f;

// Reads the anchor as a cell of a three by three grid. Anchor 2 is column 2, row 0, and gives
// {-24, -24}: left and down. A middle column or row gives no shift.
Vector2 TowardsTheMiddle(Anchor corner) {
    const auto step = [](int side) { return side == 0 ? 1.f : side == 2 ? -1.f : 0.f; };
    const int column = static_cast<int>(corner) % 3;
    const int row = static_cast<int>(corner) / 3;
    return {step(column) * Inset, -step(row) * Inset};
}

} // namespace

Ref<SpecialOfferCheckmarkView> SpecialOfferCheckmarkView::Build(Node& parent, Anchor corner) {
    Draft root(parent, "SpecialCheckMark");
    const Vector2 offset = TowardsTheMiddle(corner);
    auto& view = Place(root).Size(Diameter, Diameter).On(corner, offset.x, offset.y).Add<SpecialOfferCheckmarkView>();
    view._group = root->Add<CanvasGroup>();
    Glow(root, Theme::Gold, Diameter * 1.6f);
    const auto disc = Disc(root, Tones::Go.face, Diameter);
    Frame(disc, Theme::Gold, RoundedBox::Round, 8.f).Fill(-2.f);
    Icon(disc, "check", Diameter * 0.62f);
    Ref<SpecialOfferCheckmarkView> woken = root.Wake(view);
    // Hidden only after it has woken, so the caller receives a live view that it must show itself.
    woken->Hide();
    return woken;
}

} // namespace Corvel
