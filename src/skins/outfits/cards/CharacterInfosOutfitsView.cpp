/*
 * Drives the outfits button and keeps the panel and its overlay together: `Open` shows both, and
 * the panel's closed callback hides the overlay and tells the screen. Clicks are subscribed only
 * while the view is enabled.
 */
#include "skins/outfits/cards/CharacterInfosOutfitsView.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "skins/outfits/cards/OutfitsPopoverView.h"
#include "ui/components/buttons/UIButtonView.h"

namespace Corvel {

namespace {

constexpr float DimmedAlpha = 0.5f;

} // namespace

void CharacterInfosOutfitsView::OnEnable() {
    _openButton->Click.Subscribe(this, [this] { OpenRequested.Raise(); });
}

void CharacterInfosOutfitsView::OnDisable() {
    _openButton->Click.UnsubscribeAll(this);
}

void CharacterInfosOutfitsView::SetButtonState(bool visible, bool interactable, bool showNotification) {
    Owner().SetActive(visible);
    if (!visible) {
        return;
    }
    // Only the look changes: a dimmed button still raises `OpenRequested`.
    _buttonCanvas->SetAlpha(interactable ? 1.f : DimmedAlpha);
    _notification->SetActive(showNotification);
}

void CharacterInfosOutfitsView::HideNotification() {
    _notification->SetActive(false);
}

void CharacterInfosOutfitsView::Open(const Handle<SkinModel>& skinModel) {
    _closeOverlay->SetActive(true);
    _outfitsPopover->Open(skinModel, [this] { HandleClosed(); }, [this] { HandleSelected(); });
}

// The overlay is not hidden here but in `HandleClosed`, which `Open` handed to the panel as its
// closed callback.
void CharacterInfosOutfitsView::ClosePopover() {
    if (_outfitsPopover) {
        _outfitsPopover->Close();
    }
}

void CharacterInfosOutfitsView::HandleClosed() {
    _closeOverlay->SetActive(false);
    Closed.Raise();
}

} // namespace Corvel
