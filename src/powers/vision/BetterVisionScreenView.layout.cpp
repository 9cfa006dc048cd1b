/*
 * Builds the glow's node: a full-size group that takes no input, two edge strips, the gradient
 * that OnUpdate runs through, and the animator that fades the group.
 */
#include "powers/vision/BetterVisionScreenView.h"

#include "engine/animation/Animator.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

// The Start trigger leads to Shown, which rises to full alpha in 0.3 seconds and then sways
// between 1 and 0.8. The End trigger leads to Ending, which fades out over 0.4 seconds and passes
// on to Hidden by itself.
AnimatorController Glow() {
    return {.states = {{.name = "Hidden", .clip = {.loop = true, .tracks = {Animate::Alpha("", {{0.f, 0.f}})}}},
                       {.name = "Shown",
                        .when = {When::Trigger(BetterVisionScreenView::Start)},
                        .blend = 0.f,
                        .clip = {.loop = true,
                                 .tracks = {Animate::Alpha("", {{0.f, 0.f}, {0.3f, 1.f}, {1.2f, 0.8f}, {2.1f, 1.f}})}}},
                       {.name = "Ending",
                        .when = {When::Trigger(BetterVisionScreenView::End)},
                        .next = "Hidden",
                        .blend = 0.f,
                        .clip = {.tracks = {Animate::Alpha("", {{0.f, 1.f}, {0.4f, 0.f}})}}}}};
}

} // namespace

Ref<BetterVisionScreenView> BetterVisionScreenView::Build(Node& parent) {
    Draft root(parent, "BetterVisionScreen");
    Place(*root).Fill();
    auto& view = root->Add<BetterVisionScreenView>();
    auto& group = root->Add<CanvasGroup>();
    // Matches the Hidden state, so nothing flashes up before the animator first runs.
    group.SetAlpha(0.f);
    // It lies over the joystick's area, and must let every touch through.
    group.SetBlocksRaycasts(false);
    group.SetInteractable(false);
    // A wide faint light and a narrow bright one, so that the glow is strongest right at the edge.
    view._colorImages.push_back(EdgeGlow(root, Tones::Mint.face.WithAlpha(0.4f), 160.f));
    view._colorImages.push_back(EdgeGlow(root, Tones::Mint.face.WithAlpha(0.6f), 44.f));
    // The first and last colours are the same, so the step from the end of a cycle to the start of
    // the next doesn't show.
    view._gradient = Gradient{
        {0.f, Tones::Mint.face}, {0.33f, Tones::Neutral.face}, {0.66f, Tones::Special.face}, {1.f, Tones::Mint.face}};
    view._anim = root->Add<Animator>(Glow());
    return root.Wake(view);
}

} // namespace Corvel
