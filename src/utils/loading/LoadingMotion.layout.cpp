/*
 * Builds the nodes that the update methods animate: a body and a shadow for the mascot, and a row
 * of discs for the dots.
 */
#include "utils/loading/LoadingMotion.h"

#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

Ref<HoppingMascot> HoppingMascot::Build(Node& parent, float size) {
    Draft root(parent, "Mascot");
    auto& mascot = Place(root).Size(size).Add<HoppingMascot>();
    // The update scales this group, which leaves the size and place of the shadow inside it alone.
    mascot._shadow = Group(root, "Shadow").Size(0.f).On(Anchor::Bottom, 0.f, size * 0.05f);
    GroundShadow(*mascot._shadow, size * 0.8f).On(Anchor::Center);
    mascot._body = Icon(root, "mascot", size).At(Anchor::Bottom);
    // Scaling works from the pivot, so the feet stay on the ground while the body squashes and
    // stretches.
    mascot._body->SetPivot(AnchorPoint(Anchor::Bottom));
    mascot._body->SetAnchoredPosition({});
    return root.Wake(mascot);
}

Ref<PaintDots> PaintDots::Build(Node& parent) {
    constexpr float Diameter = 30.f;
    Draft root(parent, "Dots");
    auto& dots = Place(root).Size(260.f, 50.f).Add<PaintDots>();
    AsRow(root, 22.f);
    // The discs swell in this order. The update walks all children of the node, so another child
    // would join the wave.
    for (const Tone& tone : {Tones::Danger, Tones::Reward, Tones::Mint, Tones::Special}) {
        Disc(root, tone.face, Diameter);
    }
    return root.Wake(dots);
}

} // namespace Corvel
