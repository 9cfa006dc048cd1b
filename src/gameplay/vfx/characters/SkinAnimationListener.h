#pragma once

#include "engine/object/Event.h"
#include "engine/scene/Component.h"

namespace Corvel {

class SkinView;

/// Passes on the events of the clips that the animator on its node plays.
class SkinAnimationListener final : public Component {
public:
    Event<> CustomEvent1;

    explicit SkinAnimationListener(Handle<SkinView> skinView) : _skinView(std::move(skinView)) {}

    void Landed();
    void TriggerCustomEvent1() { CustomEvent1.Raise(); }

private:
    void OnWake() override;

    Handle<SkinView> _skinView;
};

} // namespace Corvel
