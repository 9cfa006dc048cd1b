#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/canvas/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

namespace Corvel {

/// The marker that slides under the active tab.
class NavBarSelection final : public AsyncBehaviour {
public:
    explicit NavBarSelection(Graphic& image) : _image(image) {}

    void Animate(Node& target, bool disableSelection) { AnimateAsync(target, disableSelection).Forget(); }
    void SetShown(bool isShown) const { _image->SetEnabled(isShown); }

private:
    static constexpr float Duration = 0.15f;

    Task<> AnimateAsync(Handle<Node> target, bool disableSelection) {
        // A bar that was only just shown has not been placed yet.
        co_await NextFrame(InitMainTokenSource());
        _motion.Kill();
        _motion = Tween::Sequence()
                      .Unscaled()
                      .Append(Tween::LocalMoveX(Owner(), target->LocalPosition().x, Duration).Ease(Ease::OutExpo))
                      .Join(Tween::Fade(*_image, disableSelection ? 0.f : 1.f, Duration));
    }

    Handle<Graphic> _image;
    Tween _motion;
};

} // namespace Corvel
