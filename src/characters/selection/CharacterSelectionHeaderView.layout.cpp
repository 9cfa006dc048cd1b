/*
 * Builds the header's node tree: a fading band with a clipped background plate, and over it the
 * title, the icon and the count box. The model table is filled here as well, so the view can
 * resolve any section from its first update.
 */
#include "characters/selection/CharacterSelectionHeaderView.h"

#include "characters/selection/CharacterSelectionCardAnimationView.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float BandHeight = 116.f;
// The title box is centred at -15, so it spans -250 to 220. The icon, 78 wide and centred at -300,
// ends at -261, which leaves 11 between them.
constexpr float TitleWidth = 470.f;
constexpr float TitleShift = -15.f;

} // namespace

Ref<CharacterSelectionHeaderView> CharacterSelectionHeaderView::Build(Node& parent) {
    Draft root(parent, "Header");
    auto& view = Place(root).Height(HeaderHeight).Add<CharacterSelectionHeaderView>();
    view._headers = ShippedHeaders();
    // The top inset is 150 - 116 - 14 = 20, so the band keeps its height of 116 above the lower
    // gap of 14.
    const auto band = FadeGroup(root, "Band").Fill({.bottom = 14.f, .top = HeaderHeight - BandHeight - 14.f});
    view._headerAnimator = &band.Add<CharacterSelectionCardAnimationView>(band.GetRect(), *band);
    const auto plate = Group(band, "Plate").Fill().Clip(Theme::Corner);
    view._headerBackground = CharacterHeaderBackground::Build(plate, {Theme::ScreenWidth, BandHeight});
    Place(view._headerBackground->Owner()).Fill();
    // Between the icon and the count, so that a long name shrinks before it reaches either.
    const auto title = Group(band, "Title").Size(TitleWidth, BandHeight).On(Anchor::Center, TitleShift, 0.f);
    view._headerText = Title(title, {}, 60.f).Fill();
    view._headerIcon = Icon(band, "star", 78.f).On(Anchor::Center, -300.f, 0.f);
    const auto count = Box(band, Theme::Glass, Theme::SmallCorner).Size(180.f, 76.f).At(Anchor::Right, 24.f, 0.f);
    view._countContainer = count;
    view._countText = Title(count, {}, 46.f).Fill({.left = 12.f, .right = 12.f});
    return root.Wake(view);
}

} // namespace Corvel
