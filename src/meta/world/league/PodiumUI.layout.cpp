/*
 * Builds the podium's slots, each a figure above a coloured step. What rises and fades, the
 * character and the name, sits in one group, while the medal and the score stand on the step
 * outside it and stay visible when the figure is hidden.
 */
#include "meta/world/league/PodiumUI.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "meta/levelend/country/SkinDisplayView.h"
#include "ui/kit/Kit.h"

#include <array>

namespace Corvel {

using namespace Kit;

namespace {

struct Step {
    float Height;
    Tone Face;
    const char* Medal;
};

// In order of place, as Build looks them up by place minus one. The medal's 60 and the score's 50
// units have to fit in the lowest step, 132 high.
constexpr std::array<Step, 3> Steps{{
    {180.f, {Color::Hex(0xFFC233), Color::Hex(0xD88A0B)}, "medal-gold"},
    {150.f, {Color::Hex(0xE9EEFA), Color::Hex(0xB9C3E0)}, "medal-silver"},
    {132.f, {Color::Hex(0xFFB27A), Color::Hex(0xCC7A45)}, "medal-bronze"},
}};

constexpr float FigureHeight = 220.f;
constexpr float CharacterHeight = 150.f;
constexpr float FeetAboveName = 72.f;
// The lowest step holds its medal and its score above its lip.
constexpr float MedalSize = 60.f;

} // namespace

PodiumUI::Slots PodiumUI::BuildRow(Node& parent, int sortingOrder, float height) {
    const auto podium = Row(parent, 8.f).Named("Podium").Height(height);
    Slots slots;
    // The loop runs from left to right on screen, while the array is in order of place: the slot
    // built first, for place 2, goes to index 1.
    for (const int place : {2, 1, 3}) {
        const auto slot = Build(podium, place, sortingOrder);
        Place(slot->Owner()).Grow().Tall();
        slots.at(static_cast<std::size_t>(place - 1)) = slot;
    }
    return slots;
}

Ref<PodiumUI> PodiumUI::Build(Node& parent, int place, int sortingOrder) {
    // A place outside 1 to 3 throws here; 0 wraps round to a huge index and is caught as well.
    const Step& step = Steps.at(static_cast<std::size_t>(place - 1));
    Draft root(parent, "Podium" + std::to_string(place));
    auto& slot = root->Add<PodiumUI>();
    // Aligned to the bottom, so that steps of different heights share one ground line.
    const auto column = Column(*root, 4.f).Fill().Align(Anchor::Bottom);

    // The figure rises inside a space of its own, which the column never moves.
    const auto space = Group(column, "Figure").Height(FigureHeight);
    const auto figure = Group(space, "Rise").Fill();
    slot._figure = figure;
    slot._figureGroup = figure.Add<CanvasGroup>();
    // A point without size, 72 units up: the character stands on it, 20 units above the top of the
    // 52-unit name.
    const auto feet = Group(figure, "Feet").Size(0.f).At(Anchor::Bottom, 0.f, FeetAboveName);
    slot._character = SkinDisplayView::Build(feet, sortingOrder, CharacterHeight);
    slot._name = Title(figure, {}, 38.f).Named("Name").Dock(Anchor::Bottom, 52.f);
    // Players choose their names: what they typed is shown as it stands.
    slot._name->SetRichText(false);

    const auto pedestal = Card(column, step.Face).Named("Step").Height(step.Height);
    const auto onStep = Column(pedestal, 0.f).Fill(Insets::Sides(8.f, 6.f)).Align(Anchor::Top);
    Icon(onStep, step.Medal, MedalSize);
    // Setup writes a sprite tag into this label, so it must not have rich text turned off as the
    // name has.
    slot._score = Title(onStep, {}, 40.f).Named("Score").Height(50.f).Wide();
    return root.Wake(slot);
}

} // namespace Corvel
