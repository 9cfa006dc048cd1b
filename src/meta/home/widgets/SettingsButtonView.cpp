/*
 * Turns the gear when the settings are clicked, and turns it back when the settings popup closes
 * or a popup of another kind opens.
 */
#include "meta/home/widgets/SettingsButtonView.h"

#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "engine/math/Vector.h"
#include "engine/scene/Node.h"
#include "meta/home/settings/SettingsPopupViewV2.h"
#include "ui/framework/UIController.h"
#include "ui/framework/UIPopupView.h"

namespace Corvel {

namespace {

constexpr float TurnedDegrees = -160.f;
constexpr float TurnSeconds = 0.3f;

} // namespace

void SettingsButtonView::OnStart() {
    EventBus::SettingsClick.Subscribe(this, [this] { TurnTo(TurnedDegrees); });
    if (const auto ui = ServiceController::TryGet<UIController>()) {
        ui->PopupOpened.Subscribe(this, &SettingsButtonView::OnPopupOpened);
        ui->PopupClosed.Subscribe(this, &SettingsButtonView::OnPopupClosed);
        ui->PopupForciblyClosed.Subscribe(this, &SettingsButtonView::OnPopupClosed);
    }
}

void SettingsButtonView::OnPopupOpened(const Handle<UIPopupView>& popup) {
    // The opening of the settings popup itself is ignored, as turning to 0 here would undo the
    // turn that the click began.
    if (!popup.As<SettingsPopupViewV2>()) {
        TurnTo(0.f);
    }
}

void SettingsButtonView::OnPopupClosed(const Handle<UIPopupView>& popup) {
    if (popup.As<SettingsPopupViewV2>()) {
        TurnTo(0.f);
    }
}

void SettingsButtonView::TurnTo(float degrees) {
    // One turn at a time: a new one starts from the angle the gear has reached. Being unscaled, it
    // also runs while game time is stopped.
    _turn.Kill();
    _turn = Tween::LocalRotate(*_icon, Vector3(0.f, 0.f, degrees), TurnSeconds).Unscaled();
}

} // namespace Corvel
