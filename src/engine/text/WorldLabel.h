#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace Corvel {

class Canvas;
class Label;

/// Text among the things of the world, such as a name above a player. It lies in its node's x-y plane, centred on it.
class WorldLabel final : public Component {
public:
    /// A font size of this much is one world unit.
    static constexpr float PointsPerUnit = 100.f;

    /// `area`, in world units, is what the text wraps, shrinks and aligns in.
    static Ref<WorldLabel> Build(Node& parent, Vector2 area = Vector2(0.f));

    Label& GetLabel() const { return *_label; }

private:
    Handle<Canvas> _canvas;
    Handle<Label> _label;
};

} // namespace Corvel
