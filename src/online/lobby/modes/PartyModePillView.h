#pragma once

#include "core/services/CachedService.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "online/party/MultiplayerGameMode.h"

namespace Corvel {

class Button;
class Canvas;
class Image;
class Label;
class PartyModeDropdownPanelView;
class PartyModeSelector;
class PartyModeService;
class PartyModeTheme;
class RectTransform;

/// The pill in the lobby that names the party's mode and how many play it. For a host with a choice of modes it is a
/// button that drops the list of modes down; it flips over when the mode changes.
class PartyModePillView final : public Component {
public:
    static constexpr float FlipCloseSeconds = 0.07f;
    static constexpr float FlipOpenSeconds = 0.11f;
    static constexpr float HostPillWidth = 540.f;
    static constexpr float NonHostPillWidth = 460.f;
    static constexpr float OutlineBottomHost = -1.5f;
    static constexpr float OutlineBottomNonHost = 3.75f;
    static constexpr float DividerFillHost = 0.835f;

    static Ref<PartyModePillView> Build(Node& parent, const Handle<PartyModeDropdownPanelView>& panel);

    const Handle<Button>& GetButton() const { return _button; }

    void RefreshHostState();
    void Refresh(MultiplayerGameMode mode);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnClick();
    void OnModeChanged(MultiplayerGameMode mode);
    void OnHostChanged() { RefreshHostState(); }
    void OnInteractionsBlockedChanged(bool /*blocked*/) { RefreshHostState(); }
    void OnPanelOpenStateChanged(bool open);
    void PlayFlip(MultiplayerGameMode mode);
    void ResetFlip();

    CachedService<PartyModeService> _partyModeService;
    CachedService<PartyModeSelector> _selector;
    bool _subscribed = false;
    Handle<Canvas> _canvas;
    Tween _flipTween;
    Tween _chevronTween;
    const PartyModeTheme* _theme = nullptr;
    Handle<Image> _background;
    Handle<Image> _buttonImage;
    Handle<Image> _buttonOutline;
    Handle<RectTransform> _outlineRect;
    Handle<Image> _icon;
    Handle<Label> _nameLabel;
    Handle<Label> _countLabel;
    Handle<Node> _chevron;
    Handle<Node> _discoverBadge;
    Handle<Button> _button;
    Handle<PartyModeDropdownPanelView> _panel;
    Handle<Image> _chevronDivider;
    Handle<RectTransform> _pillRect;
    Handle<Node> _flipTarget;
};

} // namespace Corvel
