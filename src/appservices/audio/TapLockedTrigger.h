#pragma once

#include "engine/canvas/input/PointerEvent.h"
#include "engine/scene/Component.h"

namespace Corvel {

/// Answers a press on the locked button of its node with a dull knock; or, if asked, a press on the unlocked one.
class TapLockedTrigger final : public Component, public IPressHandler {
public:
    explicit TapLockedTrigger(bool onlyIfInteractable = false) : _onlyIfInteractable(onlyIfInteractable) {}

    void OnPointerDown(PointerEvent& event) override;

private:
    bool _onlyIfInteractable;
};

} // namespace Corvel
