/*
 * Builds the chest icon: a sized root with an image named Chest, an animator that moves that
 * image, and the component that flies it.
 */
#include "chests/ChestUIView.h"

#include "engine/animation/Animator.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"
#include "ui/widgets/ChestIcon.h"

namespace Corvel {

using namespace Kit;

namespace {

// Both tracks last 2.4 seconds and end on the values they start with, so the loop repeats without
// a jump.
AnimationClip IdleClip() {
    AnimationClip clip{.tracks = {Animate::RotateZ("Chest", {{0.f, 0.f}, {0.6f, -4.f}, {1.8f, 4.f}, {2.4f, 0.f}}),
                                  Animate::Scale("Chest", {{0.f, 1.f}, {1.2f, 1.04f}, {2.4f, 1.f}})}};
    clip.loop = true;
    return clip;
}

AnimatorController IconStates() {
    // The state names must match the ids the view plays, and the tracks find the image by its node
    // name.
    return {.states = {
                {.name = "ChestUIIdle", .clip = IdleClip()},
                {.name = "ChestUIClaimed",
                 .clip = {.tracks = {Animate::Scale("Chest", {{0.f, 1.f}, {0.15f, 1.15f}, {0.35f, 0.9f}}),
                                     Animate::Alpha("Chest", {{0.f, 1.f}, {0.35f, 0.55f}})}}},
            }};
}

} // namespace

Ref<ChestUIView> ChestUIView::Build(Node& parent, float size) {
    Draft root(parent, "ChestIcon");
    Place(root).Size(size);
    auto& view = root->Add<ChestUIView>();
    view._chestImage = Icon(root, "chests/common", size).On(Anchor::Center).Named("Chest");
    view._animator = root->Add<Animator>(IconStates());
    root->Add<ChestIcon>();
    return root.Wake(view);
}

} // namespace Corvel
