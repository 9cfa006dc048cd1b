#include "meta/world/league/PodiumUI.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"
#include "ui/sprites/AsyncImage.h"

#include <array>

namespace Corvel {

using namespace Kit;

namespace {

struct Step {
    float Height;
    Tone Face;
    const char* Medal;
};

constexpr std::array<Step, 3> Steps{{
    {190.f, {Color::Hex(0xFFC233), Color::Hex(0xD88A0B)}, "medal-gold"},
    {140.f, {Color::Hex(0xE9EEFA), Color::Hex(0xB9C3E0)}, "medal-silver"},
    {100.f, {Color::Hex(0xFFB27A), Color::Hex(0xCC7A45)}, "medal-bronze"},
}};

} // namespace

Ref<PodiumUI> PodiumUI::Build(Node& parent, int place) {
    const Step& step = Steps.at(static_cast<std::size_t>(place - 1));
    Draft root(parent, "Podium" + std::to_string(place));
    auto& slot = root->Add<PodiumUI>();

    const auto pedestal = Card(root, step.Face).Named("Step").Dock(Anchor::Bottom, step.Height);
    Icon(pedestal, step.Medal, 84.f).On(Anchor::Center, 0.f, 0.f);

    const auto figure = Group(root, "Figure").Fill({.bottom = step.Height});
    slot._figure = figure;
    slot._figureGroup = figure.Add<CanvasGroup>();
    const auto column = Column(figure, 2.f).Fill().Align(Anchor::Bottom);
    const auto stand = Group(column, "Stand").Size(210.f, 200.f);
    slot._shadow = GroundShadow(stand, 170.f).At(Anchor::Bottom, 0.f, -8.f);
    slot._character = Icon(stand, {}, 190.f).Named("Character").On(Anchor::Center, 0.f, 4.f).Add<AsyncImage>();
    slot._name = Title(column, {}, 40.f).Named("Name").Height(54.f).Wide();
    slot._score = Title(column, {}, 40.f).Named("Score").Height(54.f).Wide();
    return root.Wake(slot);
}

} // namespace Corvel
