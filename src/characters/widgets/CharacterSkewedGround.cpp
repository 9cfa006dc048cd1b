/*
 * Fans out two sets of lines to suit the ground's rotation: ChangeFocus gets the skew of the
 * nearest quarter turn from SkewFor, then turns each line by its distance from the centre one.
 */
#include "characters/widgets/CharacterSkewedGround.h"

#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

namespace Corvel {

std::optional<CharacterSkewedGround::Skew> CharacterSkewedGround::SkewFor(float groundRotationAngle) {
    // Halves go to the even neighbour, so that 45 degrees is no turn and 135 a half turn.
    int quarter = Math::RoundToInt(groundRotationAngle / 90.f);
    // Adds or takes off a single turn: -90 gives -1, then 3; 315 rounds to 4, then 0. From 720 a 4
    // remains, which has no skew.
    if (quarter < 0) {
        quarter += 4;
    } else if (quarter >= 4) {
        quarter -= 4;
    }
    switch (quarter) {
    case 0:
        return Skew{SkewStep, 0.f};
    case 1:
        return Skew{0.f, -SkewStep};
    case 2:
        return Skew{-SkewStep, 0.f};
    case 3:
        return Skew{0.f, SkewStep};
    default:
        return std::nullopt;
    }
}

void CharacterSkewedGround::ChangeFocus(float groundRotationAngle, float duration) {
    const std::optional<Skew> skew = SkewFor(groundRotationAngle);
    if (!skew) {
        return;
    }
    for (int i = 0; i < LinesCount; ++i) {
        // Zero for the centre line and of opposite sign on its two sides. The set whose skew is 0
        // goes back to straight.
        const float factor = static_cast<float>(LinesCenterIndex - i);
        const std::pair<const Handle<Image>&, float> lines[] = {{_verticalLines[i], skew->vertical * factor},
                                                                {_horizontalLines[i], skew->horizontal * factor}};
        for (const auto& [line, degrees] : lines) {
            if (!line) {
                continue;
            }
            Node& node = line->Owner();
            // An earlier turn still running would go on changing the angle set below.
            Tween::KillAll(node);
            if (duration <= 0.f) {
                node.SetLocalEulerAngles({0.f, 0.f, degrees});
            } else {
                Tween::LocalRotate(node, Vector3{0.f, 0.f, degrees}, duration).Link(Owner());
            }
        }
    }
}

} // namespace Corvel
