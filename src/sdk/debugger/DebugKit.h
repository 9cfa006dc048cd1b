#pragma once

#include "ui/kit/Kit.h"

#include <string>
#include <string_view>

namespace Corvel::DebugKit {

// What the rows of the debug menu are made of, for their layout files. Nothing here is translated.

inline constexpr float RowHeight = 96.f;
inline constexpr float TextSize = 40.f;
inline constexpr float Gap = 16.f;

/// A row is named after its label, so that the driver can find it; a path allows no '/'.
std::string NodeName(std::string_view label);
/// Makes a node a row that grows with its texts.
Kit::Widget<> AsLine(Node& node, float minHeight = RowHeight);
/// Words on the left of a row, which wrap in the room that is left.
Kit::Widget<Label> Caption(Node& parent, std::string_view text);
/// Named "Input".
Kit::Widget<TextInput> Input(Node& parent);
/// Named "Button".
Kit::PlateButton Action(Node& parent, const std::string& title);
/// A small square button with a sign.
Kit::PlateButton Step(Node& parent, std::string name, std::string_view art);

} // namespace Corvel::DebugKit
