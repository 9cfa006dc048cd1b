/*
 * Slides the sorting panel in and out, fades the background behind it and marks the chosen order.
 * A tap on a choice reaches OnSortingSelected, which updates the buttons and passes the type on; a
 * tap on the hide button closes the panel. SetEnabled first stops the tweens of the previous call,
 * so that showing and hiding may interrupt each other.
 */
#include "characters/selection/CharacterSelectionSortingView.h"

#include "characters/selection/CharacterSelectionSortingButtonView.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "ui/components/buttons/UIButtonView.h"
#include "utils/extensions/Transforms.h"

namespace Corvel {

void CharacterSelectionSortingView::Initialize() {
    // The flag must be set before SetEnabled, which calls Initialize while it is false. The alpha
    // must be read before it too, as the instant hide sets it to 0 and later shows would fade to
    // nothing.
    _isInitialized = true;
    _backgroundAlpha = _background->GetColor().a;
    SetEnabled(false, true);
}

void CharacterSelectionSortingView::OnStart() {
    // A panel already shown through SetEnabled is initialized by then, and doing it again would
    // hide it.
    if (!_isInitialized) {
        Initialize();
    }
    for (const Handle<CharacterSelectionSortingButtonView>& button : _buttons) {
        button->SortingTypeSelected.Subscribe(this, &CharacterSelectionSortingView::OnSortingSelected);
    }
    _hideButton->Click.Subscribe(this, &CharacterSelectionSortingView::OnHideClicked);
}

void CharacterSelectionSortingView::OnDestroy() {
    for (const Handle<CharacterSelectionSortingButtonView>& button : _buttons) {
        if (button) {
            button->SortingTypeSelected.Unsubscribe(this, &CharacterSelectionSortingView::OnSortingSelected);
        }
    }
    if (_hideButton) {
        _hideButton->Click.Unsubscribe(this, &CharacterSelectionSortingView::OnHideClicked);
    }
}

void CharacterSelectionSortingView::SetCanvasEnabled(bool isEnabled) {
    if (_canvas) {
        _canvas->SetActive(isEnabled);
    }
}

void CharacterSelectionSortingView::SetEnabled(bool isEnabled, bool instantly) {
    if (!_isInitialized) {
        Initialize();
    }
    _isShown = isEnabled;
    // An interrupted hide must not reach its completions, which would switch off the background
    // and canvas of a panel shown again.
    Tween::KillAll(*_background);
    Tween::KillAll(*_panel);
    Node& background = _background->Owner();
    if (isEnabled) {
        SetCanvasEnabled(true);
        background.SetActive(true);
        _hideButton->Owner().SetActive(true);
        if (instantly) {
            _background->SetAlpha(_backgroundAlpha);
            Transforms::SetAnchoredY(*_panel, _shownY);
            return;
        }
        Tween::Fade(*_background, _backgroundAlpha, ShowSeconds).Target(*_background);
        Tween::AnchoredMoveY(*_panel, _shownY, ShowSeconds).Ease(Ease::OutBack).Target(*_panel);
        return;
    }
    // It goes off at the start of the slide, so that a second tap cannot start the hide again.
    _hideButton->Owner().SetActive(false);
    if (instantly) {
        background.SetActive(false);
        _background->SetAlpha(0.f);
        Transforms::SetAnchoredY(*_panel, _hiddenY);
        SetCanvasEnabled(false);
        return;
    }
    Tween::Fade(*_background, 0.f, ShowSeconds)
        .OnComplete(this, [this] { _background->Owner().SetActive(false); })
        .Target(*_background);
    // The slide takes 0.25 s and the fade 0.2 s, so the canvas that holds both goes off only after
    // the fade is done.
    Tween::AnchoredMoveY(*_panel, _hiddenY, HideSeconds)
        .Ease(Ease::OutQuad)
        .OnComplete(this, [this] { SetCanvasEnabled(false); })
        .Target(*_panel);
}

void CharacterSelectionSortingView::SetSelected(CharacterSelectionSortingTypes sortingType, bool instantly) {
    for (const Handle<CharacterSelectionSortingButtonView>& button : _buttons) {
        button->SetSelected(button->SortingType() == sortingType, instantly);
    }
    _currentSortingType = sortingType;
}

void CharacterSelectionSortingView::OnSortingSelected(CharacterSelectionSortingTypes sortingType) {
    if (sortingType == _currentSortingType) {
        return;
    }
    // The screen closes the panel once it has applied the new order.
    SetSelected(sortingType, false);
    SortingTypeSelected.Raise(sortingType);
}

void CharacterSelectionSortingView::OnHideClicked() {
    SetEnabled(false, false);
}

} // namespace Corvel
