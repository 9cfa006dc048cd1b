#pragma once

#include "engine/canvas/controls/Joystick.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/canvas/controls/TextInput.h"
#include "engine/canvas/controls/Toggle.h"
#include "ui/kit/Meters.h"

namespace Corvel::Kit {

/// A knob that slides between off and on.
Widget<Toggle> Switch(Node& parent, std::string name);
Widget<Toggle> Checkbox(Node& parent, std::string name);

/// A strip that keeps one of its tabs selected; as wide as its column or its parent.
Widget<ToggleGroup> Tabs(Node& parent, Ground ground = Ground::Color);

struct TabWidget : BasicWidget<TabWidget, Toggle> {
    Widget<Label> label;
};

/// One of the equal parts of a `Tabs` strip. The first starts selected.
TabWidget Tab(const Widget<ToggleGroup>& tabs, std::string name, const Caption& caption,
              const Tone& tone = Tones::Neutral);

/// As wide as its column or its parent.
Widget<Slider> SliderBar(Node& parent, std::string name, const Tone& tone = Tones::Neutral);
/// As wide as its column or its parent.
Widget<TextInput> TextField(Node& parent, std::string name, const Caption& placeholder = {});

/// The floating joystick, which takes presses all over its parent.
Widget<Joystick> Stick(Node& parent);

} // namespace Corvel::Kit
