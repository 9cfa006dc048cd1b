#pragma once

#include "core/services/CachedService.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "online/party/MultiplayerGameMode.h"

#include <optional>
#include <string>
#include <vector>

namespace Corvel {

class Button;
class Canvas;
class CanvasGroup;
class Image;
class Label;
class PartyModeSelector;
class PartyModeService;
class PartyModeTheme;

/// One mode in the list of modes: its picture, name and player count, with marks for the chosen and the new one.
class PartyModeOptionCard final : public Component {
public:
    static Ref<PartyModeOptionCard> Build(Node& parent, MultiplayerGameMode mode, const PartyModeTheme& theme);

    Event<MultiplayerGameMode> Clicked;

    MultiplayerGameMode Mode() const { return _mode; }
    void Apply(const std::string& displayName, const std::optional<std::string>& illustration,
               const std::string& playerCount, bool selected, bool showNew);

    bool IsNewShown() const;

private:
    friend class PartyModeDropdownPanelView;

    void OnEnable() override;
    void OnDisable() override;
    void OnClick() { Clicked.Raise(_mode); }

    MultiplayerGameMode _mode = MultiplayerGameMode::PaintBrawl;
    Handle<Image> _illustration;
    Handle<Label> _nameLabel;
    Handle<Label> _countLabel;
    Handle<Node> _selectedCheck;
    Handle<Node> _selectedGlow;
    Handle<Node> _newBadge;
    Handle<Button> _button;
};

/// The host's list of party modes, which drops down from the mode pill, one card for each enabled mode in order of
/// priority.
class PartyModeDropdownPanelView final : public Component {
public:
    static constexpr const char* LastModeKey = "mp_last_mode";
    static constexpr float OpenSeconds = 0.18f;
    static constexpr float CloseSeconds = 0.12f;

    /// Covers `parent`: the panel hangs below `top`, over a dimmer that closes it.
    static Ref<PartyModeDropdownPanelView> Build(Node& parent, float top);

    Event<bool> OpenStateChanged;

    bool IsOpen() const;
    void Toggle();
    void Open();
    void Close();
    void HideImmediate();
    void Refresh();

    const std::vector<Handle<PartyModeOptionCard>>& Cards() const { return _cards; }
    void OnCardClicked(MultiplayerGameMode mode);

private:
    void OnEnable() override;
    void OnDisable() override;
    void StopAnimations();

    CachedService<PartyModeService> _partyModeService;
    CachedService<PartyModeSelector> _selector;
    Handle<Canvas> _canvas;
    const PartyModeTheme* _theme = nullptr;
    Handle<Node> _content;
    Handle<CanvasGroup> _panelGroup;
    Handle<Image> _background;
    std::vector<Handle<PartyModeOptionCard>> _cards;
    Handle<CanvasGroup> _backgroundOverlay;
    Handle<Button> _backgroundOverlayButton;
    Tween _contentTween;
    Tween _panelTween;
    Tween _overlayTween;
};

} // namespace Corvel
