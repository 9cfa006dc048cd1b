/*
 * Runs the drop-down list of modes: it opens and closes the panel with tweens, fills one card per
 * enabled mode and passes a choice on. A click travels from a card's button through the card's
 * Clicked event, which carries its mode, to OnCardClicked, which tells the selector and closes the
 * list. Whether the list is open is read from the active state of `_content`, not from a flag.
 * Listeners of OpenStateChanged hear of a closing when it begins, before the panel is gone.
 */
#include "online/lobby/modes/PartyModeDropdownPanelView.h"

#include "core/storage/VandorStorage.h"
#include "engine/art/Art.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/data/Enum.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/tween/Ease.h"
#include "online/lobby/modes/PartyModeSelector.h"
#include "online/lobby/modes/PartyModeTheme.h"
#include "online/party/GameModeConfig.h"
#include "online/party/GameModeUtils.h"
#include "online/party/PartyModeService.h"
#include "sdk/analytics/MultiplayerTrackingHelper.h"

namespace Corvel {

namespace {

// Accepts an empty handle, so callers need not check optional parts first.
void SetShown(const Handle<Node>& node, bool shown) {
    if (node) {
        node->SetActive(shown);
    }
}

} // namespace

void PartyModeOptionCard::OnEnable() {
    if (_button) {
        _button->Clicked.Subscribe(this, &PartyModeOptionCard::OnClick);
    }
}

void PartyModeOptionCard::OnDisable() {
    if (_button) {
        _button->Clicked.Unsubscribe(this, &PartyModeOptionCard::OnClick);
    }
}

void PartyModeOptionCard::Apply(const std::string& displayName, const std::optional<std::string>& illustration,
                                const std::string& playerCount, bool selected, bool showNew) {
    if (_nameLabel) {
        _nameLabel->SetText(displayName);
    }
    // Without an illustration the picture keeps the sprite it had.
    if (_illustration && illustration) {
        _illustration->SetSprite(Art::Get(*illustration));
    }
    if (_countLabel) {
        _countLabel->SetText(playerCount);
    }
    SetShown(_selectedCheck, selected);
    SetShown(_selectedGlow, selected);
    SetShown(_newBadge, showNew);
}

bool PartyModeOptionCard::IsNewShown() const {
    return _newBadge && _newBadge->ActiveSelf();
}

void PartyModeDropdownPanelView::OnEnable() {
    _canvas = Owner().Get<Canvas>();
    // Puts the panel into its closed state before any click can arrive, whatever state the nodes
    // were built in.
    HideImmediate();
    for (const auto& card : _cards) {
        card->Clicked.Subscribe(this, &PartyModeDropdownPanelView::OnCardClicked);
    }
    if (_backgroundOverlayButton) {
        _backgroundOverlayButton->Clicked.Subscribe(this, &PartyModeDropdownPanelView::Close);
    }
}

void PartyModeDropdownPanelView::OnDisable() {
    for (const auto& card : _cards) {
        if (card) {
            card->Clicked.Unsubscribe(this, &PartyModeDropdownPanelView::OnCardClicked);
        }
    }
    if (_backgroundOverlayButton) {
        _backgroundOverlayButton->Clicked.Unsubscribe(this, &PartyModeDropdownPanelView::Close);
    }
    // Ends running tweens and leaves the nodes hidden, so the next enable does not find a
    // half-open panel.
    HideImmediate();
}

// Stays true while the closing tween runs, because the node is switched off only when that tween
// completes.
bool PartyModeDropdownPanelView::IsOpen() const {
    return _content && _content->ActiveSelf();
}

void PartyModeDropdownPanelView::StopAnimations() {
    _contentTween.Kill();
    _panelTween.Kill();
    _overlayTween.Kill();
}

// Closes without animation. The tweens are killed first, or they would go on changing scale and
// alpha of the hidden nodes. The event is raised even if the list was closed already, so listeners
// must bear repeated `false` values.
void PartyModeDropdownPanelView::HideImmediate() {
    StopAnimations();
    if (_canvas) {
        _canvas->SetOverrideSorting(false);
    }
    SetShown(_backgroundOverlay ? Handle<Node>(_backgroundOverlay->Owner()) : Handle<Node>{}, false);
    SetShown(_content, false);
    OpenStateChanged.Raise(false);
}

void PartyModeDropdownPanelView::Toggle() {
    if (IsOpen()) {
        Close();
    } else {
        Open();
    }
}

void PartyModeDropdownPanelView::Open() {
    // The cards are brought up to date before the panel becomes visible.
    Refresh();
    if (_canvas) {
        _canvas->SetOverrideSorting(true);
    }
    _content->SetActive(true);
    // A closing tween may still be under way; left alone, it would work against the new ones and
    // switch the panel off at its end.
    StopAnimations();
    // Only the height starts at zero. Since the layout puts the pivot on the top edge, the panel
    // unfolds downwards; OutBack carries it slightly past full height before it settles.
    _content->SetLocalScale({1.f, 0.f, 1.f});
    _contentTween = Tween::ScaleY(*_content, 1.f, OpenSeconds).Ease(Ease::OutBack).Unscaled();
    _panelGroup->SetAlpha(0.f);
    _panelTween = Tween::Fade(*_panelGroup, 1.f, OpenSeconds).Unscaled();
    _backgroundOverlay->Owner().SetActive(true);
    _backgroundOverlay->SetAlpha(0.f);
    _overlayTween = Tween::Fade(*_backgroundOverlay, 1.f, OpenSeconds).Unscaled();
    OpenStateChanged.Raise(true);
    MultiplayerTrackingHelper::ModeSelectionOpened();
}

void PartyModeDropdownPanelView::Close() {
    // IsOpen also proves that `_content` is set, which the tween below relies on.
    if (!IsOpen()) {
        return;
    }
    if (_canvas) {
        _canvas->SetOverrideSorting(false);
    }
    StopAnimations();
    // The node has to stay active until the fold is done, or the animation would not be seen. The
    // overlay below is handled the same way.
    _contentTween = Tween::ScaleY(*_content, 0.f, CloseSeconds).Ease(Ease::InBack).Unscaled().OnComplete(this, [this] {
        _content->SetActive(false);
    });
    _panelTween = Tween::Fade(*_panelGroup, 0.f, CloseSeconds).Unscaled();
    _overlayTween = Tween::Fade(*_backgroundOverlay, 0.f, CloseSeconds).Unscaled().OnComplete(this, [this] {
        _backgroundOverlay->Owner().SetActive(false);
    });
    // Raised at the start of the fold, so that listeners can animate along with it.
    OpenStateChanged.Raise(false);
}

void PartyModeDropdownPanelView::Refresh() {
    if (!_partyModeService.TryGet() || !_selector.TryGet()) {
        return;
    }
    const MultiplayerGameMode current = _selector->CurrentGameMode();
    if (_background && _theme) {
        _background->SetColor(_theme->GetTint(current));
    }
    // All cards go off first; the loop below turns on just those whose mode is enabled.
    for (const auto& card : _cards) {
        card->Owner().SetActive(false);
    }
    std::vector<const GameModeConfig*> modes;
    GameModeUtils::FillEnabledModesByPriority(modes);
    for (const GameModeConfig* config : modes) {
        const MultiplayerGameMode mode = config->GameMode;
        const auto card =
            std::ranges::find_if(_cards, [mode](const auto& candidate) { return candidate->Mode() == mode; });
        // An enabled mode for which the layout built no card is passed over.
        if (card == _cards.end()) {
            continue;
        }
        Node& node = (*card)->Owner();
        node.SetActive(true);
        // Moving each card to the end in turn leaves them in order of priority: cards built as
        // PaintBrawl, TeamBattle with priorities TeamBattle, PaintBrawl end up as TeamBattle,
        // PaintBrawl. The current mode never gets the new badge.
        node.SetAsLastSibling();
        (*card)->Apply(_theme ? _theme->GetDisplayName(mode) : Enum::Name(mode),
                       _theme ? _theme->GetOptionIllustration(mode) : std::nullopt,
                       PartyModeLabels::GetPlayerCount(_selector->GetConfig(mode)), mode == current,
                       mode != current && PartyModeDiscovery::ShowsNewBadge(mode));
    }
}

// Without the services the click merely closes the list, and nothing is tracked or stored.
void PartyModeDropdownPanelView::OnCardClicked(MultiplayerGameMode mode) {
    if (_partyModeService.TryGet() && _selector.TryGet()) {
        _selector->Select(mode);
        MultiplayerTrackingHelper::NewModeSelected(Enum::Name(mode));
        // Stores the enumerator's number, so renumbering MultiplayerGameMode would change the
        // meaning of values already saved.
        VandorStorage::SetInt(LastModeKey, static_cast<int>(mode));
    }
    Close();
}

} // namespace Corvel
