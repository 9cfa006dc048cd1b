/*
 * Connects the outfits button and panel to the screen, and plays the changes on the stage when an
 * outfit is picked. The panel is built when first needed and reports back through three events: a
 * request to open, a selection and a close. Opening clears the other controls away and raises the
 * background and the pedestal, and closing reverses those steps with the same timing. While the
 * purchase popup is open, swiping and turning the character are switched off.
 */
#include "characters/screens/CharacterInfosScreenView.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/HapticGroups.h"
#include "characters/carousel/CharacterInfosCarousel.h"
#include "characters/carousel/CharacterPedestal.h"
#include "characters/carousel/CharacterRotator.h"
#include "characters/carousel/SwipeDetector.h"
#include "core/services/ServiceController.h"
#include "engine/async/Waits.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "skins/outfits/CharacterOutfitsConfig.h"
#include "skins/outfits/SkinOutfitData.h"
#include "skins/outfits/cards/CharacterInfosOutfitsView.h"
#include "skins/outfits/popup/OutfitsPopupView.h"
#include "ui/components/UIFeedback.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIController.h"
#include "ui/toasts/ToastController.h"

namespace Corvel {

namespace {

constexpr float MoveSeconds = 0.15f;
constexpr float RaisedBackground = 130.f;
constexpr float RaisedPedestal = 1040.f;
constexpr float RaisedPedestalScale = 1.3f;
// Both delays count from the moment of selection. The skin starts loading at 0.2 seconds and the
// clouds are triggered at 0.3, so the clouds begin 0.1 seconds after the load has been requested.
constexpr float OutfitReloadDelay = 0.2f;
constexpr float OutfitCloudsDelay = 0.3f;

} // namespace

// Can be called repeatedly: an existing panel, a disabled feature or a missing anchor ends it
// early. A feature enabled later is picked up at the next refresh. The handle is set before
// RefreshOutfitsButton runs, which keeps that call from coming back here.
void CharacterInfosScreenView::EnsureOutfitsViewLoaded() {
    if (_outfitsView || !CharacterOutfitsController::IsFeatureEnabled() || !_outfitsViewAnchor) {
        return;
    }
    // The panel is a template of its own, built once for the screen's life.
    _outfitsView = CharacterInfosOutfitsView::Build(*_outfitsViewAnchor, *_outfitsLayer);
    _outfitsView->OpenRequested.Subscribe(this, &CharacterInfosScreenView::OpenOutfits);
    _outfitsView->Closed.Subscribe(this, &CharacterInfosScreenView::OnOutfitsClosed);
    _outfitsView->Selected.Subscribe(this, &CharacterInfosScreenView::OnOutfitsSelected);
    RefreshOutfitsButton();
}

// Counts the outfits whose testing layer the configuration contains. With three outfits and one
// outside those layers the result is 2, which is still enough for the panel to open.
int CharacterInfosScreenView::ListedOutfitsCount(const SkinModel& skin) const {
    const CharacterOutfitsConfig& config = CharacterOutfitsController::Config();
    return static_cast<int>(std::ranges::count_if(skin.SkinOutfits(), [&config](const Ref<SkinOutfitData>& outfit) {
        return config.TestingLayerContains(outfit->TestingLayer);
    }));
}

void CharacterInfosScreenView::RefreshOutfitsButton() {
    if (!_outfitsView) {
        EnsureOutfitsViewLoaded();
        return;
    }
    const Handle<CharacterModel> hero = FocusedCharacter();
    if (!hero || !CharacterOutfitsController::IsFeatureEnabled()) {
        _outfitsView->SetButtonState(false, false, false);
        return;
    }
    const Handle<SkinModel>& skin = hero->ViewConfig().Skin;
    _outfitOffer.reset();
    // The controller may be absent, hence TryGet. The offer was cleared just above, so in that
    // case no old offer can light the dot.
    if (const auto outfits = ServiceController::TryGet<CharacterOutfitsController>()) {
        _outfitOffer = outfits->GetOutfitToOffer(false);
    }
    // The dot needs an offer for the very skin in focus whose popup hasn't been seen. The checks
    // go from left to right, so the offer and its skin are known to exist before the ids are
    // compared.
    const bool dot =
        _outfitOffer && _outfitOffer->Skin && _outfitOffer->Skin->Id() == skin->Id() && !_outfitOffer->PopupSeen;
    _outfitsView->SetButtonState(true, ListedOutfitsCount(*skin) > 1, dot);
}

void CharacterInfosScreenView::OpenOutfits() {
    const Handle<CharacterModel> hero = FocusedCharacter();
    if (!hero) {
        return;
    }
    const Handle<SkinModel>& skin = hero->ViewConfig().Skin;
    // Uses the same limit as RefreshOutfitsButton, where a count above 1 sets the second flag. A
    // skin with a single listed outfit gets the locked sound and a toast, and nothing on the stage
    // moves.
    if (ListedOutfitsCount(*skin) < 2) {
        UIFeedback::Play(HapticGroups::UiFail, "Tap_Locked");
        ServiceController::Get<ToastController>()->ShowLocalizedToast("ComingSoon", "Coming soon!", 0.f, 100);
        return;
    }
    UIFeedback::Play(HapticGroups::UiDefaultClick, "Tap");
    ServiceController::Get<AudioManager>()->Play("PopoverOpen");
    for (const Handle<CanvasGroup>& group : {_powersGroupCanvas, _topAreaGroup, _cardsGaugeCanvas}) {
        Tween::Fade(*group, 0.f, MoveSeconds);
    }
    SetNavigationButtonsState(false);
    Tween::LocalMoveY(_backgroundContainer->Owner(), RaisedBackground, MoveSeconds).Ease(Ease::OutCubic);
    Node& pedestal = _carousel->FocusedPedestal()->Owner();
    // Must be read before the tween below starts. Read later, it would hold a raised height, and
    // closing the panel would leave the pedestal there.
    _focusedPedestalInitialY = pedestal.LocalPosition().y;
    Tween::Scale(pedestal, RaisedPedestalScale, MoveSeconds);
    Tween::LocalMoveY(pedestal, RaisedPedestal, MoveSeconds).Ease(Ease::OutCubic);
    _outfitsView->Open(skin);
}

void CharacterInfosScreenView::OnOutfitsClosed() {
    const Handle<CharacterModel> hero = FocusedCharacter();
    Tween::Fade(*_powersGroupCanvas, 1.f, MoveSeconds);
    Tween::Fade(*_topAreaGroup, 1.f, MoveSeconds);
    // The gauge comes back just for a hero who can still level up. At the highest level it stays
    // transparent even though the top group around it is shown again.
    if (hero && !hero->IsMaxLevel()) {
        Tween::Fade(*_cardsGaugeCanvas, 1.f, MoveSeconds);
    }
    Tween::LocalMoveY(_backgroundContainer->Owner(), 0.f, MoveSeconds).Ease(Ease::OutCubic);
    // The arrows return only if there is something to browse; with a single entry they stay off.
    SetNavigationButtonsState(HasMultipleCycleEntries());
    Node& pedestal = _carousel->FocusedPedestal()->Owner();
    Tween::Scale(pedestal, 1.f, MoveSeconds);
    Tween::LocalMoveY(pedestal, _focusedPedestalInitialY, MoveSeconds).Ease(Ease::OutCubic);
}

void CharacterInfosScreenView::OnOutfitsSelected() {
    const Handle<CharacterModel> hero = FocusedCharacter();
    if (!hero) {
        return;
    }
    const Handle<CharacterPedestal> pedestal = _carousel->FocusedPedestal();
    pedestal->PlayTrails(hero->ViewConfig().Skin->SkinColor());
    pedestal->pedestalAnimator->SetTrigger(ChangeTrigger);
    ServiceController::Get<AudioManager>()->Play("OutfitChange");
    // Neither task is awaited, so the selection returns at once and both delays run side by side.
    // The lifetime token ties them to the view, so that they don't go on using it after it is
    // gone.
    LoadOutfitSkin(LifetimeToken()).Forget();
    EmitPedestalClouds(LifetimeToken()).Forget();
}

Task<> CharacterInfosScreenView::LoadOutfitSkin(CancellationToken token) {
    co_await Wait::UnscaledSeconds(OutfitReloadDelay, token);
    // The hero is fetched after the wait, not before, since the focus may have moved in the
    // meantime. If it is now on a classic skin, no outfit is loaded.
    if (const Handle<CharacterModel> hero = FocusedCharacter()) {
        _carousel->LoadSkin(hero->ViewConfig().Skin, token);
    }
}

Task<> CharacterInfosScreenView::EmitPedestalClouds(CancellationToken token) {
    co_await Wait::UnscaledSeconds(OutfitCloudsDelay, token);
    _carousel->FocusedPedestal()->cloudsFX->SetTrigger(EmitTrigger);
}

bool CharacterInfosScreenView::IsOutfitPurchaseOpen() const {
    return static_cast<bool>(UiController->CurrentPopup().As<OutfitsPopupView>());
}

void CharacterInfosScreenView::OnPopupOpened(Handle<UIPopupView> popup) {
    // Other popups are ignored here and in OnPopupClosed. The two tests must stay the same, or the
    // gestures could be switched off without being switched on again.
    if (!popup.As<OutfitsPopupView>()) {
        return;
    }
    _swipeDetector->SetEnabled(false);
    _rotator->SetEnabled(false);
    if (_outfitsView) {
        _outfitsView->HideNotification();
    }
}

void CharacterInfosScreenView::OnPopupClosed(Handle<UIPopupView> popup) {
    if (!popup.As<OutfitsPopupView>()) {
        return;
    }
    _swipeDetector->SetEnabled(true);
    _rotator->SetEnabled(true);
}

void CharacterInfosScreenView::ReleaseOutfitsView() {
    if (!_outfitsView) {
        return;
    }
    // Unsubscribes before the panel is destroyed, with the same three pairs that
    // EnsureOutfitsViewLoaded subscribed. Clearing the handle at the end makes a second call
    // harmless and lets a later refresh build a new panel.
    _outfitsView->OpenRequested.Unsubscribe(this, &CharacterInfosScreenView::OpenOutfits);
    _outfitsView->Closed.Unsubscribe(this, &CharacterInfosScreenView::OnOutfitsClosed);
    _outfitsView->Selected.Unsubscribe(this, &CharacterInfosScreenView::OnOutfitsSelected);
    Destroy(_outfitsView->Owner());
    _outfitsView = {};
}

} // namespace Corvel
