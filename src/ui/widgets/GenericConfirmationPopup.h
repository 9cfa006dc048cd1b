#pragma once

#include "ui/framework/UIPopupView.h"

namespace Corvel {

class Label;
class UIButtonView;

struct GenericConfirmationPopupData : PopupData {
    std::string Title;
    std::string Body;
    std::string ConfirmText;
    std::string CancelText;
    /// Hears nothing if the popup is closed in any other way than by its buttons.
    std::function<void(bool confirmed)> ResultCallback;
    /// Whether the four texts are terms.
    bool LocalizeText = true;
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
    bool _resultReported = false;
};

} // namespace Corvel
