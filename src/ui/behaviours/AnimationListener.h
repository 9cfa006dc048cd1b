#pragma once

#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"

namespace Corvel {

/// Raises the clip events of these names that the animator on its node reaches.
class AnimationListener final : public Component {
public:
    Event<> Trigger1;
    Event<> Trigger2;
    Event<> Trigger3;

private:
    void OnWake() override {
        Animator& animator = *Owner().Get<Animator>();
        animator.OnEvent("Trigger1", this, [this] { Trigger1.Raise(); });
        animator.OnEvent("Trigger2", this, [this] { Trigger2.Raise(); });
        animator.OnEvent("Trigger3", this, [this] { Trigger3.Raise(); });
    }
};

} // namespace Corvel
