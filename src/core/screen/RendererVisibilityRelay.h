#pragma once

#include "engine/object/Event.h"
#include "engine/scene/Component.h"

namespace Corvel {

/// Tells when the renderer on its node comes into some camera's view, and when it has left them all.
class RendererVisibilityRelay final : public Component {
public:
    Event<bool> VisibilityChanged;

private:
    void OnWake() override;
    void OnDestroy() override { VisibilityChanged.Clear(); }
};

} // namespace Corvel
