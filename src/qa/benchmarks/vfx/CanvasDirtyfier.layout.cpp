/*
 * Builds a world-space canvas of six coloured rows, each a box with a title, and hands all twelve
 * graphics to the component before waking it.
 */
#include "engine/canvas/Canvas.h"
#include "engine/scene/Template.h"
#include "qa/benchmarks/vfx/VfxTestComponents.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr int Rows = 6;
// Canvas units to a world unit.
constexpr float WorldScale = 0.01f;

} // namespace

Ref<CanvasDirtyfier> CanvasDirtyfier::Build(Node& parent) {
    Draft root(parent, "CanvasRebuild");
    const auto canvas = Make<Canvas>(root, "Board", CanvasSpace::World).Size(560.f, 620.f);
    canvas->Owner().SetLocalScale(WorldScale);
    const auto column = Column(canvas, 12.f).Fill(12.f);
    std::vector<Handle<Graphic>> graphics;
    // The rows fit the 620 high board: six of 86, five gaps of 12 and two margins of 12 make 600.
    for (int row = 0; row < Rows; ++row) {
        const Tone& tone = row % 2 == 0 ? Tones::Mint : Tones::Pink;
        const auto tag = Box(column, tone.face).Wide().Height(86.f);
        graphics.emplace_back(tag);
        graphics.emplace_back(Title(tag, Literal(std::to_string(row + 1) + "  Player"), 44.f).Fill(8.f));
    }
    return root.Wake(root->Add<CanvasDirtyfier>(std::move(graphics)));
}

} // namespace Corvel
