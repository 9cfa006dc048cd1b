/*
 * Builds the gauge's node tree and hands the created parts to the handles that Setup and
 * UpdateFill write through.
 */
#include "characters/widgets/CharacterCardsGauge.h"

#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float Height = 64.f;
constexpr float IconSize = 92.f;

} // namespace

Ref<CharacterCardsGauge> CharacterCardsGauge::Build(Node& parent, float width) {
    Draft root(parent, "CardsGauge");
    const auto group = FadeGroup(root, "Canvas").Fill();
    auto& gauge = root->Add<CharacterCardsGauge>();
    gauge._canvas = group;
    // The track gives up half an icon of width and moves right by a quarter, so its right end
    // meets the gauge's edge and its left end lies at the icon's centre. At width 300 it is 254
    // wide and runs from -104 to 150 about the middle.
    const auto track = Box(group, Theme::Glass, RoundedBox::Round)
                           .Size(width - IconSize * 0.5f, Height)
                           .On(Anchor::Center, IconSize * 0.25f, 0.f);
    const auto fill = Box(track, Colors::White, RoundedBox::Round).Fill(6.f).Named("Fill");
    fill->SetFillMethod(FillMethod::FromLeft);
    gauge._gauge = fill;
    const auto highlight =
        Box(fill, Colors::White, RoundedBox::Round).Dock(Anchor::Top, 12.f, 7.f, 18.f).Named("Highlight");
    gauge._gaugeHighlight = highlight;
    gauge._label = Title(track, {}, 44.f).Fill(Insets::Sides(IconSize * 0.4f, 0.f)).Named("Cards");
    Icon(group, "cards", IconSize).On(Anchor::Left, IconSize * 0.5f, 0.f);
    Place(*root).Size(width, IconSize);
    gauge.Setup(0, 0, false);
    return root.Wake(gauge);
}

} // namespace Corvel
