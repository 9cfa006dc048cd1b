/*
 * Builds the bar as an ink outline with the fill inset in it, and binds graphic and fill before
 * setting the starting state: full and hidden.
 */
#include "characters/health/CharacterHealthbarView.h"

#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

// In the canvas units of a player's tag.
constexpr float BarWidth = 170.f;
constexpr float BarHeight = 26.f;
constexpr float Outline = 5.f;

} // namespace

Ref<CharacterHealthbarView> CharacterHealthbarView::Build(Node& parent) {
    Draft root(parent, "CharacterHealthbar");
    auto& view = root->Add<CharacterHealthbarView>();
    // With 5 on each side this is 180 by 36, so the inset bar keeps its 170 by 26.
    const auto graphic = Group(root, "Graphic").Size(BarWidth + 2.f * Outline, BarHeight + 2.f * Outline);
    Box(graphic, Theme::Ink, RoundedBox::Round).Named("Outline").Fill();
    const auto bar = Bar(graphic, Tones::Danger, Ground::Color, BarHeight).Fill(Outline);
    view._graphic = graphic;
    view._fill = bar.fill;
    view.OnHealthUpdated(1.f);
    view.Activate(false);
    return root.Wake(view);
}

} // namespace Corvel
