#pragma once

#include "engine/scene/Component.h"

namespace Corvel {
class CanvasGroup;
class Selectable;
} // namespace Corvel

namespace Corvel::Kit {

class Plate;

/// Greys a control's plate and content while the control is not interactable.
class LockedLook final : public Component {
public:
    LockedLook(Selectable& control, Plate& plate, CanvasGroup& content);

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(bool isInteractable);

    Handle<Selectable> _control;
    Handle<Plate> _plate;
    Handle<CanvasGroup> _content;
};

} // namespace Corvel::Kit
