#pragma once

#include "core/async/VandorBehaviour.h"
#include "engine/object/Event.h"

namespace Corvel {

class CanvasGroup;
class OutfitsPopoverView;
class SkinModel;
class UIButtonView;

/// The outfits button of the character screen, and the panel that it opens. The screen decides when the button
/// shows, answers `OpenRequested` with `Open`, and hides the dot while a popup covers it.
class CharacterInfosOutfitsView final : public VandorBehaviour {
public:
    /// The button goes into `buttonParent`; the panel, and the veil that closes it at a tap beside it, cover `screen`.
    static Ref<CharacterInfosOutfitsView> Build(Node& buttonParent, Node& screen);

    Event<> OpenRequested;
    Event<> Closed;
    Event<> Selected;

    const Handle<OutfitsPopoverView>& Popover() const { return _outfitsPopover; }

    void SetButtonState(bool visible, bool interactable, bool showNotification);
    void HideNotification();
    void Open(const Handle<SkinModel>& skinModel);

private:
    void OnEnable() override;
    void OnDisable() override;
    void HandleClosed();
    void HandleSelected() { Selected.Raise(); }
    void ClosePopover();

    Handle<OutfitsPopoverView> _outfitsPopover;
    Handle<CanvasGroup> _buttonCanvas;
    Handle<Node> _notification;
    Handle<UIButtonView> _openButton;
    Handle<Node> _closeOverlay;
};

} // namespace Corvel
