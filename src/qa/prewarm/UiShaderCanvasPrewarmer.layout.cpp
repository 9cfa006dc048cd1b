/*
 * Builds the hidden canvas of samples that Draw renders: a plain box, a shining one, an icon, a
 * clipped icon and a text.
 */
#include "qa/prewarm/UiShaderCanvasPrewarmer.h"

#include "engine/render/Camera.h"
#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

Ref<UiShaderCanvasPrewarmer> UiShaderCanvasPrewarmer::Build(Node& parent, Camera& camera) {
    constexpr float SampleSize = 200.f;

    Draft root(parent, "UiSamples");
    auto& prewarmer = root->Add<UiShaderCanvasPrewarmer>();
    prewarmer._camera = camera;

    const auto canvas = ScreenCanvas(root, "Canvas", camera);
    canvas->SetReceivesPointer(false);
    Node& samples = Group(canvas, "Samples");
    Box(samples, Theme::Ink).Size(SampleSize);
    Box(samples, Theme::Ink).Size(SampleSize).Shine();
    Icon(samples, "coin", SampleSize);
    Icon(Group(samples, "Clipped").Clip(), "coin", SampleSize);
    Title(samples, Literal("0123456789%"));
    // Read after the last sample is added. The clipped icon counts once, through its group, so a
    // new sample belongs directly under this node to be counted.
    prewarmer._variantCount = samples.ChildCount();
    return prewarmer;
}

} // namespace Corvel
