#include "engine/render/Rendering.h"

#include "engine/object/Prefetch.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/device/GraphicsDevice.h"
#include "engine/render/device/ViewProperties.h"
#include "engine/render/renderers/SortingGroup.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Node.h"

#include <glm/ext/matrix_transform.hpp>

#include <algorithm>
#include <unordered_set>

namespace Corvel {

// The walks over every renderer read these in a row, one cache line each. A renderer that carries its bounds is seen
// from them and its node's first line alone, while the node is still; the others are asked.
struct alignas(64) ListedRenderer {
    Renderer* renderer = nullptr;
    const Node* owner = nullptr;
    /// Null for a renderer that does not carry its bounds.
    const RevisedBounds* local = nullptr;
    /// The world box, while it is kept: from the owner's transform at `keptVersion` and the local box at
    /// `keptRevision`.
    Bounds box{};
    std::uint32_t keptVersion = 0;
    std::uint32_t keptRevision = 0;
    bool isKept = false;
    bool isHidden = false;
    bool isVisible = false;
};

namespace {

constexpr int DefaultSamples = 4;

struct RenderingState {
    std::vector<ListedRenderer> renderers;
    /// Those that are hidden, and already known to be unseen: nothing would change for them, so the walks leave them.
    std::vector<ListedRenderer> resting;
    std::vector<Handle<Renderer>> changed;
    std::vector<Handle<Camera>> cameras;
    DrawList draws;
    PropertyBlock view;
    PropertyBlock globals;
    RenderStats stats;
    int samples = DefaultSamples;
    /// While the cameras draw: the one that draws, and whether one of the interface has begun on the screen.
    const Camera* drawing = nullptr;
    bool isInterfaceOnScreen = false;
    int orderFaults = 0;
    std::unordered_set<std::string> loggedOrderFaults;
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

bool IsInterfaceOnScreen(const Camera* camera) {
    return camera->DrawsInterface() && !camera->TargetTexture();
}

/// The layers that some camera of the world draws.
std::uint32_t WorldLayers() {
    std::uint32_t layers = 0;
    for (const Camera* camera : Camera::All()) {
        if (!camera->DrawsInterface()) {
            layers |= camera->CullingMask();
        }
    }
    return layers;
}

/// Whether what a camera draws after the interface has begun on the screen can be of the world: anything that a
/// camera of the world draws there, and what a camera of the interface draws of the world's layers. A screen canvas
/// is drawn by the camera that it names, whatever its layer, and so is the interface's.
bool MayDrawTheWorldOver(const Camera& camera, std::uint32_t worldLayers) {
    return camera.DrawsInterface() ? (camera.CullingMask() & worldLayers) != 0 : !camera.TargetTexture();
}

bool IsOfTheWorld(const Renderer& renderer, const Camera& camera, std::uint32_t worldLayers) {
    const int layer = renderer.Owner().Layer();
    return !camera.DrawsInterface() || (camera.SeesLayer(layer) && (worldLayers >> layer & 1u) != 0);
}

void ReportOrderFault(const Camera& camera, std::string_view what) {
    ++state.orderFaults;
    constexpr std::size_t MostLogged = 32;
    std::string message = fmt::format("'{}' draws {} over the interface, after the interface's camera began on the "
                                      "screen",
                                      camera.Owner().Path(), what);
    if (state.loggedOrderFaults.size() < MostLogged && state.loggedOrderFaults.insert(message).second) {
        Log::Error(message);
    }
}

void ReportOrderFault(const Camera& camera, const Renderer& renderer) {
    ReportOrderFault(camera,
                     fmt::format("'{}' of the world's layer {}", renderer.Owner().Path(), renderer.Owner().Layer()));
}

/// The world box, worked out again only once the node has moved or the local box has changed: as `WorldBounds` has it.
const Bounds& KeptBox(ListedRenderer& listed) {
    const std::uint32_t version = listed.owner->TransformVersion();
    if (!listed.isKept || version != listed.keptVersion || listed.local->revision != listed.keptRevision) {
        listed.box = listed.local->box.Transformed(listed.owner->WorldMatrix());
        listed.keptVersion = version;
        listed.keptRevision = listed.local->revision;
        listed.isKept = true;
    }
    return listed.box;
}

/// As `Renderer::IsSeenBy`, from the kept box of one that carries its bounds.
bool IsDrawnBy(ListedRenderer& listed, const Camera& camera) {
    if (listed.isHidden) {
        return false;
    }
    if (!listed.local) {
        return listed.renderer->IsSeenBy(camera);
    }
    return camera.SeesLayer(listed.owner->Layer()) && camera.GetFrustum().Intersects(KeptBox(listed));
}

/// What `IsDrawnBy` reads first beyond the entry: the node's first line, and the local box or the renderer.
void PrefetchDrawnBy(const ListedRenderer& listed) {
    if (listed.isHidden) {
        return;
    }
    Prefetch(listed.owner);
    Prefetch(listed.local ? static_cast<const void*>(listed.local) : listed.renderer);
}

} // namespace

void Rendering::Add(Renderer& renderer) {
    Place(renderer, {.renderer = &renderer, .owner = &renderer.Owner()});
}

void Rendering::Remove(Renderer& renderer) {
    if (renderer._listIndex >= 0) {
        Take(renderer);
    }
}

void Rendering::Restate(Renderer& renderer) {
    if (renderer._listIndex < 0) {
        return;
    }
    ListedRenderer& listed = (renderer._isResting ? state.resting : state.renderers)[renderer._listIndex];
    // In its place while it stays in its list: the walk's order is the order in which changes are told.
    if (Refresh(renderer, listed) != renderer._isResting) {
        Place(renderer, Take(renderer));
    }
}

ListedRenderer Rendering::Take(Renderer& renderer) {
    std::vector<ListedRenderer>& list = renderer._isResting ? state.resting : state.renderers;
    const auto index = static_cast<std::size_t>(std::exchange(renderer._listIndex, -1));
    const ListedRenderer taken = list[index];
    if (index + 1 < list.size()) {
        list[index] = list.back();
        list[index].renderer->_listIndex = static_cast<int>(index);
    }
    list.pop_back();
    return taken;
}

bool Rendering::Refresh(const Renderer& renderer, ListedRenderer& listed) {
    listed.isHidden = renderer.IsHidden();
    listed.isVisible = renderer._visible;
    // A reach rejects a renderer far off the screen without its box; one that has it moves with what it reaches from.
    const RevisedBounds* local = renderer._cullingReach > 0.f ? nullptr : renderer._carriedBounds;
    if (listed.local != local) {
        listed.local = local;
        listed.isKept = false;
    }
    return listed.isHidden && !listed.isVisible;
}

void Rendering::Place(Renderer& renderer, ListedRenderer listed) {
    renderer._isResting = Refresh(renderer, listed);
    std::vector<ListedRenderer>& list = renderer._isResting ? state.resting : state.renderers;
    renderer._listIndex = static_cast<int>(list.size());
    list.push_back(listed);
}

void Rendering::UpdateVisibility() {
    for (Camera* camera : Camera::All()) {
        camera->GetFrustum();
        camera->_frustumIsCurrent = true;
    }
    for (std::size_t i = 0; i < state.renderers.size(); ++i) {
        PrefetchAhead(state.renderers, i, PrefetchDrawnBy);
        ListedRenderer& listed = state.renderers[i];
        const auto sees = [&listed](const Camera* camera) { return IsDrawnBy(listed, *camera); };
        if (std::ranges::any_of(Camera::All(), sees) != listed.isVisible) {
            state.changed.emplace_back(listed.renderer);
        }
    }
    for (Camera* camera : Camera::All()) {
        camera->_frustumIsCurrent = false;
    }
    CheckOrder();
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

void Rendering::CheckOrder() {
    const std::vector<Camera*>& cameras = Camera::All();
    const auto first = std::ranges::find_if(cameras, IsInterfaceOnScreen);
    if (first == cameras.end()) {
        return;
    }
    const std::uint32_t worldLayers = WorldLayers();
    for (Camera* camera : std::span(first, cameras.end())) {
        if (!MayDrawTheWorldOver(*camera, worldLayers)) {
            continue;
        }
        CheckLateWorldCamera(*camera);
        camera->GetFrustum();
        camera->_frustumIsCurrent = true;
        for (std::size_t i = 0; i < state.renderers.size(); ++i) {
            PrefetchAhead(state.renderers, i, PrefetchDrawnBy);
            ListedRenderer& listed = state.renderers[i];
            if (IsDrawnBy(listed, *camera) && IsOfTheWorld(*listed.renderer, *camera, worldLayers)) {
                ReportOrderFault(*camera, *listed.renderer);
            }
        }
        camera->_frustumIsCurrent = false;
    }
}

void Rendering::CheckLateWorldCamera(const Camera& camera) {
    if (camera.DrawsInterface() || camera.TargetTexture()) {
        return;
    }
    if (camera.ClearMode() == CameraClear::SolidColor) {
        ReportOrderFault(camera, "its wipe");
    }
    if (std::ranges::any_of(camera._commandLists, [](const Ref<CommandList>& list) { return !list->IsEmpty(); })) {
        ReportOrderFault(camera, "its command lists");
    }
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
    state.isInterfaceOnScreen = false;
    for (const Handle<Camera>& camera : state.cameras) {
        if (camera) {
            Log::Guard([&] { DrawCamera(*camera); });
        }
    }
    state.cameras.clear();
    state.isInterfaceOnScreen = false;
    state.stats = device->TakeStats();
}

void Rendering::DrawCamera(Camera& camera) {
    GraphicsDevice* device = GraphicsDevice::Current();
    if (device == nullptr) {
        return;
    }
    camera.BeforeRender.Raise();
    const Camera* const outer = std::exchange(state.drawing, &camera);
    // A camera drawn by itself, outside the frame's drawing, does not take part in the frame's order.
    const bool isLate = state.isInterfaceOnScreen && !state.cameras.empty();
    state.isInterfaceOnScreen = state.isInterfaceOnScreen || (IsInterfaceOnScreen(&camera) && !state.cameras.empty());
    if (isLate) {
        CheckLateWorldCamera(camera);
    }
    Wipe(*device, camera);
    for (const Ref<CommandList>& list : camera._commandLists) {
        list->Execute(&camera);
    }
    CollectDraws(camera);
    SetViewProperties(state.view, camera.ViewMatrix(), camera.ProjectionMatrix(), camera.CullingMask());
    SetViewTarget(state.view, camera.TargetTexture().Get());
    device->Execute(camera.TargetTexture().Get(), state.draws.Sort(), state.view);
    state.drawing = outer;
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
    const std::uint32_t worldLayers = WorldLayers();
    const bool checks = state.isInterfaceOnScreen && !state.cameras.empty() && MayDrawTheWorldOver(camera, worldLayers);
    for (std::size_t i = 0; i < state.renderers.size(); ++i) {
        PrefetchAhead(state.renderers, i, PrefetchDrawnBy);
        ListedRenderer& listed = state.renderers[i];
        Renderer* renderer = listed.renderer;
        if (!IsDrawnBy(listed, camera)) {
            continue;
        }
        if (checks && IsOfTheWorld(*renderer, camera, worldLayers)) {
            ReportOrderFault(camera, *renderer);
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
    state.orderFaults = 0;
    state.loggedOrderFaults.clear();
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
    if (target == nullptr && state.isInterfaceOnScreen && state.drawing && !state.drawing->DrawsInterface()) {
        ReportOrderFault(*state.drawing, "a copy onto the screen");
    }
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

int Rendering::OrderFaults() {
    return state.orderFaults;
}

} // namespace Corvel
