#include "support/BareLayers.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Rendering.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/solids/MeshBuilder.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Node.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>

namespace Corvel {
namespace {

constexpr int WarmUpFrames = 5;
constexpr int MeasuredFrames = 30;
/// A layer that nothing of the game lies on, so that the floor's camera sees its quads and nothing of a scene beside
/// it.
constexpr int FloorLayer = 29;

} // namespace

BareLayers::BareLayers(int layers) : _layers(layers) {
    // Far wider than the view at that distance, so that every pixel is covered.
    constexpr float Side = 100.f;
    constexpr float Distance = 10.f;
    Node& stage = Node::Create("BareLayers");
    _stage = stage;
    Camera& camera = stage.CreateChild("Camera").Add<Camera>();
    camera.Owner().SetPosition({0.f, 0.f, -Distance});
    camera.Owner().SetRotation(LookRotation({0.f, 0.f, 1.f}));
    camera.SetCullingMask(LayerBit(FloorLayer));
    const Vector2 corners[] = {{-Side, -Side}, {Side, -Side}, {Side, Side}, {-Side, Side}};
    MeshBuilder quad;
    quad.Slab(corners, 0.f);
    const Ref<Mesh> mesh = quad.Build();
    for (int layer = 0; layer < layers; ++layer) {
        // A material of its own keeps each layer a draw of its own.
        const Ref<Material> paint = Material::Create("unlit");
        paint->SetMainColor(
            Color::FromHsv(static_cast<float>(layer) / static_cast<float>(layers), 0.5f, 1.f).WithAlpha(0.5f));
        paint->SetBlend(BlendMode::Alpha);
        paint->SetDepth(CompareFunction::Always, false);
        MeshRenderer::Build(stage, mesh, paint);
    }
    stage.SetLayerRecursively(FloorLayer);
    stage.SetActive(false);
    // The first frames compile the shader and upload the quad.
    FrameMilliseconds(WarmUpFrames);
}

BareLayers::~BareLayers() {
    Destroy(_stage);
}

double BareLayers::FrameMilliseconds(int frames) {
    for (Camera* camera : Camera::All()) {
        _others.emplace_back(*camera);
    }
    for (const Handle<Camera>& camera : _others) {
        camera->SetEnabled(false);
    }
    _stage->SetActive(true);
    Rendering::UpdateVisibility();
    const auto start = std::chrono::steady_clock::now();
    int draws = 0;
    for (int frame = 0; frame < frames; ++frame) {
        Rendering::DrawCameras();
        benchmark::DoNotOptimize(Rendering::ReadPixels());
        draws = std::max(draws, Rendering::Stats().draws);
    }
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    if (draws != _layers) {
        Log::Error(fmt::format("The bare layers drew {} draws a frame for {} layers", draws, _layers));
    }
    _stage->SetActive(false);
    for (const Handle<Camera>& camera : _others) {
        if (camera) {
            camera->SetEnabled(true);
        }
    }
    _others.clear();
    Rendering::UpdateVisibility();
    return spent.count() / frames;
}

double BareLayersFrameMilliseconds(int layers) {
    return BareLayers(layers).FrameMilliseconds(MeasuredFrames);
}

} // namespace Corvel
