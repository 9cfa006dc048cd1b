#include "engine/render/Rendering.h"

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/device/GraphicsDevice.h"
#include "engine/render/device/ViewProperties.h"
#include "engine/render/renderers/SortingGroup.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Node.h"

#include <glm/ext/matrix_transform.hpp>

#include <algorithm>

namespace Corvel {
namespace {

constexpr int DefaultSamples = 4;

// The walks over every renderer read these in a row. A renderer that is passed over is hidden, and already known to be
// unseen: nothing would change for it, so the walk need not read the renderer itself.
struct Listed {
    Renderer* renderer;
    bool isPassedOver;
};

struct RenderingState {
    std::vector<Listed> renderers;
    std::vector<Handle<Renderer>> changed;
    std::vector<Handle<Camera>> cameras;
    DrawList draws;
    PropertyBlock view;
    PropertyBlock globals;
    RenderStats stats;
    int samples = DefaultSamples;
};

RenderingState state;

bool FillsScreen(const Camera* camera) {
    return !camera->TargetTexture() && camera->ClearMode() == CameraClear::SolidColor;
}

void Wipe(GraphicsDevice& device, const Camera& camera) {
    if (camera.ClearMode() != CameraClear::Nothing) {
        const bool solid = camera.ClearMode() == CameraClear::SolidColor;
        device.Clear(camera.TargetTexture().Get(), solid ? std::optional(camera.BackgroundColor()) : std::nullopt,
                     true);
    }
}

const PropertyBlock& BlitValues() {
    static const PropertyBlock values = [] {
        PropertyBlock block;
        SetViewProperties(block, Matrix4(1.f), Matrix4(1.f), 0);
        block.SetInt(ShaderProperty::ZTest, static_cast<int>(CompareFunction::Always));
        block.SetInt(ShaderProperty::ZWrite, 0);
        return block;
    }();
    return values;
}

} // namespace

void Rendering::Add(Renderer& renderer) {
    renderer._listIndex = static_cast<int>(state.renderers.size());
    state.renderers.push_back({&renderer, false});
    Restate(renderer);
}

void Rendering::Remove(Renderer& renderer) {
    const int index = std::exchange(renderer._listIndex, -1);
    if (index < 0) {
        return;
    }
    const Listed last = state.renderers.back();
    state.renderers.pop_back();
    if (last.renderer != &renderer) {
        state.renderers[index] = last;
        last.renderer->_listIndex = index;
    }
}

void Rendering::Restate(const Renderer& renderer) {
    if (renderer._listIndex >= 0) {
        state.renderers[renderer._listIndex].isPassedOver = renderer.IsHidden() && !renderer._visible;
    }
}

bool Rendering::IsDrawnBy(const Renderer& renderer, const Camera& camera) {
    return !renderer.IsHidden() && renderer.IsSeenBy(camera);
}

void Rendering::UpdateVisibility() {
    for (Camera* camera : Camera::All()) {
        camera->GetFrustum();
        camera->_frustumIsCurrent = true;
    }
    for (const Listed& listed : state.renderers) {
        if (listed.isPassedOver) {
            continue;
        }
        Renderer* renderer = listed.renderer;
        const auto sees = [renderer](const Camera* camera) { return IsDrawnBy(*renderer, *camera); };
        if (std::ranges::any_of(Camera::All(), sees) != renderer->_visible) {
            state.changed.emplace_back(renderer);
        }
    }
    for (Camera* camera : Camera::All()) {
        camera->_frustumIsCurrent = false;
    }
    // Listeners may enable, disable and destroy renderers, so they are told after the walk.
    for (const Handle<Renderer>& renderer : state.changed) {
        if (renderer && renderer->_listIndex >= 0) {
            renderer->_visible = !renderer->_visible;
            Restate(*renderer);
            Log::Guard([&] { (renderer->_visible ? renderer->BecameVisible : renderer->BecameInvisible).Raise(); });
        }
    }
    state.changed.clear();
}

bool Rendering::MayBeSeen(const Bounds& box, int layer) {
    return std::ranges::any_of(Camera::All(), [&](const Camera* camera) {
        return camera->SeesLayer(layer) && camera->GetFrustum().Intersects(box);
    });
}

bool Rendering::MayBeSeen(Vector3 centre, float reach, int layer) {
    return MayBeSeen(Bounds::FromCenter(centre, Vector3(2.f * reach)), layer);
}

void Rendering::DrawCameras() {
    GraphicsDevice* device = GraphicsDevice::Current();
    if (device == nullptr) {
        return;
    }
    device->TakeStats();
    if (std::ranges::none_of(Camera::All(), FillsScreen)) {
        Clear(nullptr, Colors::Black);
    }
    state.cameras.assign(Camera::All().begin(), Camera::All().end());
    for (const Handle<Camera>& camera : state.cameras) {
        if (camera) {
            Log::Guard([&] { DrawCamera(*camera); });
        }
    }
    state.cameras.clear();
    state.stats = device->TakeStats();
}

void Rendering::DrawCamera(Camera& camera) {
    GraphicsDevice* device = GraphicsDevice::Current();
    if (device == nullptr) {
        return;
    }
    camera.BeforeRender.Raise();
    Wipe(*device, camera);
    for (const Ref<CommandList>& list : camera._commandLists) {
        list->Execute(&camera);
    }
    CollectDraws(camera);
    SetViewProperties(state.view, camera.ViewMatrix(), camera.ProjectionMatrix(), camera.CullingMask());
    SetViewTarget(state.view, camera.TargetTexture().Get());
    device->Execute(camera.TargetTexture().Get(), state.draws.Sort(), state.view);
    camera.AfterRender.Raise();
}

void Rendering::CollectDraws(Camera& camera) {
    const Vector3 eye = camera.Owner().Position();
    const Vector3 forward = camera.Owner().Forward();
    const auto placeOf = [&](const Component& component, SortingKey key, Vector3 position) {
        const float distance = glm::dot(position - eye, forward);
        return DrawList::Place{key, std::isnan(distance) ? 0.f : distance, component.InstanceId()};
    };
    camera.GetFrustum();
    camera._frustumIsCurrent = true;
    state.draws.Clear();
    for (const Listed& listed : state.renderers) {
        Renderer* renderer = listed.renderer;
        if (listed.isPassedOver || !IsDrawnBy(*renderer, camera)) {
            continue;
        }
        std::optional<DrawList::Place> groupPlace;
        if (const SortingGroup* group = SortingGroup::Around(renderer->Owner())) {
            groupPlace = placeOf(*group, group->Sorting(), group->Owner().Position());
        }
        state.draws.BeginRenderer(placeOf(*renderer, renderer->Sorting(), renderer->WorldBounds().Center()),
                                  groupPlace);
        Log::Guard([&] { renderer->Submit(state.draws, camera); });
    }
    camera._frustumIsCurrent = false;
}

void Rendering::Reset() {
    state.draws.Clear();
    state.globals.Clear();
    state.samples = DefaultSamples;
    Material::ForgetShared();
}

void Rendering::Clear(RenderTexture* target, Color color) {
    if (GraphicsDevice* device = GraphicsDevice::Current()) {
        device->Clear(target, color, true);
    }
}

void Rendering::Blit(const Texture& source, RenderTexture* target, const Material* material) {
    if (GraphicsDevice* device = GraphicsDevice::Current()) {
        const Draw draw{.mesh = Mesh::Quad().Get(),
                        .material = material != nullptr ? material : Material::Shared("unlit").Get(),
                        .instance = {glm::scale(Matrix4(1.f), Vector3(2.f))},
                        .texture = &source,
                        .properties = &BlitValues()};
        SetViewTarget(state.view, target);
        device->Execute(target, std::array{&draw}, state.view);
    }
}

Bitmap Rendering::ReadPixels(RenderTexture* target) {
    GraphicsDevice* device = GraphicsDevice::Current();
    return device != nullptr ? device->ReadPixels(target) : Bitmap();
}

void Rendering::WarmUp(const Material& material) {
    if (GraphicsDevice* device = GraphicsDevice::Current()) {
        device->Compile(material);
    }
}

CompileProgress Rendering::CompileAhead(std::span<const Ref<Material>> materials, const RenderTexture& target) {
    GraphicsDevice* device = GraphicsDevice::Current();
    return device != nullptr ? device->CompileAhead(materials, target) : CompileProgress();
}

void Rendering::FinishCompilingAhead() {
    if (GraphicsDevice* device = GraphicsDevice::Current()) {
        device->FinishCompilingAhead();
    }
}

PropertyBlock& Rendering::Globals() {
    return state.globals;
}

int Rendering::AntiAliasing() {
    return state.samples;
}

RenderStats Rendering::Stats() {
    return state.stats;
}

} // namespace Corvel
