#include "characters/selection/CharacterSelectionScreenView.h"

#include "characters/selection/CharacterSelectionSliderView.h"
#include "characters/selection/CharacterSelectionSortingView.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/NonDrawingGraphic.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/scene/Template.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"
#include "ui/navbar/NavBarController.h"
#include "ui/transitions/UITransition.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float SliderWidth = 44.f;
constexpr float KnobHeight = 150.f;
constexpr float SortButtonSize = 120.f;
constexpr float SortButtonTop = 30.f;
constexpr float ListBottom = NavBarController::BarHeight + 20.f;

} // namespace

Ref<CharacterSelectionScreenView> CharacterSelectionScreenView::Build(Node& parent) {
    Draft root(parent, "CharacterSelection");
    auto& view = root->Add<CharacterSelectionScreenView>();
    Node& content = view.CreateContent(UITransitions::Slide());
    Sea(content);

    // The grid, its scroll bar and the sorting button keep to a phone's width in the middle of a wider window.
    const auto page = Page(content);
    const auto list = List(page, 0.f, {.left = Theme::Margin, .bottom = 40.f, .right = Theme::Margin})
                          .Fill({.bottom = ListBottom, .top = TopInset});
    view._scroller = list;
    view._scrollRect = &list->View();
    view._scrollView = &list.Add<CharacterSelectionScrollView>();

    // The scroll bar on the right edge, which fades away a second after the grid stops.
    const auto bar = FadeGroup(page, "ScrollBar")
                         .Fill({.left = Theme::ScreenWidth - SliderWidth - 6.f,
                                .bottom = ListBottom + 30.f,
                                .right = 6.f,
                                .top = TopInset + 30.f});
    view._sliderHandle = bar;
    auto& slider = bar.Add<Slider>(VerticalAxis);
    slider.SetTargetGraphic(bar.Add<NonDrawingGraphic>());
    Box(bar, Theme::Glass, RoundedBox::Round).Fill({.left = 14.f, .right = 14.f});
    const auto track = Group(bar, "Track").Fill({.bottom = KnobHeight * 0.5f, .top = KnobHeight * 0.5f});
    slider.SetKnob(Box(track, Colors::White, RoundedBox::Round).Size(SliderWidth - 8.f, KnobHeight).GetRect());
    view._slider = &slider;
    view._sliderView = &bar.Add<CharacterSelectionSliderView>();

    // On the header's free left end, level with the currencies: over the grid it would hide a card's words.
    const auto sortingGroup =
        Group(page, "SortingButtonContainer").Size(SortButtonSize).At(Anchor::TopLeft, Theme::Margin, SortButtonTop);
    view._sortingButtonContainer = sortingGroup;
    const auto sort = IconButton(sortingGroup, "Sort", "sort", Tones::Special, SortButtonSize).Fill();
    view._sortingButton = sort->Owner().Get<UIButtonView>();

    view._sortingView = CharacterSelectionSortingView::Build(content);
    return root.Wake(view);
}

} // namespace Corvel
