/*
 * Loads the configured materials in two passes, puts each on a quad under one grid node, and has
 * the device's helpers compile them. Collected candidates become load tasks, the loaded materials
 * go to CompileAhead, and the quads are added after that. Until CompileHeldAhead is called, the
 * materials wait in _held and the grid stays inactive; afterwards the grid shows once every entry
 * in _compiling is done. The summary is filled along the way and logged only when the debug switch
 * is on.
 */
#include "qa/prewarm/ShaderPrewarmer.h"

#include "core/assets/AssetLoadExtensions.h"
#include "core/logging/VandorLogger.h"
#include "engine/async/Waits.h"
#include "engine/data/FormatText.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Rendering.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Template.h"
#include "features/FeatureManager.h"
#include "qa/prewarm/ShaderPrewarmDebuggingController.h"
#include "qa/prewarm/UiShaderCanvasPrewarmer.h"
#include "utils/VandorStopwatch.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr int GridSide = 10;
constexpr float CellSize = 2.f;
constexpr int FramesOnShow = 2;
constexpr int TargetPixels = 32;
constexpr int PrewarmLayer = 31;
/// Where no other camera looks.
constexpr Vector3 StagePosition{0.f, 10'000.f, 0.f};
constexpr float CameraDistance = 10.f;

Camera& BuildCamera(Node& stage, const Ref<RenderTexture>& target) {
    Node& node = stage.CreateChild("Camera");
    node.SetLocalPosition(Axis::Back * CameraDistance);
    auto& camera = node.Add<Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(GridSide * CellSize);
    camera.SetCullingMask(LayerBit(PrewarmLayer));
    camera.SetTargetTexture(target);
    return camera;
}

} // namespace

Ref<ShaderPrewarmer> ShaderPrewarmer::Build(Node& parent, ShaderPrewarmConfig config) {
    Draft root(parent, "ShaderPrewarmer");
    root->SetLayer(PrewarmLayer);
    root->SetLocalPosition(StagePosition);
    auto& prewarmer = root->Add<ShaderPrewarmer>();
    prewarmer._config = std::move(config);
    prewarmer._gridRoot = root->CreateChild("Grid");
    // As many samples as the screen: a software device compiles a program again for another count.
    prewarmer._target = MakeRef<RenderTexture>(TargetPixels, TargetPixels, 24, Rendering::AntiAliasing());
    prewarmer._scaledWorldTarget = MakeRef<RenderTexture>(TargetPixels, TargetPixels, 24, 1);
    // The interface samples and the grid share this one camera and its target, so the camera is
    // built here and handed on.
    prewarmer._uiCanvasPrewarmer = UiShaderCanvasPrewarmer::Build(root, BuildCamera(root, prewarmer._target));
    return root.Wake(prewarmer);
}

// Fills rows of ten from the corner at (-10, -10). Index 23 is column 3, row 2; less 5 that is
// (-2, -3), and times the cell size (-4, -6).
Vector3 ShaderPrewarmer::GetPosition(int index) {
    return ToVector3(Vector2(Vector2Int{index % GridSide, index / GridSide} - GridSide / 2) * CellSize);
}

Task<> ShaderPrewarmer::PrewarmShaders() {
    const bool isLogging = ShaderPrewarmDebugSettings::LogPrewarming();
    auto total = VandorStopwatch::StartNew("ShaderPrewarmer.Total");
    for (const std::string& shader : _config.UiShaderVariantCollection) {
        Rendering::WarmUp(*Material::Create(shader));
    }

    co_await RunPass(/*featureEntries=*/false);
    // Each pass collects its entries once and drops those that are not available, so the feature
    // pass must not ask before the features are known. The entries without a requirement need not
    // wait and go first.
    co_await WaitUntil(&FeatureManager::IsInitialized, LifetimeToken());
    co_await RunPass(/*featureEntries=*/true);

    if (isLogging) {
        _summary.RunElapsedSeconds = total.StopAndGetSeconds();
        VandorLogger::LogWarning(_summary.Describe(), LogCategory::Assets, this);
    }
}

Task<> ShaderPrewarmer::PrewarmUiCanvas() {
    auto stopwatch = VandorStopwatch::StartNew("ShaderPrewarmer.UiCanvas");
    const int variants = co_await _uiCanvasPrewarmer->Draw(LifetimeToken());
    if (ShaderPrewarmDebugSettings::LogPrewarming()) {
        VandorLogger::LogWarning(FormatText("[ShaderPrewarmer] UI canvas variants: {0}, time: {1:F3}s", variants,
                                            stopwatch.StopAndGetSeconds()),
                                 LogCategory::Assets);
    }
}

Task<> ShaderPrewarmer::RunPass(bool featureEntries) {
    const std::vector<Ref<Material>> materials = co_await LoadAvailableMaterials(featureEntries);
    PrewarmLoadedMaterials(materials);
    // The frames are waited for even when the pass found no material.
    co_await DelayFrame(FramesOnShow, LifetimeToken());
}

void ShaderPrewarmer::CompileHeldAhead() {
    // Cleared before the loop, or CompileAhead would put each batch straight back into _held.
    _isHolding = false;
    for (const std::vector<Ref<Material>>& materials : std::exchange(_held, {})) {
        CompileAhead(materials);
    }
    // CompileAhead returns early for a batch that is already compiled and then starts no waiter.
    // With nothing left to wait for, the grid that holding switched off has to be shown here.
    if (_compiling.empty()) {
        _gridRoot->SetActive(true);
    }
}

