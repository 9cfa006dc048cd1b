/*
 * Builds the card for a claimed mission's flight once, centred on its parent and hidden, and
 * stores handles to its parts in the view.
 */
#include "meta/missions/weekly/MissionsListItemCursorView.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

// Wider than the 170 by 240 card it is centred on, so the rays reach 125 past its sides and 90
// past its top and bottom.
constexpr float GlowSize = 420.f;
constexpr float CheckmarkSize = 120.f;

} // namespace

Ref<MissionsListItemCursorView> MissionsListItemCursorView::Build(Node& parent) {
    auto place = Group(parent, "MissionCursor").Size(CardSize.x, CardSize.y).On(Anchor::Center);
    auto& view = place.Add<MissionsListItemCursorView>();
    view._rect = place.GetRect();
    view._canvasGroup = place.Add<CanvasGroup>();
    const auto glow =
        Icon(place, "particles/rays", GlowSize).On(Anchor::Center).Tint(Theme::Gold.WithAlpha(0.7f)).Shine();
    view._backgroundShiny = glow;
    const auto card = Card(place, Tones::Go).Named("Card").Fill().Shine();
    view._shiny = card;
    view._checkmark = Symbol(card, "check", CheckmarkSize).Named("Checkmark").On(Anchor::Center);
    place.Hidden();
    return view;
}

} // namespace Corvel
