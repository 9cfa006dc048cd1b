/*
 * Shows the current party mode on a pill and lets the host open the list of modes from it. Refresh
 * fills in what belongs to the mode, while RefreshHostState decides whether the pill looks and
 * acts like a button. A mode change from the selector plays a flip that calls Refresh halfway, and
 * the panel's open state turns the chevron. The two share the button image, where one sets the
 * colour and the other the alpha.
 */
#include "online/lobby/modes/PartyModePillView.h"

#include "engine/art/Art.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/tween/Ease.h"
#include "online/lobby/modes/PartyModeDropdownPanelView.h"
#include "online/lobby/modes/PartyModeSelector.h"
#include "online/lobby/modes/PartyModeTheme.h"
#include "online/party/GameModeConfig.h"
#include "online/party/GameModeUtils.h"
#include "online/party/PartyModeService.h"
#include "online/simulation/model/RuntimeConfig.h"

#include <optional>

namespace Corvel {

namespace {

constexpr float ChevronSeconds = 0.15f;

// Counts the same list from which the drop-down fills its cards.
int EnabledModeCount() {
    std::vector<const GameModeConfig*> modes;
    GameModeUtils::FillEnabledModesByPriority(modes);
    return static_cast<int>(modes.size());
}

} // namespace

void PartyModePillView::OnEnable() {
    if (_button) {
        _button->Clicked.Subscribe(this, &PartyModePillView::OnClick);
    }
    if (_panel) {
        _panel->OpenStateChanged.Subscribe(this, &PartyModePillView::OnPanelOpenStateChanged);
    }
    if (_chevron) {
        _chevron->SetLocalEulerAngles({0.f, 0.f, 0.f});
    }
    // Both services are needed before either is subscribed to. `_subscribed` records that it
    // happened, so OnDisable undoes only what was done here.
    if (_partyModeService.TryGet() && _selector.TryGet()) {
        _partyModeService->OnHostChanged.Subscribe(this, &PartyModePillView::OnHostChanged);
        _partyModeService->OnInteractionsBlockedChanged.Subscribe(this,
                                                                  &PartyModePillView::OnInteractionsBlockedChanged);
        _selector->OnGameModeChanged.Subscribe(this, &PartyModePillView::OnModeChanged);
        _subscribed = true;
        // Fills the pill at once, without a flip, and catches up with a mode that changed while
        // the view was disabled.
        Refresh(_selector->CurrentGameMode());
    }
    // Runs without the services too and then gives the pill its plain look without a choice.
    RefreshHostState();
}

void PartyModePillView::OnDisable() {
    if (_button) {
        _button->Clicked.Unsubscribe(this, &PartyModePillView::OnClick);
    }
    if (_panel) {
        _panel->OpenStateChanged.Unsubscribe(this, &PartyModePillView::OnPanelOpenStateChanged);
    }
    _chevronTween.Kill();
    if (_chevron) {
        _chevron->SetLocalEulerAngles({0.f, 0.f, 0.f});
    }
    ResetFlip();
    // The exchange clears the flag along with the test, so a second disable does nothing. Each
    // service is looked up again on its own, and one that is gone does not keep the other from
    // being unsubscribed.
    if (std::exchange(_subscribed, false)) {
        if (_partyModeService.TryGet()) {
            _partyModeService->OnHostChanged.Unsubscribe(this, &PartyModePillView::OnHostChanged);
            _partyModeService->OnInteractionsBlockedChanged.Unsubscribe(
                this, &PartyModePillView::OnInteractionsBlockedChanged);
        }
        if (_selector.TryGet()) {
            _selector->OnGameModeChanged.Unsubscribe(this, &PartyModePillView::OnModeChanged);
        }
    }
}

void PartyModePillView::RefreshHostState() {
    const bool hasService = _partyModeService.TryGet() != nullptr;
    // There is a choice only for the host and only with at least two enabled modes. Blocking is
    // kept apart: a blocked host with two modes still sees the chevron and the wide pill, but the
    // button does not react.
    const bool choice = hasService && _partyModeService->IsCurrentHost() && EnabledModeCount() > 1;
    const bool blocked = hasService && _partyModeService->InteractionsBlocked();
    if (_button) {
        _button->SetInteractable(choice && !blocked);
    }
    if (_chevron) {
        _chevron->SetActive(choice);
    }
    for (const auto& image : {_buttonImage, _buttonOutline}) {
        if (image) {
            // Hidden through alpha alone, so the images stay active and keep their colour.
            image->SetAlpha(choice ? 1.f : 0.f);
        }
    }
    if (_outlineRect) {
        const Vector2 min = _outlineRect->OffsetMin();
        // Moves only the bottom edge; the left one keeps its value.
        _outlineRect->SetOffsetMin({min.x, choice ? OutlineBottomHost : OutlineBottomNonHost});
    }
    if (_pillRect) {
        _pillRect->SetSize({choice ? HostPillWidth : NonHostPillWidth, _pillRect->Size().y});
    }
    if (_chevronDivider) {
        _chevronDivider->SetFillAmount(choice ? DividerFillHost : 1.f);
    }
    // A list opened earlier must not stay usable once the right to choose is lost or blocked.
    // Close does nothing if it is shut.
    if ((!choice || blocked) && _panel) {
        _panel->Close();
    }
    if (_discoverBadge) {
        _discoverBadge->SetActive(choice && PartyModeDiscovery::HasNewMode());
    }
}

void PartyModePillView::Refresh(MultiplayerGameMode mode) {
    if (!_partyModeService.TryGet() || !_selector.TryGet()) {
        return;
    }
    if (_theme) {
        if (_background) {
            _background->SetColor(_theme->GetTint(mode));
        }
        // A mode without an icon leaves the previous sprite in place.
        if (const auto icon = _theme->GetIcon(mode); icon && _icon) {
            _icon->SetSprite(Art::Get(*icon));
        }
        if (_nameLabel) {
            _nameLabel->SetLocalizedText([theme = _theme, mode] { return theme->GetDisplayName(mode); });
        }
        if (_buttonImage) {
            // Keeps the present alpha, as RefreshHostState uses it to hide the image; taking the
            // theme's alpha could make it show for a guest.
            _buttonImage->SetColor(_theme->GetLipColor(mode).WithAlpha(_buttonImage->GetColor().a));
        }
    }
    if (_countLabel) {
        const Simulation::RuntimeConfig* config = _selector->GetConfig(mode);
        // The function keeps its own copy of the config instead of the selector's pointer, so it
        // does not depend on how long that object lives. A null config becomes an empty optional
        // and is passed on as null again.
        _countLabel->SetLocalizedText([config = config ? std::optional(*config) : std::nullopt] {
            return PartyModeLabels::GetPlayerCount(config ? &*config : nullptr);
        });
    }
}

void PartyModePillView::OnModeChanged(MultiplayerGameMode mode) {
    PlayFlip(mode);
    RefreshHostState();
    if (_panel) {
        _panel->Close();
    }
}

void PartyModePillView::PlayFlip(MultiplayerGameMode mode) {
    if (!_flipTarget) {
        Refresh(mode);
        return;
    }
    // Stops a flip still under way and restores full scale, so the new one starts from a whole
    // pill. If the old flip had not reached its Refresh, the new one supplies the later mode.
    ResetFlip();
    Node& target = *_flipTarget;
    // The contents change at the moment the height is zero, which hides the swap.
    _flipTween = Tween::Sequence()
                     .Append(Tween::ScaleY(target, 0.f, FlipCloseSeconds).Ease(Ease::InSine))
                     .AppendCallback(this, [this, mode] { Refresh(mode); })
                     .Append(Tween::ScaleY(target, 1.f, FlipOpenSeconds).Ease(Ease::OutBack))
                     .Unscaled()
                     .OnComplete(this, [this] { ResetFlip(); });
}

void PartyModePillView::ResetFlip() {
    _flipTween.Kill();
    _flipTween = {};
    if (_flipTarget) {
        // Needed after a kill, which may leave the pill squeezed at any height between zero and
        // full.
        _flipTarget->SetLocalScale(Vector3(1.f));
    }
}

void PartyModePillView::OnPanelOpenStateChanged(bool open) {
    if (_canvas) {
        // Done before the chevron check, so the sorting follows the panel even on a pill without a
        // chevron.
        _canvas->SetOverrideSorting(open);
    }
    if (!_chevron) {
        return;
    }
    // Opening and closing in quick succession would otherwise leave two tweens turning the same
    // node.
    _chevronTween.Kill();
    _chevronTween = Tween::LocalRotate(*_chevron, {0.f, 0.f, open ? 180.f : 0.f}, ChevronSeconds).Unscaled();
}

void PartyModePillView::OnClick() {
    // No check for the host here: RefreshHostState keeps the button from reacting when there is no
    // choice.
    if (_panel) {
        _panel->Toggle();
    }
}

} // namespace Corvel
