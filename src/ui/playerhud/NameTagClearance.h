#pragma once

#include "engine/math/Rect.h"
#include "engine/scene/Component.h"

#include <optional>
#include <span>

namespace Corvel {

class Label;

/// Words of the screen that the players' name tags must never cover, such as a countdown laid over the arena: while
/// its label shows letters, a tag that would stand over them fades out until it has moved on.
class NameTagClearance final : public Component {
public:
    /// Those whose nodes are active, in the order they became so.
    static std::span<NameTagClearance* const> Active();

    /// The screen pixels, from the bottom left, that the label's letters cover; none while it shows none.
    std::optional<Rect> InkOnScreen() const;

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Corvel
