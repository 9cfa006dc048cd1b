#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

#include <span>
#include <vector>

namespace Corvel {

/// A name tag as it would stand on screen, unlifted: its middle and its size, with y up.
struct NameTagBox {
    Vector2 center{};
    Vector2 size{};
};

/// Keeps the name tags of players who stand close together from covering each other. Where two would overlap on
/// screen, the one whose player stands higher is lifted until it clears the other, so that a crowd's tags stack
/// upwards in the order of their players.
class NameTagStacking final : public Component {
public:
    /// Screen pixels left between two stacked tags.
    static constexpr float Gap = 2.f;

    /// How far each box must rise, in its own units and in the order given, for none to overlap another.
    static std::vector<float> Lifts(std::span<const NameTagBox> boxes, float gap = Gap);

    /// After the camera and the tags have moved for the frame.
    int UpdateOrder() const override { return LateUpdateOrder; }

private:
    static constexpr int LateUpdateOrder = 2000;

    void OnLateUpdate() override;
};

} // namespace Corvel
