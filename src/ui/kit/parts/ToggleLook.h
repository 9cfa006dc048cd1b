#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Corvel {
class CanvasGroup;
class RectTransform;
class Toggle;
} // namespace Corvel

namespace Corvel::Kit {

/// Eases a toggle's parts between their off and on looks.
class ToggleLook final : public Component {
public:
    explicit ToggleLook(Toggle& toggle);

    void ShowWhenOn(CanvasGroup& group) { _shownWhenOn.emplace_back(group); }
    /// The toggle's whole look, which fades while the toggle takes no clicks, so that it does not read as one to press.
    void DimWhenLocked(CanvasGroup& whole) { _whole = whole; }
    /// The knob lies `travel` to the right of its anchor when on, and as far to the left when off.
    void Slide(RectTransform& knob, float travel);

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnLateUpdate() override;

private:
    void ShowLocked(bool isInteractable);

    Handle<Toggle> _toggle;
    std::vector<Handle<CanvasGroup>> _shownWhenOn;
    Handle<RectTransform> _knob;
    Handle<CanvasGroup> _whole;
    float _travel = 0.f;
    float _blend = 0.f;
    /// A view sets its toggles as it opens, which must not play as a change.
    bool _snaps = true;
};

} // namespace Corvel::Kit
