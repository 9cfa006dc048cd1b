#include "support/BareLayers.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Rendering.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/solids/MeshBuilder.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Node.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace Corvel {

double BareLayersFrameMilliseconds(int layers) {
    constexpr int WarmUpFrames = 5;
    constexpr int MeasuredFrames = 30;
    // Far wider than the view at that distance, so that every pixel is covered.
    constexpr float Side = 100.f;
    constexpr float Distance = 10.f;
    Node& stage = Node::Create("BareLayers");
    Camera& camera = stage.CreateChild("Camera").Add<Camera>();
    camera.Owner().SetPosition({0.f, 0.f, -Distance});
    camera.Owner().SetRotation(LookRotation({0.f, 0.f, 1.f}));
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
    const auto drawFrame = [] {
        Engine::RunFrame(1.f / 60.f, Engine::Drawing::Draw);
        benchmark::DoNotOptimize(Rendering::ReadPixels());
    };
    for (int frame = 0; frame < WarmUpFrames; ++frame) {
        drawFrame();
    }
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < MeasuredFrames; ++frame) {
        drawFrame();
    }
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    Destroy(Handle<Node>(stage));
    return spent.count() / MeasuredFrames;
}

} // namespace Corvel
