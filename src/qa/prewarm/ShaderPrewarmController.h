#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/IService.h"
#include "engine/assets/AssetHandle.h"

#include <optional>

namespace Corvel {

class ShaderPrewarmer;
class TemplateAsset;

/// Has the graphics driver compile the game's shaders while the game loads, so that no match stutters for them.
class ShaderPrewarmController final : public AsyncBehaviour, public IService {
public:
    static constexpr const char* TemplateKey = "ShaderPrewarmer";

    void OnServiceInitialize() override {}

    /// Ends with the materials. The canvas follows in the background.
    Task<> PrewarmShaders();
    /// Complete at once unless the canvas is being drawn.
    Task<> WaitForUiCanvasPrewarm() const;
    /// The first screen takes input: the materials that the start loaded are now compiled beside it, and released
    /// once given to the device. Until then the device's helpers compile only what the start's own frames draw, which
    /// on an empty shader cache each wait for.
    void CompileMaterialsAhead();

private:
    void OnDispose() override;
    void StartUiCanvasPrewarm();
    Task<> RunUiCanvasPrewarm(CancellationToken token);
    void CompleteUiCanvas() const;
    void TeardownInstance();

    Handle<ShaderPrewarmer> _instance;
    AssetHandle<TemplateAsset> _templateHandle;
    std::optional<CompletionSource<>> _uiCanvasCompletion;
    bool _mayCompileMaterials = false;
};

} // namespace Corvel
