#pragma once

#include "engine/input/Input.h"
#include "engine/scene/Component.h"

#include <string>
#include <string_view>

namespace Corvel::Kit {

/// Words a label's hint for what the player holds: "Tap to open!" while the pointer or a finger was used last, the
/// same hint that names Enter once the keys were, and the one that names the pad's A for a pad. The label's term is
/// the pointer's, set whenever its view likes; the others are that term with "/Keys" and "/Pad". A term that has no
/// such words stays as it is.
class InputPrompt final : public Component {
public:
    /// The term that words `term` for the device that was used last.
    static std::string TermFor(std::string_view term);

private:
    void OnLateUpdate() override;

    /// What the label was last worded for, so that a frame in which neither changed costs nothing.
    InputDevice _device = InputDevice::Pointer;
    std::string _worded;
};

} // namespace Corvel::Kit
