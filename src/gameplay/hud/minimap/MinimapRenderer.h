#pragma once

#include "engine/scene/Component.h"

namespace Corvel {

class Camera;
class CommandList;
class MinimapController;
class RenderTexture;

/// Draws the minimap's ground into a texture, as part of the main camera's frame, and only when asked to.
class MinimapRenderer final : public Component {
public:
    explicit MinimapRenderer(MinimapController& controller);

    const Ref<RenderTexture>& GetRenderTexture() const { return _renderTexture; }
    /// Whether this frame redraws the picture.
    bool IsDrawing() const;

    void RenderImmediate();
    void RequestBatchedRender() { _batchedDirty = true; }
    void IssueRenderCommandOnNextFrame();
    void ApplyAntiAliasing() const;

private:
    enum class Redraw { Requested, Due, Idle };

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void RecordDrawCommands(CommandList& commands);

    Handle<MinimapController> _minimapController;
    Handle<Camera> _mainCamera;
    Ref<RenderTexture> _renderTexture;
    Ref<CommandList> _commandBuffer;
    Redraw _redraw = Redraw::Requested;
    float _lastRenderTime = 0.f;
    bool _batchedDirty = false;
};

} // namespace Corvel
