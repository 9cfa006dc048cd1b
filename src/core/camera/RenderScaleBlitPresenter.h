#pragma once

#include "core/services/CachedService.h"
#include "engine/scene/Component.h"

namespace Corvel {

class Camera;
class CommandList;
class RenderScaleService;
class RenderTexture;

/// Stretches the scaled picture of the world over the screen, just before the interface is drawn on it.
class RenderScaleBlitPresenter final : public Component {
public:
    void Initialize(const Handle<Camera>& uiCamera);
    bool IsReady() const;

private:
    void OnDestroy() override { DiscardCommands(); }
    void RecordCopy();
    void DiscardCommands();

    CachedService<RenderScaleService> _renderScaleService;
    Handle<Camera> _uiCamera;
    Ref<CommandList> _commands;
    Ref<RenderTexture> _lastSource;
};

} // namespace Corvel
