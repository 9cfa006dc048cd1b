/*
 * Waking subscribes the component to a service's value event and to its own button, and only then
 * marks it initialized. Each frame it calls the service's update itself, which raises that event
 * straight back into OnValueChanged. Clicks and position changes go out as the component's own
 * events.
 */
#include "core/codingstandard/VandorCodingStandard.h"

#include "core/codingstandard/SimpleManagerService.h"
#include "core/logging/VandorLogger.h"
#include "core/time/ITimeController.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"

namespace Corvel {

namespace {

constexpr float MoveSeconds = 0.5f;

} // namespace

const std::string& VandorCodingStandard::TitleText() const {
    return _title->Text();
}

void VandorCodingStandard::SetPosition(Vector3 position) {
    _position = position;
    if (_title) {
        Tween::LocalMove(_title->Owner(), position, MoveSeconds);
    }
    // The tween has only just begun, so listeners receive the target and not where the title is
    // now.
    PositionChanged.Raise(position);
}

void VandorCodingStandard::OnWake() {
    const auto manager = _simpleManager.TryGet();
    if (!manager) {
        VandorLogger::LogError("Example error message");
        return;
    }
    // No unsubscribing is needed: an event skips a subscriber that was destroyed.
    manager->ValueChanged.Subscribe(this, &VandorCodingStandard::OnValueChanged);
    _button->Clicked.Subscribe(this, &VandorCodingStandard::Callback_OnButtonClicked);
    _isInitialized = true;
}

void VandorCodingStandard::OnUpdate() {
    // Counts frames, not seconds: each frame that falls in an even second adds one, so the pace
    // follows the frame rate.
    if (const auto clock = _timeController.TryGet(); clock && clock->LocalNow().Second() % 2 == 0) {
        ++_counter;
    }
    if (const auto manager = _simpleManager.TryGet()) {
        manager->Update();
    }
    _image->SetColor(Lerp(Colors::White, Colors::Black, Math::PingPong(Time::Now(), 1.f)));
}

void VandorCodingStandard::Callback_OnButtonClicked() {
    VandorLogger::Log("Button clicked");
    ButtonClicked.Raise();
}

void VandorCodingStandard::OnValueChanged() {
    VandorLogger::Log("Value changed");
}

} // namespace Corvel
