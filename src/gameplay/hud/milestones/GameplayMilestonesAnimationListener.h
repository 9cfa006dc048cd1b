#pragma once

#include "engine/animation/Animator.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"

namespace Corvel {

/// Passes on the "End" event of the animator on its node.
class GameplayMilestonesAnimationListener final : public Component {
public:
    static constexpr const char* EndEvent = "End";

    Event<> AnimationEnded;

    void OnAnimationEnd() const { AnimationEnded.Raise(); }

private:
    void OnWake() override {
        Owner().Get<Animator>()->OnEvent(EndEvent, this, [this] { OnAnimationEnd(); });
    }
};

} // namespace Corvel
