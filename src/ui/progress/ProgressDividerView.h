#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Corvel {

/// A streak of light at the end of a bar's fill, which flashes while that grows.
class ProgressDividerView final : public Component {
public:
    /// On the right edge of `parent`, and clear at first.
    static Ref<ProgressDividerView> Build(Node& parent);

    /// It begins to fade after `duration`.
    void Play(float duration);
    void Fade(float alpha, float duration);
    void SetColor(const Color& color) const;

private:
    Handle<Image> _colorImage;
    Handle<CanvasGroup> _canvasGroup;
    Tween _fade;
};

} // namespace Corvel
