#pragma once

#include "engine/canvas/input/PointerEvent.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Corvel {

class CanvasGroup;
class Image;
class Slider;
class Sprite;

/// The two pictures beside a setting.
struct SettingsIcons {
    Handle<Image> Icon;
    Ref<Sprite> Enabled;
    Ref<Sprite> Disabled;
};

/// Makes a switch of a slider: a tap on its node glides it to the other end.
class SettingsSliderHelper : public Component, public IPressHandler {
public:
    /// `onState` is the look that fades in with the value.
    SettingsSliderHelper(Handle<Slider> slider, Handle<CanvasGroup> onState, SettingsIcons icons);

    /// With the value that it is heading for, and with the one at which it has come to rest.
    Event<float> ValueChanging;
    Event<float> ValueChanged;

    /// Raises nothing.
    void Initialize(float value);
    virtual void SetValue(float value);
    void OnPointerUp(PointerEvent& event) override;

protected:
    Slider& GetSlider() const { return *_slider; }
    void SetValueInternal(float value) const;

private:
    void ShowIcon(bool isEnabled) const;

    Handle<Slider> _slider;
    Handle<CanvasGroup> _onState;
    SettingsIcons _icons;
    Tween _tween;
};

/// A slider that follows the finger, and so changes all the while until it is let go.
class SettingsVolumeSliderHelper final : public SettingsSliderHelper {
public:
    SettingsVolumeSliderHelper(Handle<Slider> slider, SettingsIcons icons);

    void SetValue(float value) override;
    void OnPointerUp(PointerEvent& event) override;

private:
    void OnWake() override;
};

} // namespace Corvel
