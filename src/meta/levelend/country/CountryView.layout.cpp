#include "meta/levelend/country/CountryView.h"

#include "engine/canvas/RectTransform.h"
#include "engine/scene/Template.h"
#include "meta/levelend/country/CountryProgressIndicatorView.h"
#include "meta/levelend/country/IslandGraphic.h"
#include "ui/effects/UIWaveDeform.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr Vector2 FlagSize{156.f, 120.f};
constexpr float FlagBorder = 8.f;
/// How far the free end swings, in the flag's heights.
constexpr float FlagWave = 0.08f;

} // namespace

Ref<CountryView> CountryView::Build(Node& parent, int sortingOrder, float characterHeight) {
    Draft root(parent, "Country");
    auto& view = Place(root).Fill().Add<CountryView>();
    // A map, with the character and the flag standing where the land is.
    RectTransform::Of(*root).SetKeepsLeftToRight(true);
    const auto group = FadeGroup(root);
    const auto island = Make<IslandGraphic>(group, "Island").Fill();
    view._group = group;
    view._island = island;
    view._skinDisplay = SkinDisplayView::Build(island, sortingOrder, characterHeight);
    // The character has the colour of the paint that it stands in.
    Glow(view._skinDisplay->Owner(), Colors::White.WithAlpha(0.55f), 1.25f * characterHeight)
        .On(Anchor::Center, 0.f, 0.42f * characterHeight);

    const auto pole =
        Group(view._skinDisplay->Owner(), "Flag").Size(0.f).On(Anchor::Center, 0.5f * characterHeight, 20.f).Hidden();
    GroundShadow(pole, 60.f).On(Anchor::Center);
    Box(pole, Theme::Ink, 6.f).Size(12.f, 230.f).On(Anchor::Center, 0.f, 115.f);
    const auto cloth = Box(pole, Theme::Ink, 14.f).Size(FlagSize.x, FlagSize.y).On(Anchor::Center, 72.f, 190.f);
    const auto flag = Icon(cloth, {}).Fill(FlagBorder);
    UIWaveDeform::WaveFlag(cloth, flag, FlagSize.y, FlagBorder, FlagWave);
    view._flag = flag;
    view._flagPole = pole;

    view._indicator = CountryProgressIndicatorView::Build(group);
    return root.Wake(view);
}

} // namespace Corvel
