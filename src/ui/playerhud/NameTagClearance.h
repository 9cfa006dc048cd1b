#pragma once

#include "engine/math/Rect.h"
#include "engine/scene/Component.h"

#include <optional>
#include <span>

namespace Corvel {

class Label;

/// What of the screen the players' name tags must never cover, such as a countdown laid over the arena or the card that
/// says who caught the player: while it shows, a tag that would stand over it fades out until it has moved on. On a
/// label, that is its letters; on anything else, its rectangle.
class NameTagClearance final : public Component {
public:
    /// Those whose nodes are active, in the order they became so.
    static std::span<NameTagClearance* const> Active();

    /// The screen pixels, from the bottom left, that the label's letters or the node's rectangle cover; none while
    /// nothing of it shows.
    std::optional<Rect> AreaOnScreen() const;

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Corvel
