/*
 * Builds the sorting panel: a full-size layer with a dimmer, a hide button and, docked at the
 * bottom, a column with a title and a button for each choice. Build also works out the shown and
 * hidden heights between which the view slides the panel, and fills the handles that the view uses
 * unchecked before it wakes the root.
 */
#include "characters/selection/CharacterSelectionSortingView.h"

#include "characters/selection/CharacterSelectionSortingButtonView.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Template.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"
#include "ui/navbar/NavBarController.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float ButtonHeight = 130.f;
constexpr float PanelPadding = 40.f;
constexpr float TitleHeight = 100.f;

struct Choice {
    CharacterSelectionSortingTypes type;
    std::string_view term;
    std::string_view icon;
};

// The buttons are added in this order, and the panel's height follows the number of entries.
constexpr std::array<Choice, 4> Choices{{
    {CharacterSelectionSortingTypes::Rarity, "CharacterPowers/cp_ui_sorting_rarity", "star"},
    {CharacterSelectionSortingTypes::Class, "CharacterPowers/cp_ui_sorting_class", "classes/paint"},
    {CharacterSelectionSortingTypes::Upgradeability, "CharacterPowers/cp_ui_sorting_upgradeable", "arrow-up"},
    {CharacterSelectionSortingTypes::Level, "CharacterPowers/cp_ui_sorting_level", "chart"},
}};

} // namespace

Ref<CharacterSelectionSortingView> CharacterSelectionSortingView::Build(Node& parent) {
    Draft root(parent, "Sorting");
    auto& view = Place(root).Fill().Add<CharacterSelectionSortingView>();
    const auto layer = Group(root, "Layer").Fill();
    view._canvas = layer;
    const auto dimmer = Dimmer(layer).Fill();
    view._background = dimmer;
    const auto hide = AsButton(Blocker(layer, "HideSorting").Fill());
    view._hideButton = hide->Owner().Get<UIButtonView>();
    // Escape puts the panel away, as a tap beside it does.
    PressOnEscape(hide->Owner());

    // Each button brings one gap, which makes the four between the title and the four buttons: 80
    // + 100 + 4 * 130 = 700, plus four gaps.
    const float height = 2.f * PanelPadding + TitleHeight + Choices.size() * (ButtonHeight + Theme::Gap);
    // The panel keeps to a phone's width in the middle of a wider window.
    const auto page = Page(layer);
    const auto panel = Panel(page, Tones::Paper).Dock(Anchor::Bottom, height, 0.f, Theme::Margin);
    view._panel = &panel.GetRect();
    // Both heights start from the docked position, so it is read after Dock. Shown, the panel is
    // raised by the navigation bar's height and a gap; hidden, it lies its whole height and a
    // margin below the rest.
    const float restY = panel.GetRect().AnchoredPosition().y;
    view._shownY = restY + NavBarController::BarHeight + Theme::Gap;
    view._hiddenY = restY - height - Theme::Margin;
    const auto column = Column(panel, Theme::Gap).Fill(PanelPadding).Align(Anchor::Top);
    Title(column, "CharacterPowers/cp_ui_sorting_title", Theme::HeadingText * 0.8f)
        .Height(TitleHeight)
        .Wide()
        .Tint(Theme::Ink);
    for (const Choice& choice : Choices) {
        view._buttons.push_back(
            CharacterSelectionSortingButtonView::Build(column, choice.type, choice.term, choice.icon));
    }
    return root.Wake(view);
}

} // namespace Corvel
