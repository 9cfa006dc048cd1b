#include "ui/toasts/ToastController.h"

#include "core/signals/EventBus.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/text/Localization.h"
#include "ui/framework/UIController.h"
#include "ui/toasts/GeneralToastView.h"

#include <algorithm>

namespace Corvel {
namespace {

/// From a popup's panel down to the middle of a toast that stands under it, in canvas units.
constexpr float UnderPanelDrop = 110.f;
/// The least room from the bottom of the screen to the middle of a toast, in canvas units: a panel that reaches lower
/// has the toast over its foot rather than off the screen.
constexpr float LeastRise = 90.f;

} // namespace

void ToastController::OnServiceInitialize() {
    EventBus::GameStartedAllModes.Subscribe(this, [this](GameMode) { Hide(); });
    ServiceController::Get<UIController>()->ScreenClosed.Subscribe(this, [this](const auto&) { Hide(true); });
}

void ToastController::OnDestroy() {
    EventBus::GameStartedAllModes.UnsubscribeAll(this);
}

void ToastController::Show(std::string_view text, float positionOffset, int orderInLayer) {
    ShowStarRequirement(text, 0, positionOffset, orderInLayer);
}

void ToastController::ShowLocalizedToast(std::string_view localizationKey, std::string_view fallbackText,
                                         float positionOffset, int orderInLayer) {
    Show(Localization::TranslateOr(localizationKey, fallbackText), positionOffset, orderInLayer);
}

void ToastController::ShowLocalizedToastUnder(const RectTransform& panel, std::string_view localizationKey,
                                              std::string_view fallbackText, int orderInLayer) {
    const RectTransform& screen = RectTransform::Of(_generalToastView->Owner());
    const auto corners = screen.WorldCorners();
    const float worldPerUnit = (corners[1].y - corners[0].y) / screen.GetRect().Size().y;
    const float restingY =
        std::max(panel.WorldCorners()[0].y - UnderPanelDrop * worldPerUnit, corners[0].y + LeastRise * worldPerUnit);
    ShowLocalizedToast(localizationKey, fallbackText, restingY - _generalToastView->RestingY(), orderInLayer);
}

void ToastController::ShowStarRequirement(std::string_view text, int starRequirement, float positionOffset,
                                          int orderInLayer) {
    _canvas->SetSortingOrder(orderInLayer);
    _generalToastView->PositionOffset = {0.f, positionOffset, 0.f};
    _generalToastView->Show(text, starRequirement);
}

void ToastController::Hide(bool animated) {
    _generalToastView->Hide(animated);
}

} // namespace Corvel
