#pragma once

#include "engine/animation/Gradient.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Corvel {

class Animator;
class Image;

/// A glow round the edges of the match's screen while the local player sees further.
class BetterVisionScreenView final : public Component {
public:
    static constexpr const char* Start = "Start";
    static constexpr const char* End = "End";
    /// Colour cycles a second.
    static constexpr float CycleSpeed = 0.15f;

    static Ref<BetterVisionScreenView> Build(Node& parent);

    void Activate(bool isActive) const;
    /// Binds the animator again.
    void Reset();

private:
    void OnUpdate() override;

    Handle<Animator> _anim;
    bool _overrideColor = true;
    std::vector<Handle<Image>> _colorImages;
    Gradient _gradient;
};

} // namespace Corvel
