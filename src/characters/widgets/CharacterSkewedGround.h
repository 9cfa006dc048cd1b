#pragma once

#include "engine/scene/Component.h"

#include <array>
#include <optional>

namespace Corvel {

class Image;

/// The grid of lines on the carousel's ground disc, skewed so that it seems to follow the disc's quarter turns.
class CharacterSkewedGround final : public Component {
public:
    static constexpr float SkewStep = -12.5f;
    static constexpr int LinesCount = 5;
    static constexpr int LinesCenterIndex = 2;

    struct Skew {
        float vertical = 0.f;
        float horizontal = 0.f;
    };

    /// The grid over a disc of that diameter.
    static Ref<CharacterSkewedGround> Build(Node& parent, float diameter);

    /// The skew of the lines for a quarter turn of the ground, or none for an angle that is not a quarter.
    static std::optional<Skew> SkewFor(float groundRotationAngle);

    void ChangeFocus(float groundRotationAngle, float duration);

    std::array<Handle<Image>, LinesCount> _verticalLines;
    std::array<Handle<Image>, LinesCount> _horizontalLines;
};

} // namespace Corvel
