/*
 * Builds the counter tab, an icon beside a number on a dark card, and works out from the tab's
 * width where it rests when hidden and when shown. These two positions replace the defaults
 * declared in the view.
 */
#include "meta/events/collecttowin/view/CollectToWinVariantView.h"

#include "engine/canvas/Image.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float Width = 250.f;
constexpr float Height = 116.f;
constexpr float IconSize = 96.f;

} // namespace

Ref<CollectToWinVariantView> CollectToWinVariantView::Build(Node& parent) {
    Draft draft(parent, "CollectToWinCounter");
    Place(*draft).Size(0.f);
    auto& view = draft->Add<CollectToWinVariantView>();
    const auto tab = Card(*draft, Tones::Night).Named("Tab").Size(Width, Height).At(Anchor::Left, 0.f, 0.f);
    view._animatedContainer = tab.GetRect();
    const auto row = Row(tab, 10.f).Fill({.left = 52.f, .right = 16.f}).Align(Anchor::Left);
    const auto icon = Icon(row, "star", IconSize);
    view._collectibleImage = icon;
    view._iconTransform = icon.GetRect();
    view._text = Title(row, {}, Theme::HeadingText);
    // The tab is placed by its middle; shown, its rounded left end stays off the screen.
    view._inPositionX = -Width / 2.f - 20.f;
    // Hidden, the middle is at -145, so the right edge is 20 off the screen. Shown, it is at 117,
    // which leaves 8 of the left end outside.
    view._outPositionX = Width / 2.f - 8.f;
    return draft.Wake(view);
}

} // namespace Corvel
