#pragma once

#include "engine/assets/AssetHandle.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "online/party/MultiplayerGameMode.h"

#include <optional>
#include <vector>

namespace Corvel {

class Button;
class CanvasGroup;
class PartyModeTheme;
class RectTransform;
class TemplateAsset;

/// The rules of one party mode as steps with arrows between them: the content of the explainer, one template per mode.
class PartyExplainerPanelView final : public Component {
public:
    /// The three steps of a mode, as terms.
    static Ref<PartyExplainerPanelView> Build(Node& parent, std::vector<std::string> steps,
                                              std::vector<std::string> icons);

    const std::vector<Handle<RectTransform>>& ArrowDividers() const { return _arrowDividers; }

private:
    std::vector<Handle<RectTransform>> _arrowDividers;
};

/// Explains the rules of the party's mode, with a panel that it loads for that mode.
class PartyExplainerPopupView final : public Component {
public:
    static Ref<PartyExplainerPopupView> Build(Node& parent);
    /// The panels of the modes, as templates by key.
    static void RegisterPanels();

    Event<> OnOpening;
    Event<> OnClosing;

    void SetMode(MultiplayerGameMode mode);
    void Open();
    void Close();

    const Handle<PartyExplainerPanelView>& Panel() const { return _panel; }
    bool IsShown() const;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { ReleasePanel(); }
    void LoadPanel(MultiplayerGameMode mode);
    void ReleasePanel();

    Handle<Button> _noThanksView;
    Handle<CanvasGroup> _content;
    Handle<CanvasGroup> _popup;
    Handle<Node> _panelParent;
    const PartyModeTheme* _theme = nullptr;
    Handle<PartyExplainerPanelView> _panel;
    std::optional<MultiplayerGameMode> _panelMode;
    AssetHandle<TemplateAsset> _panelHandle;
    Tween _show;
};

/// The lobby's subtitle, which steps aside while the explainer is open.
class PartySubtitleView final : public Component {
public:
    float FadeSpeed = 0.2f;
    Handle<PartyExplainerPopupView> ExplainerPopup;

    void Show();
    void Hide();

private:
    void OnEnable() override;
    void OnDisable() override;

    Handle<CanvasGroup> _canvasGroup;
    Tween _fade;
};

class PartyDrawerCloseHelper;

/// A panel that slides up from the bottom edge, closed by a tap beside it.
class PartyDrawerPanel final : public Component {
public:
    Handle<RectTransform> PanelRect;
    Handle<PartyDrawerCloseHelper> CloseHelper;

    void Open();
    void Close();
    bool IsOpen() const;

private:
    Tween _slide;
    /// Where the panel stands when open: one panel's height above where it waits.
    std::optional<Vector2> _rest;
};

/// The area around a drawer whose tap closes it.
class PartyDrawerCloseHelper final : public Component {
public:
    Handle<PartyDrawerPanel> PanelView;

    void OnClick();
};

} // namespace Corvel
