/*
 * Builds the flat, unskewed grid: a node of the disc's size, a clipped group inside it, and two
 * crossed sets of lines whose handles the component keeps.
 */
#include "characters/widgets/CharacterSkewedGround.h"

#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float LineWidth = 10.f;
constexpr Color LineColor = Colors::White.WithAlpha(0.22f);

} // namespace

Ref<CharacterSkewedGround> CharacterSkewedGround::Build(Node& parent, float diameter) {
    Draft root(parent, "SkewedGround");
    Place(*root).Size(diameter);
    auto& ground = root->Add<CharacterSkewedGround>();
    const auto grid = Group(root, "Grid").Fill().Clip(diameter * 0.5f);
    // Dividing by one more than the count leaves a gap at both rims: a diameter of 600 gives 100,
    // so the offsets run from -200 to 200.
    const float spacing = diameter / (LinesCount + 1);
    for (int i = 0; i < LinesCount; ++i) {
        const float offset = spacing * static_cast<float>(i - LinesCenterIndex);
        ground._verticalLines[i] =
            Box(grid, LineColor, LineWidth * 0.5f).Size(LineWidth, diameter * 1.4f).On(Anchor::Center, offset, 0.f);
        ground._horizontalLines[i] =
            Box(grid, LineColor, LineWidth * 0.5f).Size(diameter * 1.4f, LineWidth).On(Anchor::Center, 0.f, offset);
    }
    return root.Wake(ground);
}

} // namespace Corvel
