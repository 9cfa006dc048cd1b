#pragma once

#include "core/async/AsyncBehaviour.h"

namespace Corvel {

class UIButtonView;

/// Swaps two sets of components while a button is held down.
class UIButtonActivationHelperView final : public AsyncBehaviour {
public:
    /// Components that are disabled at once, and enabled after a delay in real time.
    struct ComponentSet {
        std::vector<Handle<Component>> Components;
        float Delay = 0.f;
    };

    UIButtonActivationHelperView(Handle<UIButtonView> button, ComponentSet whilePushed, ComponentSet whileReleased);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnPushed();
    void OnReleased();
    Task<> SwitchAsync(bool isPushed, float delay);

    Handle<UIButtonView> _uiButtonView;
    ComponentSet _whilePushed;
    ComponentSet _whileReleased;
};

} // namespace Corvel
