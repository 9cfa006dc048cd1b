/*
 * Drives a slider either as a two-way switch or as a volume control, with an icon that follows the
 * value. A switch announces its target at once, glides there and announces again at rest. A volume
 * control announces each step of the drag and then the value at release. Both write to the slider
 * without notifying it, so their own writes do not come back as changes.
 */
#include "meta/home/settings/SettingsSliderHelper.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/math/Vector.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

#include <utility>

namespace Corvel {

namespace {

constexpr float GlideSeconds = 0.33f;
constexpr Vector3 IconPunch{0.1f};
constexpr float IconPunchSeconds = 0.25f;

} // namespace

SettingsSliderHelper::SettingsSliderHelper(Handle<Slider> slider, Handle<CanvasGroup> onState, SettingsIcons icons)
    : _slider(std::move(slider)), _onState(std::move(onState)), _icons(std::move(icons)) {}

void SettingsSliderHelper::Initialize(float value) {
    // A glide still under way would overwrite the new value on its next step.
    _tween.Kill();
    SetValueInternal(value);
}

void SettingsSliderHelper::OnPointerUp(PointerEvent&) {
    // A tap during a glide is ignored. At rest, 0 goes to 1 and 1 goes to 0.
    if (!_tween.IsPlaying()) {
        SetValue(_slider->Value() < 1.f ? 1.f : 0.f);
    }
}

void SettingsSliderHelper::SetValue(float value) {
    ValueChanging.Raise(value);
    _tween.Kill();
    _tween = Tween::Value(this, _slider->Value(), value, GlideSeconds, [this](float now) { SetValueInternal(now); });
    // Runs on unscaled time, so the glide keeps its pace when game time is slowed or stopped.
    _tween.Unscaled().OnComplete(this, [this, value] { ValueChanged.Raise(value); });
}

void SettingsSliderHelper::SetValueInternal(float value) const {
    _slider->SetValueWithoutNotify(value);
    // Volume sliders have no such layer and pass null.
    if (_onState) {
        _onState->SetAlpha(value);
    }
    // On a glide up, the enabled picture comes with the first step above 0; on the way down it
    // stays until 0 is reached.
    ShowIcon(value > 0.f);
}

void SettingsSliderHelper::ShowIcon(bool isEnabled) const {
    const Ref<Sprite>& wanted = isEnabled ? _icons.Enabled : _icons.Disabled;
    // Called on each step of a glide or drag, so without this check the punch would start over
    // each time.
    if (_icons.Icon->GetSprite() == wanted) {
        return;
    }
    _icons.Icon->SetSprite(wanted);
    Node& icon = _icons.Icon->Owner();
    // A punch cut short leaves the icon at some scale in between, so it is set back to 1 before
    // the next one starts from there.
    Tween::KillAll(icon);
    icon.SetLocalScale(1.f);
    Tween::PunchScale(icon, IconPunch, IconPunchSeconds, /*vibrato=*/0).Unscaled();
}

SettingsVolumeSliderHelper::SettingsVolumeSliderHelper(Handle<Slider> slider, SettingsIcons icons)
    : SettingsSliderHelper(std::move(slider), nullptr, std::move(icons)) {}

void SettingsVolumeSliderHelper::OnWake() {
    GetSlider().ValueChanged.Subscribe(this, &SettingsVolumeSliderHelper::SetValue);
}

void SettingsVolumeSliderHelper::SetValue(float value) {
    // The slider already stands at this value after a drag; the call is what updates the icon.
    SetValueInternal(value);
    ValueChanging.Raise(value);
}

// Replaces the toggle of the base class: letting go reports where the slider stands and moves
// nothing.
void SettingsVolumeSliderHelper::OnPointerUp(PointerEvent&) {
    ValueChanged.Raise(GetSlider().Value());
}

} // namespace Corvel
