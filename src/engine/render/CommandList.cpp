/*
 * Records drawing steps in a vector of variants and replays them in order. Recording takes a
 * renderer's mesh, material and values at the moment of the call. Replaying visits each step with
 * the matching `Run`, and these share a running target and view that target and view steps change
 * for the steps after them.
 */
#include "engine/render/CommandList.h"

#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"
#include "engine/render/device/GraphicsDevice.h"
#include "engine/render/device/ViewProperties.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/renderers/StripRenderer.h"

namespace Corvel {

void CommandList::Clear() {
    // The flag falls with the first call, so a second `Clear` before the next frame leaves the
    // kept steps alone.
    if (std::exchange(_owesTexture, false)) {
        _skipped.swap(_steps);
    }
    // After a swap this drops the older skipped steps, which the newer ones replace.
    _steps.clear();
}

void CommandList::SetTarget(Ref<RenderTexture> target) {
    // Read before the move below empties `target`. The flag stays up when a later step goes back
    // to the screen.
    _owesTexture |= static_cast<bool>(target);
    _steps.emplace_back(TargetStep{std::move(target)});
}

void CommandList::ClearTarget(Color color) {
    _steps.emplace_back(ClearStep{color});
}

void CommandList::SetViewProjection(const Matrix4& view, const Matrix4& projection) {
    _steps.emplace_back(ViewStep{view, projection});
}

void CommandList::DrawMesh(Ref<Mesh> mesh, const Matrix4& transform, Ref<Material> material, int subMesh,
                           PropertyBlock properties) {
    _steps.emplace_back(DrawStep{std::move(mesh), subMesh, std::move(material), {transform}, std::move(properties)});
}

void CommandList::DrawRenderer(MeshRenderer& renderer, Ref<Material> material, int subMesh) {
    // The step holds its own instance and property block, so it draws the renderer as it stood at
    // this call.
    _steps.emplace_back(DrawStep{renderer.GetMesh(), subMesh, material ? material : renderer.GetMaterial(),
                                 renderer.Instance(), renderer.Properties()});
}

void CommandList::DrawRenderer(StripRenderer& renderer) {
    const Ref<Mesh>& mesh = renderer.BakeFlatMesh();
    if (!mesh) {
        return;
    }
    // The strip's points are in world space already.
    _steps.emplace_back(DrawStep{mesh, 0, renderer.GetMaterial(), DrawInstance{}, renderer.Properties()});
}

void CommandList::Blit(Ref<Texture> source, Ref<Material> material) {
    _steps.emplace_back(BlitStep{std::move(source), std::move(material)});
}

void CommandList::Execute(const Camera* camera) {
    const std::vector<Step>& steps = _steps.empty() ? _skipped : _steps;
    // Leaving here keeps both the skipped steps and the flag, so what is owed waits for a later
    // call.
    if (GraphicsDevice::Current() == nullptr || steps.empty()) {
        return;
    }
    // Set before the first view runs, because that passes the running target on to
    // `SetViewTarget`.
    _runningTarget = camera != nullptr ? camera->TargetTexture().Get() : nullptr;
    Run(camera != nullptr ? ViewStep{camera->ViewMatrix(), camera->ProjectionMatrix()}
                          : ViewStep{Matrix4(1.f), Matrix4(1.f)});
    for (const Step& step : steps) {
        std::visit([this](const auto& each) { Run(each); }, step);
    }
    // Skipped steps run once, while `_steps` stays and can run again. With the flag down, the next
    // `Clear` simply drops steps that have been drawn.
    _skipped.clear();
    _owesTexture = false;
}

void CommandList::Run(const TargetStep& step) {
    _runningTarget = step.target.Get();
    SetViewTarget(_runningView, _runningTarget);
}

void CommandList::Run(const ClearStep& step) {
    Rendering::Clear(_runningTarget, step.color);
}

void CommandList::Run(const ViewStep& step) {
    SetViewProperties(_runningView, step.view, step.projection, ~0u);
    SetViewTarget(_runningView, _runningTarget);
}

void CommandList::Run(const DrawStep& step) {
    // The draw only borrows from the step, which stays in its vector throughout the call.
    const Draw draw{.mesh = step.mesh.Get(),
                    .subMesh = step.subMesh,
                    .material = step.material.Get(),
                    .instance = step.instance,
                    .properties = &step.properties};
    // This also passes over steps recorded with a null mesh or material.
    if (draw.HasTriangles()) {
        GraphicsDevice::Current()->Execute(_runningTarget, std::array{&draw}, _runningView);
    }
}

void CommandList::Run(const BlitStep& step) {
    Rendering::Blit(*step.source, _runningTarget, step.material.Get());
}

} // namespace Corvel
