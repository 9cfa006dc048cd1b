#pragma once

#include "engine/object/Event.h"
#include "engine/scene/Component.h"

namespace Corvel {

class CharacterAnimatorController;
class SkinView;

/// Passes on the events of the clips that the animator on its node plays, and tells the animator's controller when
/// the node comes back on, as the animator then has forgotten its parameters.
class SkinAnimationListener final : public Component {
public:
    Event<> CustomEvent1;

    SkinAnimationListener(Handle<SkinView> skinView, Handle<CharacterAnimatorController> controller)
        : _skinView(std::move(skinView)), _controller(std::move(controller)) {}

    void Landed();
    void TriggerCustomEvent1() { CustomEvent1.Raise(); }

private:
    void OnWake() override;
    void OnEnable() override;

    Handle<SkinView> _skinView;
    Handle<CharacterAnimatorController> _controller;
};

} // namespace Corvel
