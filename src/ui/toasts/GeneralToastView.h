#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <string_view>

namespace Corvel {

class Label;

/// The toast's body, which pops up, drifts upwards and fades.
class GeneralToastView final : public Component {
public:
    static Ref<GeneralToastView> Build(Node& parent);

    /// Added to both ends of its way, in world units.
    Vector3 PositionOffset{0.f};

    void Show(std::string_view message, int starReq = 0);
    /// Where the middle of the body comes to rest without an offset, in world units.
    float RestingY() const;
    void Hide(bool animated = false);
    void SelfDisable();

private:
    void OnDisable() override;

    Handle<CanvasGroup> _content;
    Handle<Label> _text;
    Handle<Node> _from;
    Handle<Node> _to;
    Handle<Node> _starGroup;
    Handle<Label> _starLabel;
    Tween _animation;
    bool _hiding = false;
};

} // namespace Corvel
