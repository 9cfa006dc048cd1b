#pragma once

#include "ui/framework/UIPopupView.h"

namespace Corvel {

class Label;
class UIPopupBackgroundBlit;
class UIButtonView;
namespace Kit {
class KeyShortcut;
}

struct GenericConfirmationPopupData : PopupData {
    std::string Title;
    std::string Body;
    std::string ConfirmText;
    std::string CancelText;
    /// Hears nothing if the popup is closed in any other way than by its buttons.
    std::function<void(bool confirmed)> ResultCallback;
    /// Whether the four texts are terms.
    bool LocalizeText = true;
    /// Escape answers as the confirm button does, where confirming is the safe answer ("Stay"), as Enter does.
    bool EscapeConfirms = false;
    /// Whether the game behind goes on while the question is up (an online match cannot pause): it stays in sight,
    /// dimmed and moving, where other questions hold a still picture of it.
    bool ShowsLiveGame = false;
};

/// Asks a question of yes or no.
class GenericConfirmationPopup final : public UIPopupViewWith<GenericConfirmationPopupData> {
public:
    static Ref<GenericConfirmationPopup> Build(Node& parent);

private:
    void OnWake() override;
    void Initialize(const GenericConfirmationPopupData& data) override;
    void Answer(bool confirmed);

    Handle<Label> _title;
    Handle<Label> _body;
    Handle<Label> _confirmText;
    Handle<Label> _cancelText;
    Handle<UIButtonView> _confirmButton;
    Handle<UIButtonView> _cancelButton;
    Handle<Kit::KeyShortcut> _escapeConfirms;
    Handle<Kit::KeyShortcut> _escapeCancels;
    Handle<UIPopupBackgroundBlit> _stillPicture;
    bool _resultReported = false;
};

} // namespace Corvel
