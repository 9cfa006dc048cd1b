#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/assets/AssetHandle.h"
#include "engine/math/Vector.h"
#include "engine/render/Rendering.h"
#include "qa/prewarm/PrewarmingSummary.h"
#include "qa/prewarm/ShaderPrewarmConfig.h"

namespace Corvel {

class Material;
class RenderTexture;
class UiShaderCanvasPrewarmer;

/// Loads the configured materials and draws each on a quad, off the screen, for a few frames. It holds them until it is
/// destroyed.
class ShaderPrewarmer final : public AsyncBehaviour {
public:
    static Ref<ShaderPrewarmer> Build(Node& parent, ShaderPrewarmConfig config);

    /// Of a quad, in the grid.
    static Vector3 GetPosition(int index);

    /// First the groups that always apply, and then, once the features are known, those that depend on one.
    Task<> PrewarmShaders();
    Task<> PrewarmUiCanvas();
    /// Gives the device's helpers what the passes held back, and from now on what they load. Until then the helpers
    /// are left to the frames of the start, which on an empty shader cache wait for each program they draw first.
    void CompileHeldAhead();

private:
    struct MaterialLoadCandidate {
        AssetReference Reference;
        std::string Label;
    };

    void OnDispose() override { _loadedMaterialHandles.clear(); }

    Task<> RunPass(bool featureEntries);
    std::vector<MaterialLoadCandidate> CollectMaterialCandidates(bool featureEntries);
    Task<std::vector<Ref<Material>>> LoadAvailableMaterials(bool featureEntries);
    /// Lets the device's helpers compile, several at once and beside the frames, what the grid will draw. The grid
    /// is drawn once they are done.
    void CompileAhead(const std::vector<Ref<Material>>& materials);
    Task<> ShowGridWhenCompiled();
    Task<Ref<Material>> LoadMaterial(MaterialLoadCandidate candidate);
    void PrewarmLoadedMaterials(const std::vector<Ref<Material>>& materials);

    ShaderPrewarmConfig _config;
    PrewarmingSummary _summary;
    Handle<Node> _gridRoot;
    Handle<UiShaderCanvasPrewarmer> _uiCanvasPrewarmer;
    Ref<RenderTexture> _target;
    /// As the world is drawn when the device's tier draws it smaller than the screen.
    Ref<RenderTexture> _scaledWorldTarget;
    /// What the helpers still draw of the passes; the grid waits for it.
    std::vector<CompileProgress> _compiling;
    /// The passes' materials, until the helpers may have them.
    std::vector<std::vector<Ref<Material>>> _held;
    bool _isHolding = true;
    std::vector<AssetHandle<Material>> _loadedMaterialHandles;
};

} // namespace Corvel
