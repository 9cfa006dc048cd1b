#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

#include <string_view>

namespace Corvel {

class Image;
class Label;
class RectTransform;

/// The news of an unlocked skin: a card on which a chest hops and is ticked off.
class ChestBanner {
public:
    static constexpr Vector2 Size{640.f, 150.f};
    /// How long the banner should be left on the screen.
    static constexpr float Seconds = 1.9f;

    /// In the middle of `parent`.
    void Build(Node& parent);
    Node& Root() const { return *_root; }
    /// Answers its sequence, for the caller to add to.
    Tween Play(std::string_view text);
    void Stop() const { _sequence.Kill(); }

private:
    Handle<Node> _root;
    Handle<Label> _text;
    Handle<RectTransform> _chestRect;
    Handle<Image> _checkmark;
    Tween _sequence;
};

} // namespace Corvel
