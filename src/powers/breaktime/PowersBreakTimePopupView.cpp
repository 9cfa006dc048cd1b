/*
 * Runs the break offer from its opening until the match resumes. Initialize shows one of two
 * halves by popup type, and both accept buttons lead to UseIt, which starts the video. A watched
 * video gives the reward, plays the claimed look and closes through Hide, which also resumes the
 * game. Declining closes the popup at once but leaves the game to be resumed when the interstitial
 * reports back.
 */
#include "powers/breaktime/PowersBreakTimePopupView.h"

#include "characters/CharacterController.h"
#include "characters/CharactersManager.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "engine/animation/Animator.h"
#include "engine/art/Art.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/NumberText.h"
#include "features/FeatureManager.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "powers/core/CharacterPowersConfig.h"
#include "powers/core/IPowersCharger.h"
#include "sdk/ads/BreaktimeTimerController.h"
#include "sdk/ads/Placement.h"
#include "sdk/analytics/TrackingHelper.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIController.h"
#include "ui/sprites/AsyncSpriteLoader.h"
#include "ui/widgets/NoThanksView.h"

namespace Corvel {

namespace {

// Must match the trigger of the "Claimed" state in the size animator that the layout builds.
constexpr const char* ClaimedTrigger = "Claimed";
constexpr float SuperSizeDelay = 1.f;
constexpr float ClaimedCloseDelay = 0.8f;
constexpr float CheckmarkFromScale = 1.5f;
constexpr float CheckmarkScaleSeconds = 0.3f;
constexpr float CheckmarkFadeSeconds = 0.2f;

// Read both for the text on the popup and for the reward, so the player gets the number that was
// shown.
float BreaktimeMultiplier() {
    return FeatureManager::Configuration().CharacterPowers.Config().BreaktimeMultiplier;
}

// Shrinks the mark from 1.5 times its size into place while it fades in. The tweens are unscaled,
// so they do not depend on the game's time scale.
void PopCheckmark(const Handle<Image>& checkmark) {
    if (!checkmark) {
        return;
    }
    Node& node = checkmark->Owner();
    node.SetActive(true);
    node.SetLocalScale(Vector3(CheckmarkFromScale));
    Tween::Scale(node, 1.f, CheckmarkScaleSeconds).Ease(Ease::OutBack).Unscaled();
    Tween::Fade(*checkmark, 1.f, CheckmarkFadeSeconds).Unscaled();
}

} // namespace

// Without a manager, a selected character or a non-legacy one, the defaults stand: SuperSize and
// no class.
BreakTimePopupParams PowersBreakTimePopupView::ParamsForSelectedCharacter() {
    BreakTimePopupParams params;
    const auto characters = ServiceController::TryGet<CharactersManager>();
    const Handle<CharacterModel> selected =
        characters ? characters->TryGetSelectedCharacter() : Handle<CharacterModel>{};
    if (selected && !selected->IsLegacy()) {
        params.ClassType = selected->Config().Class;
        params.PopupType = PopupType::ChargeFaster;
    }
    return params;
}

void PowersBreakTimePopupView::OnWake() {
    UIPopupViewWith<BreakTimePopupParams>::OnWake();
    _useButtonView = _useButton ? _useButton->Owner().Get<UIButtonView>() : Handle<UIButtonView>{};
    _sizeButtonView = _sizeButton ? _sizeButton->Owner().Get<UIButtonView>() : Handle<UIButtonView>{};
    _noThanksView->Click.Subscribe(this, &PowersBreakTimePopupView::OnNoThanksClick);
    _useButtonView->Click.Subscribe(this, &PowersBreakTimePopupView::UseIt);
    _sizeButtonView->Click.Subscribe(this, &PowersBreakTimePopupView::UseIt);
}

void PowersBreakTimePopupView::Initialize(const BreakTimePopupParams& entryParameters) {
    _popupType = entryParameters.PopupType;
    _noThanksButton->SetActive(true);
    // Declining is held back while the popup is filled in, and is offered by ShowWithDefaultDelay
    // at the end.
    _noThanksView->DisableButtons();
    SetAcceptInteractable(true);
    _sizePopup->SetActive(_popupType == PopupType::SuperSize);
    _chargePopup->SetActive(_popupType == PopupType::ChargeFaster);

    if (_popupType == PopupType::ChargeFaster) {
        // A class that is not in the list leaves the icons and the colour as they are.
        const auto model = std::ranges::find(_classModels, entryParameters.ClassType, &ClassModel::classType);
        if (model != _classModels.end()) {
            for (const Handle<Image>& icon : _classIcons) {
                icon->SetSprite(Art::Get(model->icon));
            }
            _classColor->SetColor(model->color);
        }
        _multiplierText->SetText(NumberText::Times(BreaktimeMultiplier()));
        _chargeDescription->SetTerm(IsChargeBoosted() ? "BreakTime/ChargeAgainDescription"
                                                      : "BreakTime/ChargeDescription");
    } else {
        ShowTheWornSkin();
    }
    _noThanksView->ShowWithDefaultDelay();
    TrackingHelper::TrackShowRVButton(Placement::break_time);
    TrackingHelper::TrackCharacterBreaktimeOpen(_popupType == PopupType::ChargeFaster ? "chargefaster" : "supersize");
}

// A multiplier of 1 is the plain rate, so only a value above it counts as boosted. If the zones,
// player, character or charger is absent, the answer is false and the first-time description is
// shown.
bool PowersBreakTimePopupView::IsChargeBoosted() {
    const auto zones = ServiceController::TryGet<ZoneManager>();
    const Handle<Player> player = zones ? zones->MainPlayer() : Handle<Player>{};
    const Handle<CharacterController> host = player ? player->GetCharacterController() : Handle<CharacterController>{};
    return host && host->PowersCharger() && host->PowersCharger()->Multiplier() > 1.f;
}

// Prefers the skin the player wears in this match and falls back to the current skin when there is
// no main player. If no skin is found, the images keep the sprites they have.
void PowersBreakTimePopupView::ShowTheWornSkin() {
    const auto skins = ServiceController::TryGet<SkinController>();
    const auto zones = ServiceController::TryGet<ZoneManager>();
    const Handle<Player> player = zones ? zones->MainPlayer() : Handle<Player>{};
    const Handle<SkinModel> skin = !skins   ? Handle<SkinModel>{}
                                   : player ? skins->TryGetSkinById(player->SkinId())
                                            : skins->GetCurrentSkin();
    if (!skin) {
        return;
    }
    for (const Handle<Image>& image : _sizeSkinImages) {
        Images::LoadSpriteAsync(*image, skin->Icon(), LifetimeToken());
    }
}

void PowersBreakTimePopupView::OnOpen() {
    EventBus::FireBreakTimePopUp(true);
    _noThanksLabel->SetTerm("NoThanks");
}

void PowersBreakTimePopupView::OnClose() {
    EventBus::FireBreakTimePopUp(false);
}

void PowersBreakTimePopupView::OnDispose() {
    UIPopupViewWith<BreakTimePopupParams>::OnDispose();
    if (_noThanksView) {
        _noThanksView->Click.UnsubscribeAll(this);
    }
    for (const Handle<UIButtonView>& button : {_useButtonView, _sizeButtonView}) {
        if (button) {
            button->Click.UnsubscribeAll(this);
        }
    }
}

// Sets both buttons without asking for the type, since only one half of the popup is active.
void PowersBreakTimePopupView::SetAcceptInteractable(bool interactable) const {
    _useButton->SetInteractable(interactable);
    _sizeButton->SetInteractable(interactable);
}

// The buttons are locked before the video is requested, so a second press cannot ask for another
// one. The callbacks come back later and use this view, which is why they go through WhileAlive.
void PowersBreakTimePopupView::UseIt() {
    SetAcceptInteractable(false);
    _noThanksView->DisableButtons();
    BreaktimeTimerController::UseBreaktimeMultiplier(WhileAlive(this, [this] { OnVideoWatched(); }),
                                                     WhileAlive(this, [this] { OnVideoFailed(); }));
}

void PowersBreakTimePopupView::OnVideoWatched() {
    if (_popupType == PopupType::ChargeFaster) {
        ServiceController::Get<CharactersManager>()->MultiplyPowersCharge(BreaktimeMultiplier(), /*fullCharge=*/true);
    } else {
        // The popup closes before the second is up, and the reward must not go with it: the player holds the wait.
        if (const Handle<Player>& player = ServiceController::Get<ZoneManager>()->MainPlayer()) {
            // The lambda holds its own copy of the handle and tests it again, because the player
            // may be gone when the second is up.
            Tween::DelayedCall(player.Get(), SuperSizeDelay, [player] {
                if (player) {
                    player->IncreaseScale();
                }
            });
        }
    }
    Claimed();
}

// With the feature off, a failed video ends the offer: the popup closes, the game resumes and no
// reward is given.
void PowersBreakTimePopupView::OnVideoFailed() {
    if (!FeatureManager::Configuration().RvUxImprovements.IsEnabled()) {
        Hide();
        return;
    }
    // The player may try the video again, or decline.
    SetAcceptInteractable(true);
    _noThanksView->ShowWithDefaultDelay();
}

// Dresses both halves as claimed, whichever is showing. On the charge side the animator stops and
// the ring jumps from its partial fill to full; on the size side the trigger plays the hop and the
// arrow disappears.
void PowersBreakTimePopupView::Claimed() {
    for (const Handle<Image>& timer : _timerImages) {
        timer->Owner().SetActive(false);
    }
    PopCheckmark(_checkmark);
    PopCheckmark(_sizeCheckmark);
    _sizeAnimator->SetTrigger(ClaimedTrigger);
    _sizeMultiplierTransform->SetActive(false);
    _animator->SetEnabled(false);
    _fillImage->SetFillAmount(1.f);
    _overlayImage->SetEnabled(false);
    // The checkmark needs 0.3 seconds to land, so it rests for about half a second before the
    // popup closes.
    Tween::DelayedCall(this, ClaimedCloseDelay, [this] { Hide(); });
}

// Shared by the claimed and the failed path. Declining does not come here, as it must not resume
// the game before the interstitial is over.
void PowersBreakTimePopupView::Hide() {
    ServiceController::Get<GameplayController>()->ResumeGame();
    ServiceController::Get<UIController>()->ClosePopup<PowersBreakTimePopupView>();
}

void PowersBreakTimePopupView::OnNoThanksClick() {
    ServiceController::Get<UIController>()->ClosePopup<PowersBreakTimePopupView>();
    _useButton->SetInteractable(false);
    _noThanksView->DisableButtons();
    // The callback is a static method, so it does not need this view, whose popup has just been
    // closed.
    ServiceController::Get<GameManager>()->ShowInterstitial(&PowersBreakTimePopupView::OnBreakTimeFsComplete,
                                                            !BreaktimeTimerController::IsEnabled(), "break_time");
}

// The result is ignored, so the match resumes even if the interstitial failed. The controller is
// looked up with TryGet because the match may have ended meanwhile.
void PowersBreakTimePopupView::OnBreakTimeFsComplete(bool /*success*/) {
    if (const auto match = ServiceController::TryGet<GameplayController>()) {
        match->ResumeGame();
    }
}

} // namespace Corvel
