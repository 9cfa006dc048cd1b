#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"

namespace Corvel {

class Camera;
class CharacterSelectionCardView;

/// What the selection grid's cards and the screen tell one another: taps, drags, the shine wave and money changes.
class CharacterSelectionStateModel final : public Object {
public:
    Event<Handle<CharacterSelectionCardView>> CharacterSelected;
    Event<> Dragged;
    Event<Handle<Camera>, Vector2> PlayShine;
    Event<Handle<CharacterSelectionCardView>> UpgradeClicked;
    Event<> CurrenciesChanged;
    Event<Handle<CharacterSelectionCardView>> LockInfoShown;

    void FireCharacterSelected(const Handle<CharacterSelectionCardView>& card) { CharacterSelected.Raise(card); }
    void FireDragged() { Dragged.Raise(); }
    /// Sends the UI camera with the factor, so that each card can find itself on the screen.
    void FirePlayShine(Vector2 delayFactor);
    void FireUpgradeClicked(const Handle<CharacterSelectionCardView>& card) { UpgradeClicked.Raise(card); }
    void FireCurrenciesChanged() { CurrenciesChanged.Raise(); }
    void FireLockInfoShown(const Handle<CharacterSelectionCardView>& card) { LockInfoShown.Raise(card); }
};

} // namespace Corvel
