/*
 * Rewords a label for the device used last by swapping the suffix of its term. OnLateUpdate writes
 * the result back to the label, so TermFor must accept its own output: it strips a device suffix
 * before it adds one.
 */
#include "ui/kit/parts/InputPrompt.h"

#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"

#include <fmt/format.h>

namespace Corvel::Kit {
namespace {

constexpr std::string_view KeysSuffix = "/Keys";
constexpr std::string_view PadSuffix = "/Pad";

/// The pointer's term of a term that may be worded for another device.
std::string_view PointerTerm(std::string_view term) {
    for (const std::string_view suffix : {KeysSuffix, PadSuffix}) {
        if (term.ends_with(suffix)) {
            return term.substr(0, term.size() - suffix.size());
        }
    }
    return term;
}

} // namespace

std::string InputPrompt::TermFor(std::string_view term) {
    const std::string_view pointer = PointerTerm(term);
    const InputDevice device = Input::LastDevice();
    if (device == InputDevice::Pointer) {
        return std::string(pointer);
    }
    // On a pad, "Open/Keys" is cut to "Open" and tried as "Open/Pad"; if there is no such term,
    // "Open" is used.
    std::string worded = fmt::format("{}{}", pointer, device == InputDevice::Pad ? PadSuffix : KeysSuffix);
    return Localization::HasTerm(worded) ? worded : std::string(pointer);
}

void InputPrompt::OnLateUpdate() {
    const auto label = Owner().Get<Label>();
    const InputDevice device = Input::LastDevice();
    if (!label || label->Term().empty() || (device == _device && label->Term() == _worded)) {
        return;
    }
    _device = device;
    // Stored even when it equals the label's term, so a term without device wording is looked up
    // once, not in every frame.
    _worded = TermFor(label->Term());
    if (_worded != label->Term()) {
        label->SetTerm(_worded);
    }
}

} // namespace Corvel::Kit
