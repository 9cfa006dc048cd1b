#pragma once

#include "engine/canvas/Anchor.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Corvel {

class CanvasGroup;

/// The check mark of an item bought with the special offer: it lands on its card like a stamp, from twice its size.
class SpecialOfferCheckmarkView final : public Component {
public:
    static constexpr float ShowSeconds = 0.3f;
    static constexpr float StartScale = 2.f;

    /// Over a corner of `parent`, hidden.
    static Ref<SpecialOfferCheckmarkView> Build(Node& parent, Anchor corner = Anchor::TopRight);

    void Show();
    void Hide();

private:
    Handle<CanvasGroup> _group;
    Tween _scale;
    Tween _fade;
};

} // namespace Corvel
