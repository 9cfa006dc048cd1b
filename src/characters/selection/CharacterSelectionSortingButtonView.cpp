/*
 * Builds a sorting choice's row, shows whether it is selected and passes its taps on. A tap only
 * raises SortingTypeSelected with the row's type; the look changes when the owner answers with
 * SetSelected. SetSelected may come before OnStart, and a shared flag sees that the unselected
 * starting look is applied once.
 */
#include "characters/selection/CharacterSelectionSortingButtonView.h"

#include "engine/canvas/Image.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

Ref<CharacterSelectionSortingButtonView>
CharacterSelectionSortingButtonView::Build(Node& parent, CharacterSelectionSortingTypes sortingType,
                                           std::string_view term, std::string_view icon) {
    Draft root(parent, "Choice");
    auto& view = Place(root).Height(130.f).Wide().Add<CharacterSelectionSortingButtonView>();
    view._sortingType = sortingType;
    view._selectedBackground = Tones::Neutral.face;
    view._unselectedBackground = Theme::Tray;
    // The face is named after the last part of the term: one ending in "sorting_rarity" gives
    // "Sortrarity". A term without an underscore is used whole, since npos + 1 wraps to 0.
    const auto face = Box(root, view._unselectedBackground, Theme::SmallCorner)
                          .Fill()
                          .Named(std::string("Sort") + std::string(term.substr(term.rfind('_') + 1)));
    view._backgroundImage = face;
    const auto button = AsButton(face);
    view._button = button->Owner().Get<UIButtonView>();
    view._iconImage = Icon(face, icon, 84.f).At(Anchor::Left, 34.f, 0.f);
    Text(face, std::string(term), Theme::BodyText)
        .Fill({.left = 150.f, .right = 130.f})
        .Align(Anchor::Left)
        .Tint(Theme::Ink);
    const auto check = Disc(face, Tones::Go.face, 76.f).At(Anchor::Right, 34.f, 0.f).Hidden();
    Icon(check, "check", 48.f).On(Anchor::Center);
    view._checkmarkImage = check;
    return root.Wake(view);
}

void CharacterSelectionSortingButtonView::Initialize() {
    if (_isInitialized) {
        return;
    }
    _isInitialized = true;
    SetSelected(false, true);
}

void CharacterSelectionSortingButtonView::OnStart() {
    Initialize();
    _button->Click.Subscribe(this, &CharacterSelectionSortingButtonView::OnClicked);
}

void CharacterSelectionSortingButtonView::OnDestroy() {
    if (_button) {
        _button->Click.Unsubscribe(this, &CharacterSelectionSortingButtonView::OnClicked);
    }
}

void CharacterSelectionSortingButtonView::SetSelected(bool isSelected, bool instantly) {
    if (!_isInitialized) {
        // The flag goes up before the nested call, which would otherwise come back here without
        // end.
        _isInitialized = true;
        SetSelected(false, true);
    }
    _isSelected = isSelected;
    _backgroundImage->SetColor(isSelected ? _selectedBackground : _unselectedBackground);
    _checkmarkImage->SetActive(isSelected);
    Node& icon = _iconImage->Owner();
    // A turn still running would keep writing the angle against the new target, so it is stopped
    // first, also before an instant change.
    Tween::KillAll(icon);
    const Vector3 target{0.f, 0.f, isSelected ? SelectedIconDegrees : 0.f};
    if (instantly) {
        icon.SetLocalEulerAngles(target);
        return;
    }
    Tween::LocalRotate(icon, target, IconTurnSeconds).Target(icon);
}

void CharacterSelectionSortingButtonView::OnClicked() {
    SortingTypeSelected.Raise(_sortingType);
}

} // namespace Corvel
