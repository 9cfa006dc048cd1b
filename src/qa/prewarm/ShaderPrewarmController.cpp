#include "qa/prewarm/ShaderPrewarmController.h"

#include "core/assets/AssetLoadExtensions.h"
#include "core/logging/VandorLogger.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/render/Rendering.h"
#include "engine/runtime/Log.h"
#include "qa/prewarm/ShaderPrewarmer.h"

namespace Corvel {

Task<> ShaderPrewarmController::PrewarmShaders() {
    _templateHandle =
        co_await AssetLoadExtensions::SafeLoadAsync<TemplateAsset>(AssetReference(TemplateKey), LifetimeToken());
    try {
        _instance = _templateHandle.Result()->Instantiate<ShaderPrewarmer>(Owner());
        co_await _instance->PrewarmShaders();
    } catch (...) {
        TeardownInstance();
        throw;
    }
    StartUiCanvasPrewarm();
}

Task<> ShaderPrewarmController::WaitForUiCanvasPrewarm() const {
    return _uiCanvasCompletion ? _uiCanvasCompletion->GetTask() : Task<>();
}

void ShaderPrewarmController::OnDispose() {
    TeardownInstance();
    CompleteUiCanvas();
}

void ShaderPrewarmController::StartUiCanvasPrewarm() {
    if (!_uiCanvasCompletion) {
        _uiCanvasCompletion.emplace();
        RunUiCanvasPrewarm(LifetimeToken()).Forget();
    }
}

void ShaderPrewarmController::CompileMaterialsAhead() {
    _mayCompileMaterials = true;
}

Task<> ShaderPrewarmController::RunUiCanvasPrewarm(CancellationToken token) {
    try {
        co_await NextFrame(token);
        if (_instance) {
            co_await _instance->PrewarmUiCanvas();
            CompleteUiCanvas();
            co_await WaitUntil([this] { return _mayCompileMaterials; }, token);
            // Both passes gave the driver all that they prewarm: once it is compiled, the next start needs no helpers.
            // What the last start drew after this point goes first, as it was drawn, and the quads follow.
            Rendering::FinishCompilingAhead();
            _instance->CompileHeldAhead();
        }
    } catch (const OperationCancelled&) {
        // The waiters are let go below, as after any other end.
    } catch (const std::exception&) {
        VandorLogger::LogError("UI canvas prewarm failed: " + Log::Describe(), LogCategory::Assets, this);
    }
    CompleteUiCanvas();
    TeardownInstance();
}

void ShaderPrewarmController::CompleteUiCanvas() const {
    if (_uiCanvasCompletion) {
        _uiCanvasCompletion->TrySetResult();
    }
}

void ShaderPrewarmController::TeardownInstance() {
    DisposeNodeOf(_instance);
    _instance.Reset();
    AssetLoadExtensions::SafeRelease(_templateHandle);
}

} // namespace Corvel