void ShaderPrewarmer::CompileAhead(const std::vector<Ref<Material>>& materials) {
    if (_isHolding) {
        // Drawn before the helpers had them, the quads would compile on the main loop.
        _gridRoot->SetActive(false);
        _held.push_back(materials);
        return;
    }
    const CompileProgress progress = Rendering::CompileAhead(materials, *_target);
    if (progress.IsDone()) {
        return;
    }
    // A world drawn below the screen's size is drawn with one sample a pixel, which a software device compiles apart.
    if (_target->Samples() > 1) {
        _compiling.push_back(Rendering::CompileAhead(materials, *_scaledWorldTarget));
    }
    // Drawn on the main loop before the helpers are done, a quad would compile its shader there again and hold the
    // frame: the grid waits, and the start goes on meanwhile.
    _gridRoot->SetActive(false);
    _compiling.push_back(progress);
    // Each batch starts its own waiter, but each waits for the whole list, so the grid does not
    // show while another batch still compiles. A waiter that finds the list already cleared passes
    // at once and only sets the grid active again.
    ShowGridWhenCompiled().Forget();
}

Task<> ShaderPrewarmer::ShowGridWhenCompiled() {
    co_await WaitUntil([this] { return std::ranges::all_of(_compiling, &CompileProgress::IsDone); }, LifetimeToken());
    _compiling.clear();
    _gridRoot->SetActive(true);
}

std::vector<ShaderPrewarmer::MaterialLoadCandidate> ShaderPrewarmer::CollectMaterialCandidates(bool featureEntries) {
    std::vector<MaterialLoadCandidate> candidates;
    for (const ConditionalPrewarmEntry& entry : _config.Entries) {
        if (entry.IsFeatureEntry() != featureEntries || !entry.IsAvailable()) {
            continue;
        }
        // This reference stays valid through the inner loop because nothing there adds another
        // group. The candidates take a copy of the label instead, since they outlive it.
        PrewarmEntrySummary& group = _summary.Group(entry.DisplayLabel());
        for (const AssetReference& reference : entry.MaterialReferences) {
            if (reference.RuntimeKeyIsValid()) {
                candidates.push_back({reference, group.Label});
                continue;
            }
            ++group.InvalidCount;
            VandorLogger::LogWarning(FormatText("Invalid material reference in entry \"{0}\".", group.Label),
                                     LogCategory::Assets, this);
        }
    }
    return candidates;
}

Task<std::vector<Ref<Material>>> ShaderPrewarmer::LoadAvailableMaterials(bool featureEntries) {
    auto stopwatch = VandorStopwatch::StartNew("ShaderPrewarmer.MaterialLoading");
    std::vector<Task<Ref<Material>>> loads;
    for (const MaterialLoadCandidate& candidate : CollectMaterialCandidates(featureEntries)) {
        loads.push_back(LoadMaterial(candidate));
    }
    std::vector<Ref<Material>> materials;
    // An empty pass counts neither as a loading batch nor towards the loading time.
    if (loads.empty()) {
        co_return materials;
    }

    ++_summary.LoadingBatchCount;
    co_await Wait::All(loads);
    _summary.LoadingSeconds += stopwatch.StopAndGetSeconds();
    for (const auto& load : loads) {
        // A failed load ends with null and is left out here, so the quads are built only for
        // materials that exist.
        if (load.Result()) {
            materials.push_back(load.Result());
        }
    }
    co_return materials;
}

// The candidate is taken by value because the coroutine goes on after the caller's list of
// candidates is gone. A standard exception becomes a null result, so that one broken material does
// not end the batch for the others.
Task<Ref<Material>> ShaderPrewarmer::LoadMaterial(MaterialLoadCandidate candidate) {
    try {
        const auto handle = co_await AssetLoadExtensions::SafeLoadAsync<Material>(candidate.Reference, LifetimeToken());
        // The handle is kept until OnDispose, so that the material stays loaded after this task
        // has ended.
        _loadedMaterialHandles.push_back(handle);
        // The group is looked up again by label after the wait, as a reference held across it
        // could have been invalidated by a new group.
        ++_summary.Group(candidate.Label).LoadedCount;
        co_return handle.Result();
    } catch (const std::exception& failure) {
        ++_summary.Group(candidate.Label).FailedCount;
        VandorLogger::LogError(FormatText("Failed to load material reference \"{0}\" in entry \"{1}\": {2}",
                                          candidate.Reference.RuntimeKey, candidate.Label, failure.what()),
                               LogCategory::Assets, this);
        co_return nullptr;
    }
}

void ShaderPrewarmer::PrewarmLoadedMaterials(const std::vector<Ref<Material>>& materials) {
    if (materials.empty()) {
        return;
    }
    auto stopwatch = VandorStopwatch::StartNew("ShaderPrewarmer.MaterialPrewarming");
    ++_summary.PrewarmingPassCount;
    // Comes before the quads are added, so that a grid that has to wait is already inactive when
    // they arrive.
    CompileAhead(materials);
    for (const Ref<Material>& material : materials) {
        // The child count is the next free index, so the second pass goes on where the first
        // ended: after 12 quads the next is at index 12, at (-6, -8). It is read before the quad
        // is built, which adds a child itself.
        const Vector3 position = GetPosition(_gridRoot->ChildCount());
        Node& quad = MeshRenderer::Build(*_gridRoot, Mesh::Quad(), material)->Owner();
        quad.SetLocalPosition(position);
        quad.SetLocalScale({CellSize, CellSize, 1.f});
    }
    _summary.PrewarmingSeconds += stopwatch.StopAndGetSeconds();
}

} // namespace Corvel
