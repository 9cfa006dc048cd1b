/*
 * Builds the sample under a parent node, filling its three handles before the wake call because
 * OnWake subscribes through the button; one box is both image and button.
 */
#include "core/codingstandard/VandorCodingStandard.h"

#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

Ref<VandorCodingStandard> VandorCodingStandard::Build(Node& parent) {
    Draft root(parent, "Vandor Coding Standard");
    auto& sample = Place(root).Size(520.f, 200.f).Add<VandorCodingStandard>();
    const auto face = Box(root, Colors::White);
    sample._image = face;
    sample._button = AsButton(face);
    sample._title = Title(root, Literal("Hello"));
    return root.Wake(sample);
}

} // namespace Corvel
